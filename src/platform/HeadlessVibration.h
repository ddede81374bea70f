/*
 * Keeps durations and frequencies in two separate lists, so the order between the two kinds of
 * call is not kept. Both lists grow for the object's whole life, with nothing here to clear them.
 */
#pragma once
// Vibration without a vibrator: each call is logged and recorded.

#include <cstdint>
#include <vector>

#include "engine/VibrationBackend.h"

namespace nt::platform {

class HeadlessVibration final : public VibrationBackend {
 public:
  HeadlessVibration() {
    vibrations_.reserve(256);
    frequencies_.reserve(256);
  }
  void Vibrate(int64_t milliseconds) override;
  void VibrateFrequency(int frequency) override;

  const std::vector<int64_t>& vibrations() const { return vibrations_; }
  const std::vector<int>& frequencyCalls() const { return frequencies_; }

 private:
  std::vector<int64_t> vibrations_;
  std::vector<int> frequencies_;
};

}  // namespace nt::platform
