#pragma once
// Vibration in a browser: navigator.vibrate for the asked duration, where the
// browser has it (Android's do; iOS Safari and desktops do not, and the call
// is then only logged). The iOS frequency call has no meaning here.

#include <cstdint>

#include "engine/VibrationBackend.h"

namespace nt::platform {

class WebVibration final : public VibrationBackend {
 public:
  void Vibrate(int64_t milliseconds) override;
  void VibrateFrequency(int) override {}
};

}  // namespace nt::platform
