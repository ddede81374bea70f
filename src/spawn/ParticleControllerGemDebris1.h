#pragma once
// Debris of a breaking gem, burst at the player's depth. Its particles leave
// faster the faster the run.

#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class ParticleControllerGemDebris1 : public SingletonComponent<ParticleControllerGemDebris1> {
 public:
  static constexpr std::string_view kTypeName = "ParticleControllerGemDebris1";

  ParticleSystem* ps = nullptr;                // the system on this object, found at start
  ParticleSystem::MainModule* psm = nullptr;  // its main settings

  void OnStart() override;
  void OnUpdate() override;

  // Moves the system to position and emits 15 particles.
  void MakeGemDebris(const Vec3& position);
};

}  // namespace nt::game
