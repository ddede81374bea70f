#pragma once
// The atmosphere's lifetimes divide by the run speed, which is 0 before the
// start ramp and after a run ends. Below the slowest speed of play a particle
// lives as long as it would at that speed: a standstill gives the longest
// finite lifetime rather than an infinite or negative one.

#include <algorithm>

namespace nt::game {

class AtmosphereSpeed {
 public:
  static constexpr float kSlowestSpeed = 5;  // units per second: the run's slowest speed of play
  // The speed magnitude a lifetime is measured at: -playerSpeed, at least kSlowestSpeed.
  static float ForLifetime(float playerSpeed) { return std::max(-playerSpeed, kSlowestSpeed); }
};

}  // namespace nt::game
