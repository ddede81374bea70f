/*
 * Carries browser events into the engine's input. The html5.h callbacks get the WebInput as user
 * data and pass plain values to its public methods, which turn page coordinates into screen
 * pixels. Key and pointer changes reach the engine as they arrive; touches, right-button steering
 * and motion readings stay in members until Update publishes them. Update also retires finished
 * touches, so it must run once a frame, after the events and before the engine reads its input.
 */
#include "platform/web/WebInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "platform/ButtonPress.h"
#include "platform/web/WebFrontEnd.h"

namespace nt::platform {

namespace {

// The physical key (KeyboardEvent.code), so A and D steer by where they sit
// whatever the layout.
std::optional<Key> KeyFromCode(const char* code) {
  struct Entry {
    const char* code;
    Key key;
  };
  static constexpr Entry kKeys[] = {
      {"ArrowUp", Key::Up},     {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left},   {"ArrowRight", Key::Right},
      {"Space", Key::Space},    {"Escape", Key::Escape},  {"Enter", Key::Enter},      {"NumpadEnter", Key::Enter},
      {"KeyA", Key::A},         {"KeyD", Key::D},         {"KeyW", Key::W},           {"KeyS", Key::S},
  };
  for (const Entry& e : kKeys) {
    if (std::strcmp(code, e.code) == 0) return e.key;
  }
  return std::nullopt;
}

// Falls back to window.orientation where the browser has no screen.orientation, and to 0 where it
// has neither. The two sources can name the same turn differently, such as 270 and -90, so the
// receiver has to accept both.
EM_JS(int, nt_web_screen_angle, (), {
  if (screen.orientation && typeof screen.orientation.angle == 'number') return screen.orientation.angle;
  return typeof window.orientation == 'number' ? window.orientation : 0;
});

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  auto* in = static_cast<WebInput*>(user);
  if (!KeyFromCode(e->code)) return EM_FALSE;  // the browser keeps the rest (F11, shortcuts)
  in->KeyChanged(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat);
  return EM_TRUE;  // no scrolling by arrows or space
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* in = static_cast<WebInput*>(user);
  const auto x = static_cast<float>(e->targetX), y = static_cast<float>(e->targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    in->MouseMoved(x, y);
  } else {
    in->MouseButton(e->button, type == EMSCRIPTEN_EVENT_MOUSEDOWN, x, y);
  }
  return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* in = static_cast<WebInput*>(user);
  // Touchend and touchcancel both become 2, so a finger the browser takes away is lifted like any
  // other.
  const int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART ? 0 : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? 1 : 2;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The event also lists fingers that did nothing. Without this skip, a second finger landing
    // would report the resting first one as down again and enter it twice in touches_.
    if (!t.isChanged) continue;
    in->FingerChanged(t.identifier, phase, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
  }
  // Handled: the browser makes no mouse events from the fingers.
  return EM_TRUE;
}

EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* e, void* user) {
  // emscripten 3.1.6 never fills in supportedFields; a missing reading
  // arrives as NaN, which the tilt drops.
  static_cast<WebInput*>(user)->MotionRead(e->accelerationIncludingGravityX, e->accelerationIncludingGravityY,
                                       e->accelerationIncludingGravityZ);
  return EM_FALSE;
}

// After focus is lost the keyup events go elsewhere, so a key held at that moment would stay down
// for good.
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
  static_cast<WebInput*>(user)->LetGo();
  return EM_FALSE;
}

}  // namespace

