#include "platform/FrontEnd.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/Log.h"
#include "engine/RenderBackend.h"
#include "engine/Screen.h"
#include "platform/EglContext.h"
#include "platform/GlesRenderer.h"
#include "platform/NativeWindowSize.h"
#include "platform/SdlInput.h"

namespace nt::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Where the window opens: on the display asked for (or the first), at the
// remembered corner when that still lies on some display, else centred; its
// size kept within the display's usable area.
void PlaceWindow(const FrontEndOptions& o, int* x, int* y, int* w, int* h) {
  const int displays = std::max(SDL_GetNumVideoDisplays(), 1);
  int display = o.display >= 0 ? o.display : 0;
  if (display >= displays) {
    GlobalLog().Warning("There is no display {} ({} found); opening on display 0", display, displays);
    display = 0;
  }
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = {0, 0, 0, 0};
  *w = std::max(o.width, 64);
  *h = std::max(o.height, 64);
  if (usable.w > 0) {
    *w = std::min(*w, std::max(usable.w, 64));
    *h = std::min(*h, std::max(usable.h, 64));
  }
  *x = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  *y = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  if (!o.x || !o.y) return;
  // The corner must lie on the display it opens on (a monitor unplugged
  // since, or another display asked for, centres it instead).
  SDL_Rect bounds{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
  const SDL_Point corner{*o.x, *o.y};
  if (SDL_PointInRect(&corner, &bounds)) {
    *x = *o.x;
    *y = *o.y;
  }
}

bool IsHeadlessDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
                  std::strcmp(name, "evdev") == 0);
}

bool IsSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

bool ChangesSize(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      return true;
    default:
      return false;
  }
}

// A window needs an X or Wayland display, unless the user names a video
// driver of their own (a console's KMS/DRM, say).
bool HasDisplay() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER"); }

}  // namespace

FrontEnd::FrontEnd(const FrontEndOptions& options) : options_(options) {}

std::unique_ptr<FrontEnd> FrontEnd::Create(const FrontEndOptions& options, FrontEndFailure* failure) {
  if (failure) *failure = FrontEndFailure::None;
  std::unique_ptr<FrontEnd> fe(new FrontEnd(options));
  std::string why;
  bool ok = false;
  if (options.offscreen) {
    // A surfaceless context needs no window system at all; SDL's offscreen
    // driver is the second choice.
    ok = fe->OpenEgl(&why);
    if (!ok) {
      std::string sdlWhy;
      ok = fe->OpenSdl(&sdlWhy);
      if (!ok) why += "; " + sdlWhy;
    }
  } else {
    ok = fe->OpenSdl(&why);
  }
  if (ok && !fe->StartRenderer(&why)) ok = false;
  if (!ok) {
    const bool noDisplay = !options.offscreen && fe->noDisplay_;
    if (failure) *failure = noDisplay ? FrontEndFailure::NoDisplay : FrontEndFailure::NoContext;
    if (noDisplay && failure) return nullptr;
    if (options.offscreen) {
      GlobalLog().Warning("No offscreen front end: {}", why);
    } else {
      // Callers fall back to a headless run.
      GlobalLog().Warning("No window front end ({}); running headless", why);
    }
    return nullptr;
  }
  GlobalLog().Info("{} front end on {}{}", options.offscreen ? "Offscreen" : "Window", fe->glRenderer_,
                   fe->vsync_ ? ", vsync" : "");
  return fe;
}

