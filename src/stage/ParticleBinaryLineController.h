#pragma once
// Streaks of binary digits flying past the sphere: faster, denser and
// shorter-lived with the run speed while the run is played, paused when it
// is over. As the run's true score passes 100000, 150000, 200000 and 300000
// they take the colours of the top stages, once each per scene.

#include "engine/Component.h"
#include "engine/ParticleSystem.h"

namespace nt::game {

class ParticleBinaryLineController : public Component {
 public:
  static constexpr std::string_view kTypeName = "ParticleBinaryLineController";
  std::string_view typeName() const override { return kTypeName; }

  ParticleSystem* ps = nullptr;  // this object's system, taken at start
  ParticleSystem::MainModule* psMain = nullptr;
  ParticleSystem::EmissionModule* psEmission = nullptr;
  ParticleSystem::VelocityOverLifetimeModule* psVelocity = nullptr;
  ParticleSystem::ColorOverLifetimeModule* psColor = nullptr;
  float playerSpeed = 0;  // the speed factor k of the last playing frame
  bool atOnce1 = false, atOnce2 = false, atOnce3 = false, atOnce4 = false;

  void OnStart() override;
  void OnUpdate() override;

  // Red, for the first of the top stages.
  void BinaryLineColorChange();
  // The three speed settings from the current run speed, without playing or pausing.
  void BinaryLineSpeedUpdate();
};

}  // namespace nt::game
