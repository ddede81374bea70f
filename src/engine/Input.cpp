/*
 * Turns backend events into input for one frame. The setters record held state and one-frame
 * edges, BeginFrame ramps the keyboard tilt and blends it with stick and sensor, and EndFrame
 * clears the edges but keeps what is held. Events must therefore arrive after one EndFrame and
 * before the next, ahead of the code that reads them.
 */
#include "engine/Input.h"

#include <algorithm>

namespace nt {

namespace {
constexpr std::string_view kKeyNames[] = {"up", "down", "left", "right", "space", "escape", "enter", "a", "d",
                                          "w",  "s",    "f11",  "tab",   "shift", "p",      "pause", "backspace"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kKeyNames); ++i) {
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

std::string_view KeyName(Key key) { return kKeyNames[static_cast<size_t>(key)]; }

void Input::BeginFrame(float dt) {
  int dir = 0;
  if (GetKey(Key::Left) || GetKey(Key::A)) --dir;
  if (GetKey(Key::Right) || GetKey(Key::D)) ++dir;
  float step = kKeyTiltRate * dt;
  float target = static_cast<float>(dir);
  // The step is capped at the target, so the tilt cannot overshoot. With dt 0.05 a held right key
  // gives 0.2, 0.4 and so on up to 1; left and right together aim for 0.
  if (keyTilt_ < target) keyTilt_ = std::min(keyTilt_ + step, target);
  if (keyTilt_ > target) keyTilt_ = std::max(keyTilt_ - step, target);
  acceleration_ = sensor_;
  if (keyTilt_ != 0.0f || stickTilt_ != 0.0f) {
    acceleration_.x = std::clamp(sensor_.x + stickTilt_ + keyTilt_, -1.0f, 1.0f);
  }
}

void Input::EndFrame() {
  pressed_.fill(false);
  released_.fill(false);
  pointerDown_ = false;
  pointerUp_ = false;
  focusLost_ = false;
}

void Input::SetFocused(bool focused) {
  if (focused_ && !focused && reportFocusLoss_) focusLost_ = true;
  focused_ = focused;
}

void Input::SetKey(Key k, bool down) {
  size_t i = Index(k);
  // Only a change of state sets an edge, so repeated down events do not press again. A press and
  // release within one frame leaves both edges set.
  if (down && !held_[i]) pressed_[i] = true;
  if (!down && held_[i]) released_[i] = true;
  held_[i] = down;
}

void Input::PointerDown(const Vec2& pos) {
  pointerDown_ = true;
  pointerHeld_ = true;
  pointerPosition_ = pos;
}

void Input::PointerUp(const Vec2& pos) {
  pointerUp_ = true;
  pointerHeld_ = false;
  pointerPosition_ = pos;
}

void Input::SetTouches(const Touch* touches, int count) {
  touchCount_ = std::clamp(count, 0, kMaxTouches);
  for (int i = 0; i < touchCount_; ++i) touches_[static_cast<size_t>(i)] = touches[i];
}

}  // namespace nt
