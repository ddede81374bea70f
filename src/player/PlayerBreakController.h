#pragma once
// The sphere's break and re-forming: on an obstacle hit the break burst plays
// and the sphere and its cover shrink to nothing in half a second; on a revive
// the reverse burst plays and they grow back in about 1.52 s. Callers drive it
// through the flags, t and the effect operations.

#include <array>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class PlayerBreakController : public SingletonComponent<PlayerBreakController> {
 public:
  static constexpr std::string_view kTypeName = "PlayerBreakController";
  static constexpr int kBurstSlots = 5;
  static constexpr int kRatedSlots = 2;  // entries whose emission follows the speed

  std::array<ParticleSystem*, kBurstSlots> ps{};  // break burst, scene
  std::array<ParticleSystem::EmissionModule*, kRatedSlots> psem{};  // taken at start
  std::array<ParticleSystem*, kBurstSlots> psRe{};  // resurrection burst, scene
  std::array<ParticleSystem::EmissionModule*, kRatedSlots> psReem{};  // taken at start
  GameObject* playerSphere = nullptr;       // scene
  GameObject* playerSphereCover = nullptr;  // scene
  ParticleSystem* playerCoreEffect = nullptr;
  float t = 0;      // shrink or regrowth progress, 0..1
  float scale = 0;  // sphere scale of the current step
  Vec3 sphereScale{0.165f, 0.165f, 0.165f};
  Vec3 sphereCoverScale{0.2f, 0.2f, 0.2f};
  bool breakPlayerFlag = false;
  bool ResurrectionPlayerFlag = false;

  void OnStart() override;
  void OnUpdate() override;

  // Denser bursts at higher speed; the obstacle contact calls it before a break.
  void UpdateEmission();
  void PlayPlayerBreakEffect();
  void PlayPlayerBreakEffectReverse();
  void PlayPlayerFeedOut();  // one shrink step
  void PlayPlayerFeedIn();   // one regrowth step
  void InitT();
};

}  // namespace nt::game
