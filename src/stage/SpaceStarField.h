#pragma once
// A star field streaming past with the run speed: launch speed, rate and
// lifetime follow it every frame. It pauses itself in any state but playing
// and never plays again in the scene. Its system and handles are kept per
// class (Self): every object with that class drives the system of the one
// that started last.

#include "core/GameManager.h"
#include "engine/Component.h"
#include "engine/ParticleSystem.h"
#include "stage/AtmosphereSpeed.h"

namespace nt::game {

template <class Self>
class SpaceStarField : public Component {
 public:
  static inline ParticleSystem* ps = nullptr;
  static inline ParticleSystem::MainModule* psMain = nullptr;
  static inline ParticleSystem::EmissionModule* psEmission = nullptr;
  static inline ParticleSystem::ShapeModule* psShape = nullptr;
  static inline ParticleSystem::TrailModule* psTrail = nullptr;

  void OnStart() override {
    own_ = GetComponent<ParticleSystem>();
    ps = own_;
    psMain = ps ? &ps->main : nullptr;
    psEmission = ps ? &ps->emission : nullptr;
    psShape = ps ? &ps->shape : nullptr;
    psTrail = ps ? &ps->trails : nullptr;
  }

  void OnUpdate() override {
    GameManager* gm = GameManager::Instance();
    if (!gm || !ps) return;
    const float s = gm->playerSpeed;
    psMain->startSpeed = -s;
    psEmission->rateOverTime = -0.5f * s;
    // Each star covers 40 units whatever the speed.
    psMain->startLifetime = 40 / AtmosphereSpeed::ForLifetime(s);
    if (gm->gameState != 0) ps->Pause();
  }

  void OnDestroyed() override {
    // The handles point into this object's system: never let another object
    // or a later scene reach it once it is gone.
    if (ps && ps == own_) {
      ps = nullptr;
      psMain = nullptr;
      psEmission = nullptr;
      psShape = nullptr;
      psTrail = nullptr;
    }
  }

 private:
  ParticleSystem* own_ = nullptr;  // this object's system
};

}  // namespace nt::game
