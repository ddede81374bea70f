/*
 * Drives one particle system from the run state: OnStart caches handles into its modules, and
 * OnUpdate plays and paces it or pauses it by gameState, then recolours it by score. The speed
 * settings follow the live speed on playing frames, while the colour checks run in every state and
 * rely on four latches.
 */
#include "stage/ParticleBinaryLineController.h"

#include "core/GameManager.h"
#include "stage/AtmosphereSpeed.h"

namespace nt::game {

void ParticleBinaryLineController::OnStart() {
  ps = GetComponent<ParticleSystem>();
  if (!ps) return;
  psMain = &ps->main;
  psEmission = &ps->emission;
  psVelocity = &ps->velocityOverLifetime;
  psColor = &ps->colorOverLifetime;
}

void ParticleBinaryLineController::BinaryLineColorChange() {
  if (psMain) psMain->startColor = {1, 0, 0, 0.65f};
}

void ParticleBinaryLineController::BinaryLineSpeedUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !ps) return;
  // k is 1 at the start speed of -5 and 7.6 at -38.
  playerSpeed = gm->playerSpeed * -0.2f;
  psVelocity->speedModifier = playerSpeed;
  psEmission->rateOverTime = 5 * playerSpeed;
  psMain->startLifetime = 8 / (AtmosphereSpeed::ForLifetime(gm->playerSpeed) * 0.2f);
}

void ParticleBinaryLineController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !ps) return;
  if (gm->gameState == 0) {
    ps->Play();
    BinaryLineSpeedUpdate();
  } else if (gm->gameState == 1) {
    ps->Pause();
  }
  const int s = gm->addScoreTmp;
  // The checks are independent and run in ascending order, so a score that jumps from 90000 to
  // 210000 in one frame sets three latches and ends on the third colour.
  if (s > 99999 && !atOnce1) {
    BinaryLineColorChange();
    atOnce1 = true;
  }
  if (s > 149999 && !atOnce2) {
    psMain->startColor = {0, 1, 1, 0.65f};
    atOnce2 = true;
  }
  if (s > 199999 && !atOnce3) {
    psMain->startColor = {1, 0, 1, 0.65f};
    atOnce3 = true;
  }
  if (s >= 300000 && !atOnce4) {
    psMain->startColor = {1, 1, 1, 0.65f};
    atOnce4 = true;
  }
}

}  // namespace nt::game
