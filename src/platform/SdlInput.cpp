/*
 * Turns SDL events into engine input, partly at once and partly once per frame. HandleEvent passes
 * key changes, pointer actions and focus straight to the engine's Input, while stick, mouse
 * steering, accelerometer and touch state is stored here until Update publishes it. Keys pass
 * through SetKeyFrom, which merges keyboard and controller so that a key is released only when
 * neither holds it. Controllers live in fixed slots, where id -1 marks a free one, and activePad_
 * picks the one whose tilt is preferred. All events of a frame should be handled before its
 * Update, since Update also ages the touches.
 */
#include "platform/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace nt::platform {

namespace {

std::optional<Key> KeyFromScancode(SDL_Scancode s) {
  // Scancodes, not key symbols: A and D steer by where they sit on the
  // keyboard, whatever its layout.
  switch (s) {
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // a phone's back button
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_F11: return Key::F11;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return Key::Shift;
    case SDL_SCANCODE_P: return Key::P;
    case SDL_SCANCODE_PAUSE: return Key::Pause;
    default: return std::nullopt;
  }
}

// Buttons become keys, so the rest of the program needs no separate controller path. Both
// shoulders give Tab; HandleEvent adds Shift for the left one.
std::optional<Key> KeyFromPadButton(uint8_t b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return Key::Enter;
    case SDL_CONTROLLER_BUTTON_B: return Key::Escape;
    case SDL_CONTROLLER_BUTTON_START: return Key::Pause;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::Tab;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::Tab;  // with Shift, below
    default: return std::nullopt;
  }
}

// The clamp matters at the low end, where -32768 / 32767 falls just below -1. With the 0.15 dead
// zone, a raw 16384 is about 0.5 and comes out as (0.5 - 0.15) / 0.85, about 0.41; a full tilt
// still reaches 1.
float StickWithDeadZone(int16_t raw) {
  float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  float m = std::fabs(v);
  if (m < SdlInput::kStickDeadZone) return 0;
  // Rescaled so the tilt starts from 0 at the edge of the dead zone.
  return std::copysign((m - SdlInput::kStickDeadZone) / (1.0f - SdlInput::kStickDeadZone), v);
}

// Sensors report the reaction to gravity in m/s² (at rest a phone lying face
// up reads +g on z); the engine wants g with a phone face up at z = -1, so
// tilting the right edge down is +x.
Vec3 PhoneAccelToEngine(const float* d) {
  // Flat and face up, (0, 0, 9.81) becomes (0, 0, -1). With the right edge 30 degrees down the
  // sensor reads about (-4.9, 0, 8.5), which becomes (0.5, 0, -0.87).
  return Vec3{-d[0], -d[1], -d[2]} / SDL_STANDARD_GRAVITY;
}

// A controller held in front of the player is a phone lying face up: its up
// (+y) is the phone's screen normal and its forward (-z) the phone's top.
Vec3 PadAccelToEngine(const float* d) {
  // The phone's y is the pad's -z and its z is the pad's y; negating as above gives these axes. A
  // level pad reads (0, 9.81, 0) and becomes (0, 0, -1), the same as a phone lying flat.
  return Vec3{-d[0], d[2], -d[1]} / SDL_STANDARD_GRAVITY;
}

}  // namespace

SdlInput::SdlInput(Engine& engine) : engine_(engine) {
  // Started one by one, so that a system without sensors still gets its controllers and the other
  // way round. A failure is only logged, and initialised_ remembers what the destructor has to
  // shut down.
  for (uint32_t flag : {static_cast<uint32_t>(SDL_INIT_GAMECONTROLLER), static_cast<uint32_t>(SDL_INIT_SENSOR)}) {
    if (SDL_InitSubSystem(flag) == 0) {
      initialised_ |= flag;
    } else {
      GlobalLog().Warning("Input: SDL subsystem {:#x} unavailable: {}", flag, SDL_GetError());
    }
  }
  if (initialised_ & SDL_INIT_GAMECONTROLLER) {
    // Pads already plugged in; their "added" events that follow are no-ops.
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) OpenController(i);
  }
  if (initialised_ & SDL_INIT_SENSOR) {
    // Stops at the first accelerometer that opens; one that fails to open leaves phoneSensor_ null
    // and the search goes on.
    for (int i = 0, n = SDL_NumSensors(); i < n && !phoneSensor_; ++i) {
      if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
      phoneSensor_ = SDL_SensorOpen(i);
      if (phoneSensor_) {
        phoneSensorId_ = SDL_SensorGetInstanceID(phoneSensor_);
        const char* name = SDL_SensorGetName(phoneSensor_);
        GlobalLog().Info("Input: accelerometer {}", name ? name : "");
      }
    }
  }
}

