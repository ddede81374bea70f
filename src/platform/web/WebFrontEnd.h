#pragma once
// The browser front end: a WebGL 2 context on the page's canvas, the
// renderer, and the real frame time. The page's main loop (one callback per
// animation frame, see app/web/WebMain.cpp) calls, per frame:
//   FrameTime(), SyncScreen(e), engine.Step(dt), Render(e)
// The browser shows the canvas when the callback returns; there is no swap
// and no pacing of our own (the display's refresh paces the callbacks).
//
// The canvas's backing store follows its CSS size times devicePixelRatio, so
// a phone draws at its real pixels, capped at kMaxPixels (the 3D image is
// drawn at most 500 lines tall anyway; the cap keeps the UI pass cheap on
// very dense screens), and times the dynamic resolution's scale, which gives
// up pixels while frames come late (software WebGL, weak phones).

#include <memory>
#include <string>

#include "platform/DynamicResolution.h"

namespace nt {
class Engine;
}

namespace nt::platform {

class GlesRenderer;

class WebFrontEnd {
 public:
  static constexpr int kMaxPixels = 1920 * 1080;

  // Null, with one log line, when the page gives no WebGL 2 context or the
  // shaders do not compile.
  static std::unique_ptr<WebFrontEnd> Create(const char* canvasSelector);
  ~WebFrontEnd();
  WebFrontEnd(const WebFrontEnd&) = delete;
  WebFrontEnd& operator=(const WebFrontEnd&) = delete;

  // Sizes the backing store from the canvas's CSS size and the pixel ratio,
  // and puts it into engine.screen().
  void SyncScreen(Engine& engine);
  void Render(Engine& engine);
  // The GL renderer as the engine's render backend (engine.Render() draws with it).
  void InstallRenderer(Engine& engine);
  // Real seconds since the previous call (1/60 on the first), at most maxSeconds.
  float FrameTime(float maxSeconds);
  // The next FrameTime is 1/60 again: a page that comes back from hiding
  // must not jump the game forward by the time it was away.
  void ResetClock();

  int width() const { return width_; }
  int height() const { return height_; }
  // Backing-store pixels per CSS pixel, for mapping page coordinates.
  float pixelsPerCssPixel() const { return scale_; }
  const std::string& glRenderer() const { return glRenderer_; }
  GlesRenderer& renderer() { return *renderer_; }

 private:
  WebFrontEnd() = default;

  std::string selector_;
  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  std::shared_ptr<GlesRenderer> renderer_;
  std::string glRenderer_;
  int width_ = 0, height_ = 0;
  float scale_ = 1;
  DynamicResolution resolution_;
  double lastFrame_ = 0;
  bool haveLastFrame_ = false;
};

}  // namespace nt::platform