bool FrontEnd::OpenSdl(std::string* why) {
  if (!options_.offscreen && !HasDisplay()) {
    // Asking SDL anyway only adds the window systems' own complaints.
    *why = "no display";
    noDisplay_ = true;
    return false;
  }
  if (options_.offscreen) {
    // The environment may name a display driver; offscreen rendering wants
    // none of it.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *why = std::string("SDL video: ") + SDL_GetError();
    noDisplay_ = true;
    if (options_.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
    return false;
  }
  sdlVideo_ = true;
  if (options_.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!options_.offscreen && IsHeadlessDriver(driver)) {
    // SDL falls back to its offscreen driver without a display: a window
    // nobody can see. Only take it when asked for by name.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked || std::strcmp(asked, driver) != 0) {
      *why = "no display";
      noDisplay_ = true;
      return false;
    }
  }

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options_.offscreen || !options_.screenDepth ? 0 : 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= options_.offscreen ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  int w = 16, h = 16, x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (!options_.offscreen) PlaceWindow(options_, &x, &y, &w, &h);
  window_ = SDL_CreateWindow(options_.title.c_str(), x, y, w, h, flags);
  if (!window_) {
    *why = std::string("SDL window: ") + SDL_GetError();
    return false;
  }
  if (!options_.offscreen) {
    RememberWindowed();
    // Full screen only when asked for: the command line or the last launch.
    if (options_.fullScreen) ToggleFullScreen();
  }
  glContext_ = SDL_GL_CreateContext(window_);
  if (!glContext_) {
    *why = std::string("OpenGL ES 3.0 context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(glContext_));
  if (!options_.offscreen && options_.vsync) vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  if (!options_.offscreen) {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(window_), 0), &mode) == 0) {
      refreshRate_ = mode.refresh_rate;
    }
    RefreshWindowSize();
  }
  return true;
}

void FrontEnd::RefreshWindowSize() {
  int drawW = 0, drawH = 0, winW = 0, winH = 0;
  SDL_GL_GetDrawableSize(window_, &drawW, &drawH);
  SDL_GetWindowSize(window_, &winW, &winH);
  sdlDrawableWidth_ = drawW;
  sdlDrawableHeight_ = drawH;
  int realW = 0, realH = 0;
  if (NativeDrawableSize(window_, &realW, &realH) && (realW != drawW || realH != drawH)) {
    // SDL's record is not what the window got. Pointer events come in the
    // window's own units; keep SDL's pixels per unit (high-DPI) for them.
    const double perUnitX = winW > 0 && drawW > 0 ? static_cast<double>(drawW) / winW : 1.0;
    const double perUnitY = winH > 0 && drawH > 0 ? static_cast<double>(drawH) / winH : 1.0;
    drawW = realW;
    drawH = realH;
    winW = static_cast<int>(realW / perUnitX + 0.5);
    winH = static_cast<int>(realH / perUnitY + 0.5);
  }
  width_ = drawW;
  height_ = drawH;
  windowWidth_ = winW;
  windowHeight_ = winH;
  if (input_) input_->SetWindowMetrics(windowWidth_, windowHeight_, width_, height_);
}

void FrontEnd::SizeChanging() {
  // A window manager answers a resize or full-screen request frames later
  // (or never): look at the real size each frame for a while.
  settleFrames_ = kSettleFrames;
  RefreshWindowSize();
}

bool FrontEnd::OpenEgl(std::string* why) {
  egl_ = EglContext::Create(why);
  return egl_ != nullptr;
}

bool FrontEnd::StartRenderer(std::string* why) {
  const GLubyte* name = glGetString(GL_RENDERER);
  glRenderer_ = name ? reinterpret_cast<const char*>(name) : "unknown renderer";
  if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
    *why = "the context is not OpenGL ES 3 (" + glRenderer_ + ")";
    return false;
  }
  renderer_ = std::make_shared<GlesRenderer>();
  std::string error;
  if (!renderer_->Init(&error)) {
    *why = "shaders do not compile on " + glRenderer_ + ": " + error;
    renderer_.reset();
    return false;
  }
  return true;
}

FrontEnd::~FrontEnd() {
  input_.reset();
  // GL objects can only go while our context is current; if something shut
  // SDL down first, the context went with it.
  if (renderer_ && MakeCurrent()) {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    renderer_->Release();
  }
  renderer_.reset();
  egl_.reset();
  if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
  if (window_) SDL_DestroyWindow(window_);
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool FrontEnd::MakeCurrent() {
  if (egl_) return egl_->MakeCurrent();
  if (window_ && glContext_) return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(glContext_)) == 0;
  return false;
}

