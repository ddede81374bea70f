#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/egl.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/WindowLoop.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "platform/FrameCheck.h"
#include "platform/FrontEnd.h"
#include "platform/GlesRenderer.h"
#include "platform/RenderTestScene.h"

namespace nt::test {
namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_.c_str(), old_.c_str(), 1);
    else unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

TEST(FrontEndNoDisplayTest, AWindowWithoutADisplayGivesUpInOneLogLine) {
  if (HasDisplay()) GTEST_SKIP() << "this machine has a display";
  UseSoftwareGl();
  ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  auto capture = std::make_shared<CaptureLogSink>();
  GlobalLog().AddSink(capture);
  platform::FrontEndOptions o;
  auto fe = platform::FrontEnd::Create(o);
  GlobalLog().RemoveSink(capture.get());
  EXPECT_EQ(fe, nullptr);
  EXPECT_EQ(capture->Count(LogLevel::Warning), 1);
  EXPECT_TRUE(capture->Contains("no display"));
}

// The window path, on SDL's offscreen video driver: a real SDL window and
// GL context that nobody sees.
class WindowFrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseSoftwareGl();
    platform::FrontEndOptions o;
    o.width = 640;
    o.height = 360;
    frontEnd = platform::FrontEnd::Create(o);
    NT_REQUIRE_GL(frontEnd, "SDL's offscreen driver gives no GL ES 3 context here");
    engine.RegisterScene("RenderTest", [](Scene& s) { RenderTestScene::Build(s, nullptr); });
    frontEnd->SyncScreen(engine);
    engine.LoadScene("RenderTest");
  }
  void Push(const SDL_Event& e) {
    SDL_Event copy = e;
    SDL_PushEvent(&copy);
  }
  static SDL_Event Key(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return e;
  }

  ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  Engine engine{1};
  std::unique_ptr<platform::FrontEnd> frontEnd;
};

TEST_F(WindowFrontEndTest, TheScreenIsTheWindowsDrawableSize) {
  EXPECT_EQ(engine.screen().width(), 640);
  EXPECT_EQ(engine.screen().height(), 360);
  EXPECT_FALSE(frontEnd->offscreen());
}

TEST_F(WindowFrontEndTest, TheLoopRunsTheFramesAskedAndDraws) {
  app::RunOptions o;
  o.frames = 4;
  int fed = 0;
  app::RunWindowed(engine, *frontEnd, o, [&](int64_t frame) { EXPECT_EQ(frame, fed++); });
  EXPECT_EQ(engine.time().frameCount, 4);
  EXPECT_EQ(fed, 4);
  EXPECT_EQ(frontEnd->renderer().stats().blits, 1);
  // Real frame times, never above the clamp.
  EXPECT_GT(engine.time().unscaledDeltaTime, 0.0f);
  EXPECT_LE(engine.time().unscaledDeltaTime, app::kMaxFrameTime);
}

TEST_F(WindowFrontEndTest, ClosingTheWindowEndsTheLoop) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  app::RunOptions o;
  o.frames = 100;
  app::RunWindowed(engine, *frontEnd, o, nullptr);
  EXPECT_EQ(engine.time().frameCount, 0);
}

// The size of the surface the window really draws into, asked of EGL (on
// which this driver makes its windows) rather than of SDL's record.
std::pair<int, int> RealSurfaceSize() {
  EGLint w = 0, h = 0;
  const EGLDisplay d = eglGetCurrentDisplay();
  eglQuerySurface(d, eglGetCurrentSurface(EGL_DRAW), EGL_WIDTH, &w);
  eglQuerySurface(d, eglGetCurrentSurface(EGL_DRAW), EGL_HEIGHT, &h);
  return {w, h};
}

