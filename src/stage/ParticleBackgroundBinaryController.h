#pragma once
// The binary background stream: its rate, lifetime and pace follow the run
// speed while the run is played. It pauses when the run is over and never
// plays again in the scene.

#include "engine/Component.h"
#include "engine/ParticleSystem.h"

namespace nt::game {

class ParticleBackgroundBinaryController : public Component {
 public:
  static constexpr std::string_view kTypeName = "ParticleBackgroundBinaryController";
  std::string_view typeName() const override { return kTypeName; }

  ParticleSystem* ps = nullptr;  // taken at start
  ParticleSystem::MainModule* psMain = nullptr;
  ParticleSystem::EmissionModule* psEmission = nullptr;
  ParticleSystem::VelocityOverLifetimeModule* psVelocity = nullptr;
  float playerSpeed = -5;  // the run speed of the last playing frame

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace nt::game
