#pragma once
// One row of the archetype table.

namespace nt::game {

struct PlayerParameter {
  int playerStyle = 0;
  int playerLevel = 1;
  int playerExperiencePoint = 0;
  float maxSpeed = -10;  // fastest speed, negative (world units per second along z)
  float handling = 1;    // steering factor
  float weight = 1;      // divisor of the speed lost on an obstacle hit
  float acceleration = 0.25f;  // speed gained per broken gem
};

}  // namespace nt::game
