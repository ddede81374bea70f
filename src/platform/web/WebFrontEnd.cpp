/*
 * Ties a page's canvas to the renderer: it makes the WebGL 2 context, sizes the canvas, times
 * frames and draws them. One resolution scale links the per-frame steps: FrameTime feeds it the
 * frame's length, SyncScreen turns it into the canvas and engine screen sizes, and Render draws at
 * the size SyncScreen last stored. Called in another order, a new scale reaches the picture a
 * frame late.
 */
#include "platform/web/WebFrontEnd.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "platform/GlApi.h"
#include "engine/EngineServices.h"
#include "engine/RenderBackend.h"
#include "platform/GlesRenderer.h"

namespace nt::platform {

namespace {

// ?scale=S fixes the share of the page's pixels drawn (0.4 to 1 each way).
EM_JS(double, nt_web_scale_param, (), {
  const m = /[?&]scale=([0-9.]+)/.exec(location.search);
  return m ? Number(m[1]) : 0;
});

EM_JS(void, nt_web_show_scale, (float scale), { Module.ntScale = scale; });

}  // namespace

std::unique_ptr<WebFrontEnd> WebFrontEnd::Create(const char* canvasSelector) {
  std::unique_ptr<WebFrontEnd> fe(new WebFrontEnd());
  fe->selector_ = canvasSelector;
  // A missing parameter gives 0 and text such as 1.2.3 gives NaN; both fail this test, so the
  // scale is not fixed.
  if (const double fixed = nt_web_scale_param(); fixed > 0) fe->resolution_.Fix(static_cast<float>(fixed));
  nt_web_show_scale(fe->resolution_.scale());
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  // Opaque, no multisampling (the renderer blits into the canvas, which a
  // multisampled one refuses), no copy kept after showing.
  attrs.alpha = EM_FALSE;
  attrs.antialias = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  attrs.premultipliedAlpha = EM_FALSE;
  attrs.preserveDrawingBuffer = EM_FALSE;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(canvasSelector, &attrs);
  // Returning here leaves context_ at 0, so the destructor has nothing to release or destroy.
  if (ctx <= 0) {
    GlobalLog().Error("No WebGL 2 context on {}; the game cannot draw", canvasSelector);
    return nullptr;
  }
  fe->context_ = static_cast<int>(ctx);
  // GL calls act on the current context, so this comes before the name query and the renderer's
  // Init.
  emscripten_webgl_make_context_current(ctx);
  const GLubyte* name = glGetString(GL_RENDERER);
  fe->glRenderer_ = name ? reinterpret_cast<const char*>(name) : "unknown renderer";
  fe->renderer_ = std::make_shared<GlesRenderer>();
  std::string error;
  if (!fe->renderer_->Init(&error)) {
    GlobalLog().Error("Shaders do not compile on {}: {}", fe->glRenderer_, error);
    return nullptr;
  }
  GlobalLog().Info("Browser front end on {}", fe->glRenderer_);
  return fe;
}

WebFrontEnd::~WebFrontEnd() {
  // GL objects can only be deleted through their own context; if it cannot be made current,
  // Release is skipped.
  if (renderer_ && context_ > 0 &&
      emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_)) ==
          EMSCRIPTEN_RESULT_SUCCESS) {
    renderer_->Release();
  }
  renderer_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

void WebFrontEnd::SyncScreen(Engine& engine) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(selector_.c_str(), &cssW, &cssH);
  // A canvas that is not laid out measures 0; the floor keeps the later division by cssW finite.
  cssW = std::max(cssW, 1.0);
  cssH = std::max(cssH, 1.0);
  double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.5);
  const double pixels = cssW * cssH * ratio * ratio;
  // The root spreads the cut over both axes: 1920 x 1080 CSS pixels at ratio 2 is four times the
  // cap, so the ratio halves to 1.
  if (pixels > kMaxPixels) ratio *= std::sqrt(kMaxPixels / pixels);
  ratio *= resolution_.scale();
  const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
  // Setting a canvas's size clears it even when the numbers are unchanged, so this is done on a
  // change only.
  if (w != width_ || h != height_) {
    emscripten_set_canvas_element_size(selector_.c_str(), w, h);
    width_ = w;
    height_ = h;
  }
  // Taken from the rounded width, so it includes the cap and the dynamic scale.
  scale_ = static_cast<float>(static_cast<double>(w) / cssW);
  // The game's 3D image, sized once at its start, gives up pixels too.
  if (renderer_) renderer_->cache().SetTargetScale(resolution_.scale());
  // Display-mode requests have no meaning in a page: the page's size is the
  // screen. They stay recorded on the engine's screen.
  DisplayModeRequest r;
  while (engine.screen().TakePendingRequest(&r)) {
  }
  engine.screen().SetSize(width_, height_);
  engine.screen().SetDrawScale(resolution_.scale());
}

void WebFrontEnd::Render(Engine& engine) {
  if (!renderer_) return;
  renderer_->SetScreen(0, width_, height_);
  renderer_->Render(engine.DescribeFrame());
}

void WebFrontEnd::InstallRenderer(Engine& engine) {
  if (renderer_) engine.services().Set<RenderBackend>(renderer_);
}

float WebFrontEnd::FrameTime(float maxSeconds) {
  const double now = emscripten_get_now();  // milliseconds
  float dt = 1.0f / 60.0f;
  if (haveLastFrame_) {
    dt = static_cast<float>((now - lastFrame_) / 1000.0);
    // Gets the unclamped time, so a long frame counts in full: with maxSeconds 0.1, a 0.4 s gap is
    // reported here as 0.4 but returned as 0.1.
    if (resolution_.Frame(dt)) {
      GlobalLog().Info("Drawing at {:.0f}% of the page's pixels each way", resolution_.scale() * 100);
      nt_web_show_scale(resolution_.scale());
    }
  }
  lastFrame_ = now;
  haveLastFrame_ = true;
  return std::clamp(dt, 0.0f, maxSeconds);
}

void WebFrontEnd::ResetClock() {
  // lastFrame_ may stay stale, since FrameTime overwrites it before reading it again.
  haveLastFrame_ = false;
  resolution_.Reset();
}

}  // namespace nt::platform
