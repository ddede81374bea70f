#pragma once
// Device vibration for game code. Both calls forward to the engine's
// vibration backend and do nothing when none is installed.

#include <cstdint>

namespace nt::game {

class Vibration {
 public:
  Vibration() = delete;

  static void Vibrate(int64_t milliseconds);
  static void VibrateIOS(int frequency);
};

}  // namespace nt::game