// Devices are closed before their subsystems, because quitting a subsystem can free what the
// handles point to. Only subsystems started here are quit, which keeps SDL's reference counts
// balanced.
SdlInput::~SdlInput() {
  for (Pad& p : pads_) {
    if (p.controller) SDL_GameControllerClose(p.controller);
    p = Pad{};
  }
  if (phoneSensor_) SDL_SensorClose(phoneSensor_);
  if (initialised_ & SDL_INIT_SENSOR) SDL_QuitSubSystem(SDL_INIT_SENSOR);
  if (initialised_ & SDL_INIT_GAMECONTROLLER) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int SdlInput::openControllers() const {
  int n = 0;
  // Counts occupied slots by id, so a pad without an SDL handle counts as well.
  for (const Pad& p : pads_) n += p.id >= 0;
  return n;
}

SdlInput::Pad* SdlInput::FindPad(SDL_JoystickID id) {
  // Free slots carry id -1, so without this test a negative id would match one of them.
  if (id < 0) return nullptr;
  for (Pad& p : pads_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

// Takes the first free slot and makes the new pad the active one. Returns null when all slots are
// taken; the controller then still belongs to the caller, who must close it. The slots are a fixed
// array, so pad pointers stay valid while others come and go.
SdlInput::Pad* SdlInput::AddPad(SDL_JoystickID id, SDL_GameController* controller) {
  for (Pad& p : pads_) {
    if (p.id < 0) {
      p = Pad{};
      p.id = id;
      p.controller = controller;
      activePad_ = static_cast<int>(&p - pads_.data());
      return &p;
    }
  }
  return nullptr;
}

void SdlInput::OpenController(int deviceIndex) {
  if (!(initialised_ & SDL_INIT_GAMECONTROLLER)) return;
  if (deviceIndex < 0 || deviceIndex >= SDL_NumJoysticks() || !SDL_IsGameController(deviceIndex)) return;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A pad found by the constructor is announced again by its "added" event; this stops it from
  // being opened into a second slot.
  if (FindPad(id)) return;
  SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
  if (!gc) {
    GlobalLog().Warning("Input: game controller {} could not be opened: {}", deviceIndex, SDL_GetError());
    return;
  }
  Pad* pad = AddPad(id, gc);
  if (!pad) {
    SDL_GameControllerClose(gc);
    GlobalLog().Warning("Input: more than {} game controllers; the new one is ignored", kMaxControllers);
    return;
  }
  // SDL sends no controller sensor events until the sensor is enabled. A pad without one, or whose
  // sensor will not start, still works for sticks and buttons.
  bool accel = SDL_GameControllerHasSensor(gc, SDL_SENSOR_ACCEL) &&
               SDL_GameControllerSetSensorEnabled(gc, SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
  const char* name = SDL_GameControllerName(gc);
  GlobalLog().Info("Input: game controller connected: {}{}", name ? name : "unnamed",
                   accel ? " (with accelerometer)" : "");
}

void SdlInput::CloseController(SDL_JoystickID id) {
  Pad* pad = FindPad(id);
  if (!pad) return;
  if (pad->controller) SDL_GameControllerClose(pad->controller);
  *pad = Pad{};
  // A button held on the pad that went must not stay held.
  for (size_t k = 0; k < keySources_.size(); ++k) SetKeyFrom(static_cast<Key>(k), kFromPad, false);
  // Only needed when the pad that went was the active one. The loop runs to the end, so the
  // occupied slot with the highest index takes over; with none left, activePad_ stays -1.
  if (activePad_ >= 0 && pads_[static_cast<size_t>(activePad_)].id < 0) {
    activePad_ = -1;
    for (size_t i = 0; i < pads_.size(); ++i) {
      if (pads_[i].id >= 0) activePad_ = static_cast<int>(i);
    }
  }
  GlobalLog().Info("Input: game controller disconnected");
}

// Each key has one bit per source, and the engine hears only of changes between no source and some
// source. With Left held on the keyboard (1) and the d-pad (2) the value is 3; letting go of the
// keyboard leaves 2 and sends nothing, and letting go of the d-pad gives 0 and sends the release.
// Keyboard auto-repeat is swallowed too, as its bit is already set.
void SdlInput::SetKeyFrom(Key k, KeySource source, bool down) {
  uint8_t& s = keySources_[static_cast<size_t>(k)];
  const bool was = s != 0;
  s = down ? static_cast<uint8_t>(s | source) : static_cast<uint8_t>(s & ~source);
  const bool now = s != 0;
  if (was != now) engine_.input().SetKey(k, now);
}

// Clears both sources at once. A key-up that arrives later finds its bit already clear and sends
// nothing.
void SdlInput::ReleaseAllKeys() {
  for (size_t k = 0; k < keySources_.size(); ++k) {
    if (keySources_[k]) engine_.input().SetKey(static_cast<Key>(k), false);
    keySources_[k] = 0;
  }
}

void SdlInput::SetWindowMetrics(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  windowWidth_ = windowWidth;
  windowHeight_ = windowHeight;
  drawableWidth_ = drawableWidth;
  drawableHeight_ = drawableHeight;
}

float SdlInput::DrawableWidth() const {
  return static_cast<float>(windowWidth_ > 0 ? drawableWidth_ : engine_.screen().width());
}

// Scales window units to drawable pixels and turns y around, since SDL counts it from the top. In
// an 800x600 window with a 1600x1200 drawable, (100, 50) becomes (200, 1100).
Vec2 SdlInput::WindowToPixels(uint32_t windowId, float x, float y) const {
  if (windowWidth_ > 0 && windowHeight_ > 0) {
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    return {x * sx, static_cast<float>(drawableHeight_) - y * sy};
  }
  const Screen& screen = engine_.screen();
  // The scale stays 1 when video is not running, the window id is unknown or the window has no
  // size, so positions are then taken as pixels already.
  float sx = 1, sy = 1;
  // Mouse positions are in window points; the drawable may have more pixels.
  if (SDL_Window* w = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowFromID(windowId) : nullptr) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = static_cast<float>(screen.width()) / static_cast<float>(ww);
      sy = static_cast<float>(screen.height()) / static_cast<float>(wh);
    }
  }
  return {x * sx, static_cast<float>(screen.height()) - y * sy};
}

// Finger positions come as fractions of the window, so only the drawable's size is needed. On
// 1600x1200, (0.25, 0.25) becomes (400, 900); values outside 0..1 are held at the edge.
Vec2 SdlInput::NormalizedToPixels(float x, float y) const {
  const Screen& screen = engine_.screen();
  const bool given = windowWidth_ > 0 && windowHeight_ > 0;
  const float w = static_cast<float>(given ? drawableWidth_ : screen.width());
  const float h = static_cast<float>(given ? drawableHeight_ : screen.height());
  return {std::clamp(x, 0.0f, 1.0f) * w, (1.0f - std::clamp(y, 0.0f, 1.0f)) * h};
}

void SdlInput::FingerDown(const SDL_TouchFingerEvent& f) {
  Vec2 pos = NormalizedToPixels(f.x, f.y);
  // With the list full a further finger gets no touch entry, but the pointer code below still runs
  // for it.
  if (touchCount_ < Input::kMaxTouches) {
    auto i = static_cast<size_t>(touchCount_++);
    touches_[i] = Touch{static_cast<int>(f.fingerId), pos, Touch::Phase::Began};
    // The full SDL id is kept beside the touch, whose own id is narrowed to int; matching later
    // events uses this one. Both arrays must keep the same order.
    fingerIds_[i] = f.fingerId;
  }
  // Only a finger going down can become the primary one. When the primary lifts, fingers already
  // resting on the screen are not promoted.
  if (!hasPrimaryFinger_) {
    hasPrimaryFinger_ = true;
    primaryFinger_ = f.fingerId;
    engine_.input().PointerDown(pos);
  }
}

void SdlInput::FingerMove(const SDL_TouchFingerEvent& f) {
  Vec2 pos = NormalizedToPixels(f.x, f.y);
  for (int i = 0; i < touchCount_; ++i) {
    auto k = static_cast<size_t>(i);
    // An ended touch stays listed until Update, and its id may come back for a new finger within
    // the same frame, so ended entries are passed over.
    if (fingerIds_[k] != f.fingerId || touches_[k].phase == Touch::Phase::Ended) continue;
    touches_[k].position = pos;
    // A touch that began this frame keeps Began even if it moves, so the engine does not miss its
    // start.
    if (touches_[k].phase != Touch::Phase::Began) touches_[k].phase = Touch::Phase::Moved;
    break;
  }
  if (hasPrimaryFinger_ && primaryFinger_ == f.fingerId) engine_.input().PointerMove(pos);
}

void SdlInput::FingerUp(const SDL_TouchFingerEvent& f) {
  Vec2 pos = NormalizedToPixels(f.x, f.y);
  for (int i = 0; i < touchCount_; ++i) {
    auto k = static_cast<size_t>(i);
    if (fingerIds_[k] != f.fingerId || touches_[k].phase == Touch::Phase::Ended) continue;
    touches_[k].position = pos;
    // Marked, not removed: Update has to publish the end once before dropping the entry.
    touches_[k].phase = Touch::Phase::Ended;
    break;
  }
  if (hasPrimaryFinger_ && primaryFinger_ == f.fingerId) {
    hasPrimaryFinger_ = false;
    engine_.input().PointerUp(pos);
  }
}

void SdlInput::HandleEvent(const SDL_Event& e) {
  Input& in = engine_.input();
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      auto k = KeyFromScancode(e.key.keysym.scancode);
      if (!k) break;
      SetKeyFrom(*k, kFromKeyboard, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
      Vec2 pos = WindowToPixels(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_LEFT) {
        if (down) {
          in.PointerDown(pos);
        } else {
          in.PointerUp(pos);
        }
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        // Steering starts from where the button is pressed, without waiting for a motion event,
        // and returns to 0 on release. In a drawable 1600 wide, x = 1200 gives 1200 / 1600 * 2 - 1
        // = 0.5; the centre gives 0.
        mouseSteering_ = down;
        mouseSteer_ = 0;
        if (down && DrawableWidth() > 0) {
          mouseSteer_ = std::clamp(pos.x / DrawableWidth() * 2.0f - 1.0f, -1.0f, 1.0f);
        }
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Vec2 pos = WindowToPixels(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      in.PointerMove(pos);
      if (mouseSteering_ && DrawableWidth() > 0) {
        mouseSteer_ = std::clamp(pos.x / DrawableWidth() * 2.0f - 1.0f, -1.0f, 1.0f);
      }
      break;
    }
    case SDL_FINGERDOWN:
      // SDL can make touch events out of mouse ones; the mouse cases already handle those, so
      // taking them here would press twice.
      if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) FingerDown(e.tfinger);
      break;
    case SDL_FINGERMOTION:
      if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) FingerMove(e.tfinger);
      break;
    case SDL_FINGERUP:
      if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) FingerUp(e.tfinger);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // SDL gives a device index when a controller is added but an instance id when one is
      // removed, so the two calls take different kinds of number.
      OpenController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseController(e.cdevice.which);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      Pad* pad = FindPad(e.caxis.which);
      if (!pad || e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) break;
      pad->stickX = StickWithDeadZone(e.caxis.value);
      // Only a tilt beyond the dead zone makes a pad active, so the jitter of one lying on a table
      // does not take the tilt away from the one in use.
      if (pad->stickX != 0) activePad_ = static_cast<int>(pad - pads_.data());
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = FindPad(e.cbutton.which);
      if (!pad) break;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (down) activePad_ = static_cast<int>(pad - pads_.data());
      auto k = KeyFromPadButton(e.cbutton.button);
      if (!k) break;
      // Shift first, so the Tab edge already sees it held.
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER) SetKeyFrom(Key::Shift, kFromPad, down);
      SetKeyFrom(*k, kFromPad, down);
      break;
    }
    case SDL_CONTROLLERSENSORUPDATE: {
      Pad* pad = FindPad(e.csensor.which);
      if (!pad || e.csensor.sensor != SDL_SENSOR_ACCEL) break;
      // Set by the first reading, not when the sensor is enabled, so a pad that has sent no data
      // is never used as a source of tilt.
      pad->hasAccel = true;
      pad->accel = PadAccelToEngine(e.csensor.data);
      break;
    }
    case SDL_SENSORUPDATE:
      if (phoneSensor_ && e.sensor.which == phoneSensorId_) {
        phoneAccel_ = PhoneAccelToEngine(e.sensor.data);
        phoneAccelValid_ = true;
      }
      break;
    case SDL_WINDOWEVENT:
      // Key-up events go to the window that has focus; without this a key
      // held while switching away would stay held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        ReleaseAllKeys();
        // The button's release may go to another window as well, so steering ends here.
        mouseSteering_ = false;
        mouseSteer_ = 0;
        in.SetFocused(false);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        in.SetFocused(true);
      }
      break;
    default:
      break;
  }
}