void FrontEnd::EnsureOffscreenTarget(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (fbo_ && width == fboWidth_ && height == fboHeight_) return;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colorRb_);
    // Depth only if asked for, as the window's: a framebuffer without one
    // takes llvmpipe's faster paths, and offscreen frames should cost what
    // the window's do.
    if (options_.screenDepth) glGenRenderbuffers(1, &depthRb_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
  if (depthRb_) {
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    GlobalLog().Error("The offscreen framebuffer ({}x{}) is incomplete", width, height);
  }
  fboWidth_ = width;
  fboHeight_ = height;
}

void FrontEnd::RememberWindowed() {
  if (!window_ || options_.offscreen || fullScreen_) return;
  SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
  SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
  windowedKnown_ = true;
}

DesktopSettings FrontEnd::WindowSettings() const {
  DesktopSettings s;
  if (!window_ || options_.offscreen) return s;
  int w = windowedW_, h = windowedH_, x = windowedX_, y = windowedY_;
  if (!fullScreen_) {
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowPosition(window_, &x, &y);
  } else if (!windowedKnown_) {
    return s;
  }
  s.width = w;
  s.height = h;
  s.x = x;
  s.y = y;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0) s.display = display;
  s.fullScreen = fullScreen_;
  return s;
}

void FrontEnd::ToggleFullScreen() {
  if (!window_ || options_.offscreen) return;
  const bool want = !fullScreen_;
  // The size and place to come back to, and to remember at exit.
  if (want) RememberWindowed();
  if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullScreen_ = want;
  } else {
    GlobalLog().Warning("Full screen: {}", SDL_GetError());
  }
  SizeChanging();
}

void FrontEnd::HandleWindowKeys(const SDL_Event& e, bool* forward) {
  if (e.type != SDL_KEYDOWN || e.key.repeat) return;
  const SDL_Scancode s = e.key.keysym.scancode;
  const bool altEnter = (s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
  if (s == SDL_SCANCODE_F11 || altEnter) ToggleFullScreen();
  // Alt+Enter is the window's; the game must not also see an Enter press.
  if (altEnter) *forward = false;
}

bool FrontEnd::PumpEvents(Engine& engine, float dt) {
  if (sdlVideo_ && !options_.offscreen) {
    if (!input_ || inputEngine_ != &engine) {
      input_ = std::make_unique<SdlInput>(engine);
      inputEngine_ = &engine;
      input_->SetWindowMetrics(windowWidth_, windowHeight_, width_, height_);
    }
    Engine::EventScope events(engine);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      bool forward = true;
      if (e.type == SDL_QUIT) quit_ = true;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      // Sizes first, so that pointer events after it in this batch map right.
      if (e.type == SDL_WINDOWEVENT && window_ && ChangesSize(e.window.event)) SizeChanging();
      HandleWindowKeys(e, &forward);
      if (forward) input_->HandleEvent(e);
    }
    input_->Update(dt);
  }
  SyncScreen(engine);
  return !quit_;
}

void FrontEnd::SyncScreen(Engine& engine) {
  Screen& screen = engine.screen();
  if (options_.offscreen) {
    // Offscreen the engine's screen is the truth, as it is headless: its
    // requests stay recorded, and the framebuffer follows its size.
    width_ = screen.width();
    height_ = screen.height();
    return;
  }
  DisplayModeRequest r;
  int wantW = 0, wantH = 0;
  while (screen.TakePendingRequest(&r)) {
    if (r.width > 0 && r.height > 0) {
      wantW = r.width;
      wantH = r.height;
    }
  }
  if (wantW > 0 && window_ && !fullScreen_) {
    // On the desktop a display mode is a window size, kept within the
    // display; the refresh rate and full-screen wish are the player's call.
    SDL_Rect usable{0, 0, wantW, wantH};
    SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &usable);
    const int w = std::clamp(wantW, 64, std::max(usable.w, 64));
    const int h = std::clamp(wantH, 64, std::max(usable.h, 64));
    SDL_SetWindowSize(window_, w, h);
    GlobalLog().Info("Display mode {}x{} asked: window {}x{}", wantW, wantH, w, h);
    SizeChanging();
  }
  if (window_) {
    // SDL's record is cheap to read; the window system is asked only when
    // that changes or while a size change settles.
    int drawW = 0, drawH = 0;
    SDL_GL_GetDrawableSize(window_, &drawW, &drawH);
    if (settleFrames_ > 0 || drawW != sdlDrawableWidth_ || drawH != sdlDrawableHeight_) {
      RefreshWindowSize();
      if (settleFrames_ > 0) --settleFrames_;
    }
  }
  screen.SetSize(width_, height_);
  screen.SetFullScreen(fullScreen_);
}

