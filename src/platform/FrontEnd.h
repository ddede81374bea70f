#pragma once
// The window front end: an SDL2 window with an OpenGL ES 3.0 context (vsync
// on where the driver allows), the event pump, the renderer and frame
// pacing. Offscreen, it has no visible window: it renders into a framebuffer
// of the engine's screen size (SDL's offscreen video driver over EGL, else a
// surfaceless EGL context), for screenshots, tests and benchmarks.
//
// Per frame, the loop calls:
//   FrameTime()         real seconds since the last frame, clamped
//   PumpEvents(e, dt)   events to the input backend, quit, F11 / Alt+Enter
//                       full screen, display-mode requests as window size,
//                       the drawable size into the engine's screen
//   engine.Step(dt)
//   Render(e), Present(), Pace(targetFrameRate)
// Render draws the engine's described frame (Engine::DescribeFrame) with the
// front end's GLES renderer, whatever render backend the engine has
// installed; InstallRenderer makes that renderer the engine's backend too.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/DesktopSettings.h"
#include "platform/PngWriter.h"

struct SDL_Window;
union SDL_Event;

namespace nt {
class Engine;
}

namespace nt::platform {

class GlesRenderer;
class SdlInput;
class EglContext;

struct FrontEndOptions {
  bool offscreen = false;  // no visible window; render into a framebuffer
  int width = 1280;        // the window's first size (offscreen: the engine's screen decides)
  int height = 720;
  // The window's first top-left corner on the desktop; unset, or off every
  // display: centred on its display.
  std::optional<int> x, y;
  int display = -1;         // the monitor to open on; -1: the first
  bool fullScreen = false;  // open in full screen (the desktop's mode)
  std::string title = "Neon Tunnel";
  bool vsync = true;
  // The window's framebuffer has a depth buffer (24 bits). Without it,
  // cameras that draw meshes straight to the screen draw them untested;
  // cameras that draw into render targets are unaffected.
  bool screenDepth = true;
};

// Why FrontEnd::Create gave nothing.
enum class FrontEndFailure {
  None,
  NoDisplay,  // a window was asked for and there is no display to put it on
  NoContext,  // no GL ES 3 context, or the renderer does not start on it
};

class FrontEnd {
 public:
  // Null, after one log line, when no display or no GL ES 3 context can be
  // had; the caller then runs headless. A caller that passes `failure` is
  // told why, and reports a missing display itself (no log line then).
  static std::unique_ptr<FrontEnd> Create(const FrontEndOptions& options, FrontEndFailure* failure = nullptr);
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  bool offscreen() const { return options_.offscreen; }

  // Takes every pending event (each also goes to the input backend, whose
  // per-frame update runs once here), applies display-mode requests and puts
  // the drawable size into engine.screen(). False once the window is closed.
  bool PumpEvents(Engine& engine, float dt);
  // Only the screen part of PumpEvents: requests and size (also before the
  // first scene loads, so it sizes its targets from the real window).
  void SyncScreen(Engine& engine);

  void Render(Engine& engine);
  // Makes this front end's renderer the engine's RenderBackend (drawing into
  // whatever this front end last bound; Render binds it).
  void InstallRenderer(Engine& engine);
  void Present();
  // Waits so that frames start no faster than targetFrameRate (<= 0: no cap).
  void Pace(int targetFrameRate);
  // Real seconds since the previous call (1/60 on the first), at most maxSeconds.
  float FrameTime(float maxSeconds = 0.1f);

  // The last rendered frame, top row first.
  bool ReadFrame(Image* out);

  void ToggleFullScreen();
  // What to remember of the window: its windowed size and corner (those it
  // had before full screen, when in full screen), its display and whether it
  // is in full screen. Offscreen: nothing.
  DesktopSettings WindowSettings() const;
  bool fullScreen() const { return fullScreen_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool vsync() const { return vsync_; }
  // "llvmpipe (...)", the GL renderer string.
  const std::string& glRenderer() const { return glRenderer_; }
  GlesRenderer& renderer() { return *renderer_; }

 private:
  explicit FrontEnd(const FrontEndOptions& options);
  bool OpenSdl(std::string* why);
  bool OpenEgl(std::string* why);
  bool StartRenderer(std::string* why);
  bool MakeCurrent();
  void EnsureOffscreenTarget(int width, int height);
  // Takes the drawable and window sizes from the window system (SDL's record
  // where it cannot tell) into width_, height_ and the input's mapping.
  void RefreshWindowSize();
  void SizeChanging();
  void HandleWindowKeys(const SDL_Event& e, bool* forward);

  FrontEndOptions options_;
  SDL_Window* window_ = nullptr;
  void* glContext_ = nullptr;  // SDL_GLContext
  std::unique_ptr<EglContext> egl_;
  bool sdlVideo_ = false;
  bool noDisplay_ = false;  // OpenSdl found no display (not a GL failure)
  static constexpr int kSettleFrames = 60;
  int settleFrames_ = 0;                 // frames left to re-read the real size
  int sdlDrawableWidth_ = 0, sdlDrawableHeight_ = 0;  // SDL's record when last read
  int windowWidth_ = 0, windowHeight_ = 0;            // in the units of pointer events
  std::shared_ptr<GlesRenderer> renderer_;
  std::unique_ptr<SdlInput> input_;
  Engine* inputEngine_ = nullptr;

  // Offscreen framebuffer.
  unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
  int fboWidth_ = 0, fboHeight_ = 0;

  int width_ = 0, height_ = 0;
  bool fullScreen_ = false;
  // The window's size and corner the last time it was not in full screen.
  int windowedW_ = 0, windowedH_ = 0, windowedX_ = 0, windowedY_ = 0;
  bool windowedKnown_ = false;
  void RememberWindowed();
  bool quit_ = false;
  bool vsync_ = false;
  int refreshRate_ = 0;
  std::string glRenderer_;
  std::chrono::steady_clock::time_point lastFrame_{};
  std::chrono::steady_clock::time_point nextFrame_{};
  bool haveLastFrame_ = false;
  bool paced_ = false;
  // Checking that vsync really waits for the display.
  std::chrono::steady_clock::time_point lastSwap_{};
  bool haveSwap_ = false;
  int fastSwaps_ = 0;
};

}  // namespace nt::platform