// Publishes the state gathered since the last call; the elapsed time is not used.
void SdlInput::Update(float) {
  Input& in = engine_.input();

  float stick = 0;
  for (const Pad& p : pads_) {
    // The pad pushed furthest to either side wins, whichever is active: -0.8 beats 0.5.
    if (p.id >= 0 && std::fabs(p.stickX) > std::fabs(stick)) stick = p.stickX;
  }
  // Mouse steering adds to the stick, so 0.7 and 0.5 make 1.2, which the clamp below brings back
  // to 1.
  if (mouseSteering_) stick += mouseSteer_;
  in.SetStickTilt(std::clamp(stick, -1.0f, 1.0f));

  // The pad in the player's hands tilts the game; failing that any pad with
  // an accelerometer, then the phone's own sensor.
  const Vec3* accel = nullptr;
  if (activePad_ >= 0 && pads_[static_cast<size_t>(activePad_)].hasAccel) {
    accel = &pads_[static_cast<size_t>(activePad_)].accel;
  }
  for (size_t i = 0; !accel && i < pads_.size(); ++i) {
    if (pads_[i].id >= 0 && pads_[i].hasAccel) accel = &pads_[i].accel;
  }
  if (!accel && phoneAccelValid_) accel = &phoneAccel_;
  if (accel) {
    in.SetAcceleration(*accel);
    // Remembers that a sensor supplied the value, so that when the last one goes the level reading
    // is sent once. After that, Update leaves the acceleration alone.
    sensorFed_ = true;
  } else if (sensorFed_) {
    // The sensor went with its pad: the device reads level again.
    in.SetAcceleration({0, 0, 0});
    sensorFed_ = false;
  }

  // Comes before the clean-up below, while the list still holds this frame's Began, Moved and
  // Ended phases.
  in.SetTouches(touches_.data(), touchCount_);
  // This frame's ends are gone next frame; the rest rest until they move.
  int kept = 0;
  // Packs the surviving touches to the front, in order. kept never passes i, so no unread entry is
  // overwritten, and the finger ids move along with their touches. Began, Ended, Moved becomes two
  // Stationary touches, the first and the third.
  for (int i = 0; i < touchCount_; ++i) {
    auto k = static_cast<size_t>(i);
    if (touches_[k].phase == Touch::Phase::Ended) continue;
    touches_[static_cast<size_t>(kept)] = touches_[k];
    touches_[static_cast<size_t>(kept)].phase = Touch::Phase::Stationary;
    fingerIds_[static_cast<size_t>(kept)] = fingerIds_[k];
    ++kept;
  }
  touchCount_ = kept;
}

}  // namespace nt::platform
