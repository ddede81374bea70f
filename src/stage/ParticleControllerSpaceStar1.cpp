#include "stage/ParticleControllerSpaceStar1.h"

#include "core/GameManager.h"
#include "stage/AtmosphereSpeed.h"

namespace nt::game {

void ParticleControllerSpaceStar1::OnStart() {
  own_ = GetComponent<ParticleSystem>();
  ps = own_;
  psMain = ps ? &ps->main : nullptr;
  psEmission = ps ? &ps->emission : nullptr;
  psShape = ps ? &ps->shape : nullptr;
  psTrail = ps ? &ps->trails : nullptr;
}

void ParticleControllerSpaceStar1::OnDestroyed() {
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

void ParticleControllerSpaceStar1::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !ps) return;
  const float s = gm->playerSpeed;
  psMain->startSpeed = -s;
  psEmission->rateOverTime = -0.5f * s;
  // Each star covers 40 units whatever the speed.
  psMain->startLifetime = 40 / AtmosphereSpeed::ForLifetime(s);
  if (gm->gameState != 0) ps->Pause();
}

}  // namespace nt::game
