#pragma once
// The trail behind the sphere: bent up and down by the steering, pushed back
// harder with speed, and transparent at a standstill, reaching alpha 0.5 at
// the top speed. Every frame, in every state.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"

namespace nt::game {

class ParticleControllerPlayerTrail : public Component {
 public:
  static constexpr std::string_view kTypeName = "ParticleControllerPlayerTrail";
  std::string_view typeName() const override { return kTypeName; }

  ParticleSystem::VelocityOverLifetimeModule* psVelocity = nullptr;  // taken at start
  ParticleSystem::ForceOverLifetimeModule* psForce = nullptr;
  ParticleSystem::MainModule* psMain = nullptr;
  Color playerTrailColor{1, 1, 1, 1};  // the system's start colour, taken at start
  float playerTrailColorAlpha = 0;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace nt::game
