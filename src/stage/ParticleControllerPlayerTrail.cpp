/*
 * Feeds the run's steering and speed into a particle system's force and start colour, through
 * module handles cached at start.
 */
#include "stage/ParticleControllerPlayerTrail.h"

#include "core/GameManager.h"

namespace nt::game {

void ParticleControllerPlayerTrail::OnStart() {
  auto* ps = GetComponent<ParticleSystem>();
  if (!ps) return;
  psVelocity = &ps->velocityOverLifetime;
  psForce = &ps->forceOverLifetime;
  psMain = &ps->main;
  playerTrailColor = psMain->startColor;
}

void ParticleControllerPlayerTrail::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !psMain) return;
  const float s = gm->playerSpeed;
  psForce->y = 100 * gm->playerAngle;
  psForce->z = -0.5f * s;
  // Both speeds are negative in a run, so the signs cancel: -10 against a maximum of -20 gives
  // 0.25.
  playerTrailColorAlpha = s / gm->maxPlayerSpeed * 0.5f;
  playerTrailColor.a = playerTrailColorAlpha;
  psMain->startColor = playerTrailColor;
}

}  // namespace nt::game
