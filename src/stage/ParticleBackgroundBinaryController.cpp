/*
 * Retunes a particle system from the run speed on each frame of play, and pauses it in game state
 * 1.
 */
#include "stage/ParticleBackgroundBinaryController.h"

#include "core/GameManager.h"

namespace nt::game {

void ParticleBackgroundBinaryController::OnStart() {
  ps = GetComponent<ParticleSystem>();
  if (!ps) return;
  // These pointers are set together with ps, so OnUpdate tests ps alone.
  psMain = &ps->main;
  psEmission = &ps->emission;
  psVelocity = &ps->velocityOverLifetime;
}

void ParticleBackgroundBinaryController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !ps) return;
  if (gm->gameState == 0) {
    const float s = gm->playerSpeed;
    playerSpeed = s;
    // The modifier is 1 at speed -5 and 2 at -10.
    psVelocity->speedModifier = s / -5;
    // 17.5 s at -5, 1 s at -38; 20 s at a standstill.
    psMain->startLifetime = 0.5f * s + 20;
    // Negative speeds give a positive rate: 2.5 at -5, and 0 at a standstill.
    psEmission->rateOverTime = -0.5f * s;
  } else if (gm->gameState == 1) {
    ps->Pause();
  }
}

}  // namespace nt::game
