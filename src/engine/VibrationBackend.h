#pragma once
// Device vibration. Callers make both calls back to back: Vibrate with a
// duration (the phone's vibrator or a gamepad's rumble), then the frequency
// call of the other phone platform, which does nothing where it has no meaning.

#include <cstdint>

namespace nt {

class VibrationBackend {
 public:
  virtual ~VibrationBackend() = default;
  virtual void Vibrate(int64_t milliseconds) = 0;
  virtual void VibrateFrequency(int frequency) = 0;
};

}  // namespace nt