TEST_F(WindowFrontEndTest, ADisplayModeRequestBecomesTheWindowSize) {
  engine.screen().RequestDisplayMode({800, 450, true, 15});
  frontEnd->PumpEvents(engine, 1.0f / 60);
  int w = 0, h = 0;
  SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 450);
  // The screen is what the window draws into; this driver's surface keeps
  // the size it was made with.
  EXPECT_EQ(engine.screen().width(), RealSurfaceSize().first);
  EXPECT_EQ(engine.screen().height(), RealSurfaceSize().second);
  EXPECT_FALSE(frontEnd->fullScreen());  // on the desktop a mode is a window size
}

TEST_F(WindowFrontEndTest, F11AndAltEnterToggleFullScreenAndAltEnterIsNotAnEnter) {
  Push(Key(SDL_SCANCODE_F11));
  frontEnd->PumpEvents(engine, 1.0f / 60);
  EXPECT_TRUE(frontEnd->fullScreen());
  EXPECT_TRUE(engine.screen().fullScreen());
  Push(Key(SDL_SCANCODE_RETURN, KMOD_LALT));
  frontEnd->PumpEvents(engine, 1.0f / 60);
  EXPECT_FALSE(frontEnd->fullScreen());
  EXPECT_FALSE(engine.input().GetKey(Key::Enter));
  // A plain Enter still reaches the game.
  Push(Key(SDL_SCANCODE_RETURN));
  frontEnd->PumpEvents(engine, 1.0f / 60);
  EXPECT_TRUE(engine.input().GetKey(Key::Enter));
}

TEST_F(WindowFrontEndTest, AfterEveryResizeAndFullScreenSwitchDrawingAndPointerUseTheRealDrawable) {
  // SDL records a full-screen size at once; the surface need not get it (an
  // X display without a window manager never resizes the window; this
  // driver keeps the surface it made). A click at a window point must land
  // where that point is drawn.
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"into full screen", [&] { Push(Key(SDL_SCANCODE_F11)); }},
      {"out of full screen", [&] { Push(Key(SDL_SCANCODE_F11)); }},
      {"a display mode", [&] { engine.screen().RequestDisplayMode({800, 450, false, 60}); }},
      {"into full screen again", [&] { Push(Key(SDL_SCANCODE_RETURN, KMOD_LALT)); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    frontEnd->PumpEvents(engine, 1.0f / 60);
    const auto [w, h] = RealSurfaceSize();
    ASSERT_GT(w, 0);
    EXPECT_EQ(engine.screen().width(), w);
    EXPECT_EQ(engine.screen().height(), h);
    EXPECT_EQ(frontEnd->width(), w);
    EXPECT_EQ(frontEnd->height(), h);
    // The frame is drawn over the whole surface and read back at its size.
    engine.Step(1.0f / 60);
    frontEnd->Render(engine);
    platform::Image image;
    ASSERT_TRUE(frontEnd->ReadFrame(&image));
    EXPECT_EQ(image.width, w);
    EXPECT_EQ(image.height, h);
    // A click 10 points above the window's bottom edge: 10 pixels up.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.state = SDL_PRESSED;
    down.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    down.button.x = w / 2;
    down.button.y = h - 10;
    Push(down);
    frontEnd->PumpEvents(engine, 1.0f / 60);
    EXPECT_NEAR(engine.input().pointerPosition().x, w / 2.0f, 0.5f);
    EXPECT_NEAR(engine.input().pointerPosition().y, 10.0f, 0.5f);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.state = SDL_RELEASED;
    Push(up);
    frontEnd->PumpEvents(engine, 1.0f / 60);
    engine.Step(1.0f / 60);
  }
}

TEST_F(WindowFrontEndTest, FrameTimeIsRealAndClamped) {
  frontEnd->FrameTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const float dt = frontEnd->FrameTime(0.1f);
  EXPECT_GE(dt, 0.015f);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_FLOAT_EQ(frontEnd->FrameTime(0.1f), 0.1f);
}

TEST_F(WindowFrontEndTest, PacingHoldsTheTargetFrameRate) {
  // No vsync on this driver: the cap alone paces the loop.
  frontEnd->Pace(30);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 6; ++i) frontEnd->Pace(30);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 6 / 30.0 - 0.01);
}

}  // namespace
}  // namespace nt::test
