#pragma once
// A whole-system gem break effect that restarts at the break point; its
// simulation runs faster with the run speed.

#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class ParticleControllerGemBreak : public SingletonComponent<ParticleControllerGemBreak> {
 public:
  static constexpr std::string_view kTypeName = "ParticleControllerGemBreak";

  ParticleSystem* ps = nullptr;                // the system on this object, found at start
  ParticleSystem::MainModule* psm = nullptr;  // its main settings

  void OnStart() override;
  void OnUpdate() override;

  // Moves the system to position and plays it again from the start.
  void MakeGemDebris(const Vec3& position);
};

}  // namespace nt::game