void FrontEnd::Render(Engine& engine) {
  // Another front end of the process may have taken the thread's context.
  if (!renderer_ || !MakeCurrent()) return;
  if (options_.offscreen) {
    width_ = engine.screen().width();
    height_ = engine.screen().height();
    EnsureOffscreenTarget(width_, height_);
    renderer_->SetScreen(fbo_, fboWidth_, fboHeight_);
  } else {
    renderer_->SetScreen(0, width_, height_);
  }
  renderer_->Render(engine.DescribeFrame());
}

void FrontEnd::InstallRenderer(Engine& engine) {
  if (renderer_) engine.services().Set<RenderBackend>(renderer_);
}

void FrontEnd::Present() {
  if (window_ && !options_.offscreen) {
    SDL_GL_SwapWindow(window_);
  } else {
    glFinish();
  }
}

void FrontEnd::Pace(int targetFrameRate) {
  const Clock::time_point now = Clock::now();
  if (targetFrameRate <= 0) {
    paced_ = false;
    return;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
  // Vsync at about the target rate paces the loop by itself, unless the
  // window is hidden (swaps then return at once) or the driver only claims
  // it: frames coming much faster than the display's rate.
  if (vsync_ && refreshRate_ > 0 && refreshRate_ <= targetFrameRate + 1) {
    const bool hidden = window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
    if (haveSwap_) {
      const std::chrono::duration<double> interval = now - lastSwap_;
      fastSwaps_ = interval.count() < 0.75 / refreshRate_ ? fastSwaps_ + 1 : 0;
    }
    lastSwap_ = now;
    haveSwap_ = true;
    if (fastSwaps_ >= 30 && vsync_) {
      GlobalLog().Info("Vsync does not pace frames here; capping at {} frames per second", targetFrameRate);
      vsync_ = false;
    }
    if (!hidden && vsync_) {
      paced_ = false;
      return;
    }
  }
  // A steady cadence: a frame that runs a little late is made up by the
  // next ones, so the rate holds at the target while frames cost less than
  // a period on average. One that runs a whole period late (a stall, a
  // debugger) starts the cadence afresh instead of a burst of short frames.
  if (!paced_ || now >= nextFrame_ + period) {
    paced_ = true;
    nextFrame_ = now + period;
    return;
  }
  if (now >= nextFrame_) {
    nextFrame_ += period;
    return;
  }
  // Sleeping to the deadline wakes a few tens of microseconds late; spinning
  // for the last stretch would burn CPU that the rasteriser threads need.
  std::this_thread::sleep_until(nextFrame_);
  nextFrame_ += period;
}

float FrontEnd::FrameTime(float maxSeconds) {
  const Clock::time_point now = Clock::now();
  float dt = 1.0f / 60.0f;
  if (haveLastFrame_) dt = std::chrono::duration<float>(now - lastFrame_).count();
  lastFrame_ = now;
  haveLastFrame_ = true;
  return std::clamp(dt, 0.0f, maxSeconds);
}

bool FrontEnd::ReadFrame(Image* out) {
  if (!renderer_ || !MakeCurrent()) return false;
  const int w = options_.offscreen ? fboWidth_ : width_;
  const int h = options_.offscreen ? fboHeight_ : height_;
  if (w <= 0 || h <= 0) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, options_.offscreen ? fbo_ : 0);
  if (!options_.offscreen) glReadBuffer(GL_BACK);
  out->width = w;
  out->height = h;
  out->rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out->rgba.data());
  FlipRows(*out);
  // The picture is opaque whatever the blending left in alpha.
  for (size_t i = 3; i < out->rgba.size(); i += 4) out->rgba[i] = 255;
  return glGetError() == GL_NO_ERROR;
}

}  // namespace nt::platform
