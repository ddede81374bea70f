#pragma once
// Feeds the engine's input from the page's events (html5.h callbacks, which
// run between frames as the browser dispatches them); Update, once per frame
// before the engine's step, publishes what they left.
//
//   keyboard   arrows, space, escape, enter, A, D, W, S by physical key;
//              Enter or Space also presses the one pressable button
//   mouse      the left button as the primary pointer on the canvas; holding
//              the right button steers by the pointer's offset from the centre
//   touch      every finger as a touch, the first one as the primary pointer;
//              a finger going down also takes the phone's position as the
//              held one for tilt (see MotionTilt)
//   motion     device motion as the device tilt
//   blur       keys and steering let go when the page loses focus
//
// Page coordinates are CSS pixels from the top left of the canvas; the engine
// wants backing-store pixels from the bottom left.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Input.h"
#include "platform/MotionTilt.h"

namespace nt {
class Button;
class Engine;
}  // namespace nt

namespace nt::platform {

class WebFrontEnd;

class WebInput {
 public:
  // Listens on the canvas (pointer, touch) and the window (keys, motion, focus).
  WebInput(Engine& engine, const WebFrontEnd& frontEnd, const char* canvasSelector);
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  void Update(float dt);

  // The page's events, as the callbacks hand them over.
  void KeyChanged(const char* code, bool down, bool repeat);
  void MouseButton(int button, bool down, float cssX, float cssY);
  void MouseMoved(float cssX, float cssY);
  void FingerChanged(long id, int phase, float cssX, float cssY);  // phase: 0 down, 1 move, 2 up
  void MotionRead(double x, double y, double z);
  void LetGo();

  const MotionTilt& tilt() const { return tilt_; }

 private:
  Vec2 ToPixels(float cssX, float cssY) const;
  int ScreenAngle() const;

  Engine& engine_;
  const WebFrontEnd& frontEnd_;
  std::array<bool, static_cast<size_t>(nt::Key::Count)> held_{};
  bool mouseSteering_ = false;
  float mouseSteer_ = 0;
  MotionTilt tilt_;
  bool tiltFed_ = false;
  std::array<Touch, Input::kMaxTouches> touches_{};
  std::array<long, Input::kMaxTouches> fingerIds_{};
  int touchCount_ = 0;
  bool hasPrimaryFinger_ = false;
  long primaryFinger_ = 0;
  std::vector<Button*> buttons_;  // scratch for the Enter/Space press
  const char* canvas_;
};

}  // namespace nt::platform