// The callbacks hold this object's address and canvas_ keeps the selector pointer, not a copy. The
// selector text, the engine and the front end must therefore outlive the object.
WebInput::WebInput(Engine& engine, const WebFrontEnd& frontEnd, const char* canvasSelector)
    : engine_(engine), frontEnd_(frontEnd), canvas_(canvasSelector) {
  buttons_.reserve(256);
  // A special marker value of html5.h, not readable text; pass it on but never read through it.
  // Listening on the window lets keys work without the canvas having focus.
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(window, this, EM_TRUE, OnKey);
  emscripten_set_mousedown_callback(canvas_, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(canvas_, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(canvas_, this, EM_TRUE, OnMouse);
  emscripten_set_touchstart_callback(canvas_, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(canvas_, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(canvas_, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(canvas_, this, EM_TRUE, OnTouch);
  emscripten_set_devicemotion_callback(this, EM_TRUE, OnMotion);
  emscripten_set_blur_callback(window, this, EM_TRUE, OnBlur);
}

// A null callback removes the listener of that event from the target. Each registration in the
// constructor needs its match here, or the browser would call into a destroyed object.
WebInput::~WebInput() {
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(window, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(canvas_, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(canvas_, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(canvas_, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchstart_callback(canvas_, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(canvas_, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(canvas_, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(canvas_, nullptr, EM_TRUE, nullptr);
  emscripten_set_devicemotion_callback(nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(window, nullptr, EM_TRUE, nullptr);
}

// Scales, flips y and clamps to the screen. With 2 pixels per CSS pixel and a screen 800 high, CSS
// (100, 50) becomes (200, 800 - 100 = 700); a CSS y of 450 gives -100, which is clamped to 0.
Vec2 WebInput::ToPixels(float cssX, float cssY) const {
  const float s = frontEnd_.pixelsPerCssPixel();
  const Screen& screen = engine_.screen();
  return {std::clamp(cssX * s, 0.0f, static_cast<float>(screen.width())),
          std::clamp(static_cast<float>(screen.height()) - cssY * s, 0.0f, static_cast<float>(screen.height()))};
}

int WebInput::ScreenAngle() const { return nt_web_screen_angle(); }

void WebInput::KeyChanged(const char* code, bool down, bool repeat) {
  const std::optional<nt::Key> k = KeyFromCode(code);
  if (!k) return;
  bool& held = held_[static_cast<size_t>(*k)];
  // Only a change reaches the engine, so the repeated keydowns of a held key are dropped here.
  if (held != down) engine_.input().SetKey(*k, down);
  held = down;
  // Repeats are left out so that holding the key presses the button once.
  if (down && !repeat && (*k == nt::Key::Enter || *k == nt::Key::Space) && engine_.scene()) {
    // A press can load a scene; it waits for the end of this event.
    Engine::EventScope events(engine_);
    PressOnlyButton(*engine_.scene(), buttons_);
  }
}

void WebInput::MouseButton(int button, bool down, float cssX, float cssY) {
  const Vec2 pos = ToPixels(cssX, cssY);
  Input& in = engine_.input();
  if (button == 0) {
    if (down) {
      in.PointerDown(pos);
    } else if (in.pointerHeld()) {
      in.PointerUp(pos);
    }
  } else if (button == 2) {
    mouseSteering_ = down;
    mouseSteer_ = 0;
    // Takes the steering from the press position at once instead of waiting for a move.
    // mouseSteering_ must already be set, because MouseMoved checks it.
    if (down) MouseMoved(cssX, cssY);
  }
}

void WebInput::MouseMoved(float cssX, float cssY) {
  const Vec2 pos = ToPixels(cssX, cssY);
  engine_.input().PointerMove(pos);
  const int w = engine_.screen().width();
  // Maps the width to -1..1 with 0 at the centre: x = 600 on a width of 800 gives 600 / 800 * 2 -
  // 1 = 0.5. The width test avoids dividing by zero.
  if (mouseSteering_ && w > 0) mouseSteer_ = std::clamp(pos.x / static_cast<float>(w) * 2.0f - 1.0f, -1.0f, 1.0f);
}

void WebInput::FingerChanged(long id, int phase, float cssX, float cssY) {
  const Vec2 pos = ToPixels(cssX, cssY);
  Input& in = engine_.input();
  if (phase == 0) {
    // The way the phone is held as the player touches it is their neutral.
    tilt_.Calibrate();
    // A finger beyond the limit gets no touch entry, but it still calibrates the tilt and can
    // become the primary pointer.
    if (touchCount_ < Input::kMaxTouches) {
      const auto i = static_cast<size_t>(touchCount_++);
      touches_[i] = Touch{static_cast<int>(id), pos, Touch::Phase::Began};
      fingerIds_[i] = id;
    }
    // When the primary finger lifts, a finger already resting does not take over; the next one to
    // land does.
    if (!hasPrimaryFinger_) {
      hasPrimaryFinger_ = true;
      primaryFinger_ = id;
      in.PointerDown(pos);
    }
    return;
  }
  for (int i = 0; i < touchCount_; ++i) {
    const auto k = static_cast<size_t>(i);
    // An ended entry stays until Update, and the browser may reuse its id before then. Skipping it
    // sends the event to the live touch with that id.
    if (fingerIds_[k] != id || touches_[k].phase == Touch::Phase::Ended) continue;
    touches_[k].position = pos;
    if (phase == 2) {
      touches_[k].phase = Touch::Phase::Ended;
    } else if (touches_[k].phase != Touch::Phase::Began) {
      touches_[k].phase = Touch::Phase::Moved;
    }
    break;
  }
  if (!hasPrimaryFinger_ || primaryFinger_ != id) return;
  if (phase == 1) {
    in.PointerMove(pos);
  } else {
    hasPrimaryFinger_ = false;
    in.PointerUp(pos);
  }
}

void WebInput::MotionRead(double x, double y, double z) {
  // The screen angle is read with every reading, so turning the phone takes effect from the next
  // one.
  tilt_.SetReading({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}, ScreenAngle());
}

// Clearing held_ along with the engine's keys matters: otherwise the next keydown would look like
// no change and be dropped. Touches and the primary pointer are left as they are.
void WebInput::LetGo() {
  for (size_t k = 0; k < held_.size(); ++k) {
    if (held_[k]) engine_.input().SetKey(static_cast<nt::Key>(k), false);
    held_[k] = false;
  }
  mouseSteering_ = false;
  mouseSteer_ = 0;
}

void WebInput::Update(float) {
  Input& in = engine_.input();
  in.SetStickTilt(mouseSteering_ ? mouseSteer_ : 0.0f);
  if (tilt_.hasReading()) {
    in.SetAcceleration(tilt_.acceleration());
    // Remembers that a reading was published, so that when readings stop the acceleration is
    // zeroed once and then left alone.
    tiltFed_ = true;
  } else if (tiltFed_) {
    in.SetAcceleration({0, 0, 0});
    tiltFed_ = false;
  }
  // Must come before the loop below, which removes Ended entries and overwrites Began and Moved.
  in.SetTouches(touches_.data(), touchCount_);
  // This frame's ends are gone next frame; the rest rest until they move.
  int kept = 0;
  for (int i = 0; i < touchCount_; ++i) {
    const auto k = static_cast<size_t>(i);
    if (touches_[k].phase == Touch::Phase::Ended) continue;
    // Closes the gaps in place. kept never passes i, so no unread entry is overwritten: if the
    // middle one of three touches ended, entry 2 moves to 1 and the count becomes 2. fingerIds_
    // must move in step, since both arrays share an index.
    touches_[static_cast<size_t>(kept)] = touches_[k];
    touches_[static_cast<size_t>(kept)].phase = Touch::Phase::Stationary;
    fingerIds_[static_cast<size_t>(kept)] = fingerIds_[k];
    ++kept;
  }
  touchCount_ = kept;
}

}  // namespace nt::platform
