#pragma once
// The floor burst of a breaking gem, in the gem's colour: one particle from
// the main system and from each secondary system, and a shock wave that keeps
// its own colour. The lifetimes shorten with the run speed; they are set after
// each burst, so a burst uses the lifetime left by the previous break (the
// first one uses the scene's value).

#include <array>

#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class ParticleControllerGemBreakFloor : public SingletonComponent<ParticleControllerGemBreakFloor> {
 public:
  static constexpr std::string_view kTypeName = "ParticleControllerGemBreakFloor";
  static constexpr int kSubSlots = 7;

  ParticleSystem* ps = nullptr;                // the system on this object, found at start
  ParticleSystem::MainModule* psm = nullptr;  // its main settings
  std::array<ParticleSystem*, kSubSlots> psSub{};  // scene; empty slots are skipped
  ParticleSystem* psShockWave = nullptr;           // scene

  void OnStart() override;

  void MakeGemDebris(const Vec3& position, const Color& color);
};

}  // namespace nt::game
