#pragma once
// Feeds the engine's input from SDL events: keyboard, mouse, touch, game
// controllers (hot-plugged) and accelerometers. The window loop passes every
// event to HandleEvent and calls Update once per frame, before the engine's
// step; Update publishes what the events left (tilt, stick, touches).
//
//   keyboard      arrows, space, escape, enter, A, D, W, S, F11, Tab, the
//                 shifts, P and Pause as engine keys; a phone's back button
//                 as Escape (the UI system turns these into focus moves and
//                 presses)
//   mouse         left button as the primary pointer; holding the right button
//                 steers by the pointer's offset from the window's centre
//   touch         every finger as a touch, the first one as the primary pointer
//   controller    left stick x as tilt (dead zone 0.15), its accelerometer as
//                 the device tilt where it has one; A as Enter, B as Escape,
//                 Start as Pause, the d-pad as the arrows, the right shoulder
//                 as Tab and the left one as Shift+Tab
//   window        focus gained and lost
//   accelerometer a phone's sensor as the device tilt
//
// Pointer positions are pixels of the drawable with the origin at the bottom
// left, as the engine wants them.

#include <SDL.h>

#include <array>
#include <cstdint>

#include "engine/Input.h"

namespace nt {
class Engine;
}  // namespace nt

namespace nt::platform {

class SdlInput {
 public:
  static constexpr float kStickDeadZone = 0.15f;
  static constexpr int kMaxControllers = 8;

  explicit SdlInput(Engine& engine);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void HandleEvent(const SDL_Event& e);
  void Update(float dt);
  // The window's size in the units of its pointer events and its drawable's
  // size in pixels, as the front end last found them (after every resize and
  // full-screen switch). Until given, SDL's record of the window and the
  // engine's screen are used.
  void SetWindowMetrics(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

  int openControllers() const;
  bool hasPhoneAccelerometer() const { return phoneSensor_ != nullptr; }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;  // null: we did not open it (tests feed events)
    SDL_JoystickID id = -1;                    // -1: free slot
    float stickX = 0;                          // after the dead zone, -1..1
    bool hasAccel = false;
    Vec3 accel{0, 0, 0};                       // engine convention, g
  };
  enum KeySource : uint8_t { kFromKeyboard = 1, kFromPad = 2 };

  void OpenController(int deviceIndex);
  void CloseController(SDL_JoystickID id);
  Pad* FindPad(SDL_JoystickID id);
  Pad* AddPad(SDL_JoystickID id, SDL_GameController* controller);
  void SetKeyFrom(Key k, KeySource source, bool down);
  void ReleaseAllKeys();
  Vec2 WindowToPixels(uint32_t windowId, float x, float y) const;
  Vec2 NormalizedToPixels(float x, float y) const;
  float DrawableWidth() const;
  void FingerDown(const SDL_TouchFingerEvent& f);
  void FingerMove(const SDL_TouchFingerEvent& f);
  void FingerUp(const SDL_TouchFingerEvent& f);

  Engine& engine_;
  uint32_t initialised_ = 0;  // SDL subsystems this object started

  std::array<Pad, kMaxControllers> pads_{};
  int activePad_ = -1;  // the pad last used; its accelerometer tilts the game

  SDL_Sensor* phoneSensor_ = nullptr;
  SDL_SensorID phoneSensorId_ = -1;
  bool phoneAccelValid_ = false;
  Vec3 phoneAccel_{0, 0, 0};
  bool sensorFed_ = false;  // a sensor set the acceleration last frame

  std::array<uint8_t, static_cast<size_t>(Key::Count)> keySources_{};

  int windowWidth_ = 0, windowHeight_ = 0;      // 0: not given
  int drawableWidth_ = 0, drawableHeight_ = 0;

  bool mouseSteering_ = false;
  float mouseSteer_ = 0;

  std::array<Touch, Input::kMaxTouches> touches_{};
  std::array<SDL_FingerID, Input::kMaxTouches> fingerIds_{};
  int touchCount_ = 0;
  bool hasPrimaryFinger_ = false;
  SDL_FingerID primaryFinger_ = 0;
};

}  // namespace nt::platform
