#pragma once
// Vibration on a desktop: a gamepad's rumble for the asked duration, on every
// open game controller that can rumble. Without one, each call is only logged.
// The iOS frequency call has no meaning here and does nothing.

#include <cstdint>

#include "engine/VibrationBackend.h"

namespace nt::platform {

class SdlVibration final : public VibrationBackend {
 public:
  void Vibrate(int64_t milliseconds) override;
  void VibrateFrequency(int) override {}

  // Controllers that took the last Vibrate call.
  int lastRumbled() const { return lastRumbled_; }

 private:
  int lastRumbled_ = 0;
};

}  // namespace nt::platform
