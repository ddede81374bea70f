/*
 * Turns the run options and the stored desktop settings into a front end, drives the engine
 * through it, and stores the window's state afterwards. OpenFrontEnd gets a window's options from
 * WindowOptions; RunWindowed ends in SaveWindow, which hands the state on to SaveWindowSettings.
 * WriteScreenshot draws the engine as it stands, without calling Step.
 */
#include "app/WindowLoop.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/FrontEnd.h"
#include "platform/PngWriter.h"

namespace nt::app {

platform::FrontEndOptions WindowOptions(const RunOptions& options, const platform::DesktopSettings& last) {
  platform::FrontEndOptions fo;
  if (last.width && last.height) {
    fo.width = *last.width;
    fo.height = *last.height;
  }
  // Applied second so the command line wins. A size counts only as a pair: a width without a
  // height changes nothing.
  if (options.windowWidth && options.windowHeight) {
    fo.width = *options.windowWidth;
    fo.height = *options.windowHeight;
  }
  // A display asked for by number centres the window there; otherwise the
  // window comes back where it was.
  if (options.display) {
    fo.display = *options.display;
  } else {
    if (last.display) fo.display = *last.display;
    fo.x = last.x;
    fo.y = last.y;
  }
  // Either source is enough, so the options cannot turn off a stored full screen.
  fo.fullScreen = options.fullScreen || last.fullScreen;
  return fo;
}

std::unique_ptr<platform::FrontEnd> OpenFrontEnd(const RunOptions& options, const platform::DesktopSettings& last,
                                                 bool* noDisplay) {
  *noDisplay = false;
  const bool shot = !options.screenshot.empty();
  // A screenshot needs a front end even with headless set, so only headless without one stops
  // here.
  if (options.headless && !shot) return nullptr;
  platform::FrontEndOptions fo;
  if (shot) {
    fo.offscreen = true;
  } else {
    fo = WindowOptions(options, last);
  }
  // Every camera of the game draws into a render target; the window gets
  // their copies and the interface. No depth buffer: 3.5 MB less at 720 lines.
  fo.screenDepth = false;
  platform::FrontEndFailure failure = platform::FrontEndFailure::None;
  auto frontEnd = platform::FrontEnd::Create(fo, &failure);
  *noDisplay = failure == platform::FrontEndFailure::NoDisplay;
  return frontEnd;
}

void SaveWindow(const platform::FrontEnd& frontEnd, const RunOptions& options) {
  if (options.dataDir.empty() || frontEnd.offscreen()) return;
  platform::DesktopSettings settings = frontEnd.WindowSettings();
  // Without a width there is no window state to keep, and the stored file stays as it is.
  if (!settings.width) return;
  SaveWindowSettings(options.dataDir, std::move(settings));
}

void SaveWindowSettings(const std::string& dataDir, platform::DesktopSettings window) {
  // Read back just before saving, so the fields that are not the window's keep their stored
  // values; whatever the caller put in them is dropped.
  const platform::DesktopSettings stored = platform::LoadDesktopSettings(dataDir);
  window.pauseOnFocusLoss = stored.pauseOnFocusLoss;
  window.others = stored.others;
  platform::SaveDesktopSettings(dataDir, window);
}

void RunWindowed(Engine& engine, platform::FrontEnd& frontEnd, const RunOptions& options,
                 const std::function<void(int64_t frame)>& beforeFrame) {
  for (int64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
    const float dt = frontEnd.FrameTime(kMaxFrameTime);
    // Leaving here skips beforeFrame and the step for this frame, but still reaches SaveWindow
    // below.
    if (!frontEnd.PumpEvents(engine, dt)) break;
    if (beforeFrame) beforeFrame(frame);
    engine.Step(dt);
    frontEnd.Render(engine);
    frontEnd.Present();
    frontEnd.Pace(engine.time().targetFrameRate);
  }
  SaveWindow(frontEnd, options);
}

bool WriteScreenshot(Engine& engine, platform::FrontEnd& frontEnd, const std::string& path, std::string* error) {
  frontEnd.SyncScreen(engine);
  frontEnd.Render(engine);
  frontEnd.Present();
  platform::Image image;
  if (!frontEnd.ReadFrame(&image)) {
    *error = "the frame could not be read back";
    return false;
  }
  if (!platform::WritePng(path, image, error)) return false;
  GlobalLog().Info("Screenshot of frame {} ({}x{}) written to {}", engine.time().frameCount, image.width,
                   image.height, path);
  return true;
}

}  // namespace nt::app
