#include "platform/SdlVibration.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Log.h"

namespace nt::platform {

namespace {
// Strong on both motors: a hit should be felt. Ten seconds at most, so a
// wild duration cannot leave a pad buzzing.
constexpr Uint16 kLowMotor = 0xC000;
constexpr Uint16 kHighMotor = 0xFFFF;
constexpr int64_t kMaxMilliseconds = 10000;
}  // namespace

void SdlVibration::Vibrate(int64_t milliseconds) {
  lastRumbled_ = 0;
  if (milliseconds <= 0) {
    GlobalLog().Info("Vibrate {} ms: nothing to do", milliseconds);
    return;
  }
  const auto ms = static_cast<Uint32>(std::min(milliseconds, kMaxMilliseconds));
  // Controllers are opened by the input backend; this only finds them. A
  // joystick subsystem that is not running reports no devices.
  const int n = SDL_WasInit(SDL_INIT_GAMECONTROLLER) ? SDL_NumJoysticks() : 0;
  for (int i = 0; i < n; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (!pad || !SDL_GameControllerHasRumble(pad)) continue;
    if (SDL_GameControllerRumble(pad, kLowMotor, kHighMotor, ms) == 0) ++lastRumbled_;
  }
  if (lastRumbled_ > 0) {
    GlobalLog().Info("Vibrate {} ms: rumble on {} controller(s)", milliseconds, lastRumbled_);
  } else {
    GlobalLog().Info("Vibrate {} ms: no controller can rumble", milliseconds);
  }
}

}  // namespace nt::platform
