#pragma once
// Input state of one frame: device acceleration, keys, the primary pointer and
// touches. Backends (SDL, the input script) feed it before a frame; components
// read it during the frame. Fixed capacity: feeding never allocates.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Math.h"

namespace nt {

// Tab, Shift, P, Pause (a gamepad's Start) and Backspace came after the first
// twelve; names follow the same order.
enum class Key : uint8_t { Up, Down, Left, Right, Space, Escape, Enter, A, D, W, S, F11, Tab, Shift, P, Pause, Backspace, Count };

std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

struct Touch {
  int id = 0;
  Vec2 position{0, 0};
  enum class Phase : uint8_t { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

class Input {
 public:
  static constexpr int kMaxTouches = 10;

  // Combines the tilt sources for this frame: the device sensor, a gamepad
  // stick, and the keyboard ramp (left/right arrows and A/D move a virtual
  // tilt towards -1 or 1 g at kKeyTiltRate per second; release returns it
  // to 0 at the same rate). Called by the engine at the start of a frame.
  void BeginFrame(float unscaledDeltaTime);
  // Clears this frame's edges (pressed/released, pointer down/up). Called by
  // the engine after every frame.
  void EndFrame();

  static constexpr float kKeyTiltRate = 4.0f;  // g per second: full tilt in a quarter second

  // --- read by components ---
  // Device acceleration in g (x right, y up, z out of the screen).
  const Vec3& acceleration() const { return acceleration_; }
  bool GetKey(Key k) const { return held_[Index(k)]; }
  bool GetKeyDown(Key k) const { return pressed_[Index(k)]; }
  bool GetKeyUp(Key k) const { return released_[Index(k)]; }
  // Primary pointer: first touch or the left mouse button. Pixels, origin at
  // the bottom left of the screen.
  bool pointerDownThisFrame() const { return pointerDown_; }
  bool pointerUpThisFrame() const { return pointerUp_; }
  bool pointerHeld() const { return pointerHeld_; }
  const Vec2& pointerPosition() const { return pointerPosition_; }
  int touchCount() const { return touchCount_; }
  const Touch& touch(int i) const { return touches_[static_cast<size_t>(i)]; }
  // The window has the keyboard focus (always, headless).
  bool focused() const { return focused_; }
  // The window lost its focus since the last frame (and losses are reported).
  bool focusLostThisFrame() const { return focusLost_; }

  // --- fed by backends ---
  // The device's own accelerometer (or the input script's tilt).
  void SetAcceleration(const Vec3& a) { sensor_ = a; acceleration_ = a; }
  // A gamepad stick or mouse steering, -1..1, added to the sensor's x.
  void SetStickTilt(float x) { stickTilt_ = x; }
  float stickTilt() const { return stickTilt_; }
  float keyTilt() const { return keyTilt_; }
  void SetKey(Key k, bool down);
  void PointerDown(const Vec2& pos);
  void PointerUp(const Vec2& pos);
  void PointerMove(const Vec2& pos) { pointerPosition_ = pos; }
  void SetTouches(const Touch* touches, int count);
  void SetFocused(bool focused);
  // Whether a loss of focus reaches the game as focusLostThisFrame (the
  // player's choice on the desktop); focused() follows the window either way.
  void SetReportFocusLoss(bool report) { reportFocusLoss_ = report; }
  bool reportFocusLoss() const { return reportFocusLoss_; }

 private:
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);

  Vec3 sensor_{0, 0, 0};
  Vec3 acceleration_{0, 0, 0};
  float stickTilt_ = 0;
  float keyTilt_ = 0;
  std::array<bool, kKeys> held_{};
  std::array<bool, kKeys> pressed_{};
  std::array<bool, kKeys> released_{};
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  bool pointerHeld_ = false;
  Vec2 pointerPosition_{0, 0};
  std::array<Touch, kMaxTouches> touches_{};
  int touchCount_ = 0;
  bool focused_ = true;
  bool focusLost_ = false;
  bool reportFocusLoss_ = true;
};

}  // namespace nt
