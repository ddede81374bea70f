#pragma once
// The player's sphere during a run: the speed trail, the untouchable second
// after a hit, the four timed power modes (published as run-state flags) and
// the sphere's particle effects. The sphere never moves in the world; the
// camera rig does the steering.

#include <array>

#include "core/AuraEffectPlayer.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class PlayerController : public SingletonComponent<PlayerController>, public AuraEffectPlayer {
 public:
  static constexpr std::string_view kTypeName = "PlayerController";
  static constexpr int kAuraSlots = 11;

  GameObject* playerTrail = nullptr;  // scene
  // Handles into the trail's settings, taken at start.
  static inline ParticleSystem::EmissionModule* psem = nullptr;
  static inline ParticleSystem::ExternalForcesModule* psefm = nullptr;
  static inline float addPower = 0;
  static inline int defaultTrailRateOverTime = 5;
  static inline int defaultTrailMultiplier = 1;

  float nonHitTime = 0;                  // scene; exactly 1 starts the untouchable second
  GameObject* playerCollider = nullptr;  // scene
  ParticleSystem* psHit = nullptr;       // scene
  ParticleSystem* playerGodModeEffect = nullptr;
  float playerGodModeTime = 0;
  Color playerGodModeColor{1, 1, 0, 0};
  GameObject* playerAuraModeEffect = nullptr;
  float playerAuraModeTime = 0;
  Vec3 playerColliderDefaultScale{0.2f, 0.2f, 0.2f};
  Vec3 playerColliderBigScale{0.5f, 0.5f, 0.5f};
  ParticleSystem* playerHighScoreEffect = nullptr;
  float playerHighScoreTime = 0;
  ParticleSystem* playerInhalingModeEffect = nullptr;
  float playerInhalingModeTime = 0;
  std::array<ParticleSystem*, kAuraSlots> playerPS{};  // one aura per stage reached
  ParticleSystem* playerZeroVacuum = nullptr;
  ParticleSystem* playerOneVacuum = nullptr;
  ParticleSystem* playerHitPlasma = nullptr;

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroyed() override;

  // Plays aura slot i; an index without a slot plays nothing.
  void PlayPlayerAuraEffect(int i) override;
  void StopPlayerAuraEffect();
  void PlayBinaryVacuumEffect();
  void PlayPlayerHitPlasma();
  void StopPlayerHitPlasma();
  void NonPlayerCollision();
};

}  // namespace nt::game
