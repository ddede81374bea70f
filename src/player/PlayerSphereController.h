#pragma once
// Spins the sphere forward with the run speed (degrees per frame, not per
// second) and yaws it with the raw device tilt.

#include "engine/Math.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class PlayerSphereController : public SingletonComponent<PlayerSphereController> {
 public:
  static constexpr std::string_view kTypeName = "PlayerSphereController";

  Vec3 rot{0, 0, 0};      // Euler degrees applied this frame
  float rotateFront = 0;  // accumulated forward spin, within ±360
  float t = 0;            // spin-up request from a gem break (stored only)

  void OnStart() override;
  void OnUpdate() override;

  void RotateSpeedUp(float time);
};

}  // namespace nt::game
