#include "app/WindowLoop.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/FrontEnd.h"
#include "platform/PngWriter.h"

namespace nt::app {

std::unique_ptr<platform::FrontEnd> OpenFrontEnd(const RunOptions& options) {
  const bool shot = !options.screenshot.empty();
  if (options.headless && !shot) return nullptr;
  platform::FrontEndOptions fo;
  fo.offscreen = shot;
  // Every camera of the game draws into a render target; the window gets
  // their copies and the interface. No depth buffer: 3.5 MB less at 720 lines.
  fo.screenDepth = false;
  return platform::FrontEnd::Create(fo);
}

void RunWindowed(Engine& engine, platform::FrontEnd& frontEnd, const RunOptions& options,
                 const std::function<void(int64_t frame)>& beforeFrame) {
  for (int64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
    const float dt = frontEnd.FrameTime(kMaxFrameTime);
    if (!frontEnd.PumpEvents(engine, dt)) break;
    if (beforeFrame) beforeFrame(frame);
    engine.Step(dt);
    frontEnd.Render(engine);
    frontEnd.Present();
    frontEnd.Pace(engine.time().targetFrameRate);
  }
}

bool WriteScreenshot(Engine& engine, platform::FrontEnd& frontEnd, const std::string& path) {
  frontEnd.SyncScreen(engine);
  frontEnd.Render(engine);
  frontEnd.Present();
  platform::Image image;
  if (!frontEnd.ReadFrame(&image)) {
    GlobalLog().Error("Screenshot: the frame could not be read back");
    return false;
  }
  std::string error;
  if (!platform::WritePng(path, image, &error)) {
    GlobalLog().Error("Screenshot: {}", error);
    return false;
  }
  GlobalLog().Info("Screenshot of frame {} ({}x{}) written to {}", engine.time().frameCount, image.width,
                   image.height, path);
  return true;
}

}  // namespace nt::app
