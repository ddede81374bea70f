#include "player/PlayerController.h"

#include "core/GameManager.h"
#include "engine/Time.h"

namespace nt::game {

namespace {
// Sixty steps of a float 1/60 leave about 3e-7 of a second: a remainder that
// small counts as elapsed, so the untouchable second lasts 60 frames, not 61.
constexpr float kTimerSlack = 1e-5f;

void PlayPs(ParticleSystem* ps) {
  if (ps) ps->Play();
}
void StopPs(ParticleSystem* ps) {
  if (ps) ps->Stop();
}
}  // namespace

void PlayerController::OnStart() {
  ParticleSystem* trail = playerTrail ? playerTrail->GetComponent<ParticleSystem>() : nullptr;
  psem = trail ? &trail->emission : nullptr;
  psefm = trail ? &trail->externalForces : nullptr;
  if (psem) psem->rateOverTime = static_cast<float>(defaultTrailRateOverTime);
  if (psefm) psefm->multiplier = static_cast<float>(defaultTrailMultiplier);
  for (ParticleSystem* ps : playerPS) StopPs(ps);
}

void PlayerController::OnDestroyed() {
  // The handles point into this scene's trail; never let a later scene see them.
  psem = nullptr;
  psefm = nullptr;
}

void PlayerController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const float t = time().deltaTime;

  // Trail follows the speed above the slowest.
  addPower = -5 - gm->playerSpeed;
  if (psem) psem->rateOverTime = (static_cast<float>(defaultTrailRateOverTime) + addPower) * 2;
  if (psefm) psefm->multiplier = static_cast<float>(defaultTrailMultiplier) + addPower;

  // Untouchable second after a hit.
  if (nonHitTime == 1) {
    nonHitTime = 1 - t;
    if (playerCollider) playerCollider->SetActive(false);
    PlayPs(psHit);
  } else if (nonHitTime > kTimerSlack) {
    nonHitTime -= t;
  } else {
    nonHitTime = 0;
    if (playerCollider) playerCollider->SetActive(true);
    StopPs(psHit);
  }

  // God mode.
  if (playerGodModeTime > 0) {
    gm->playerGodMode = true;
    if (playerGodModeTime >= 9.999f) PlayPs(playerGodModeEffect);
    playerGodModeTime -= t;
    if (playerGodModeTime <= 0) {
      gm->playerGodMode = false;
      StopPs(playerGodModeEffect);
    }
  }

  // Aura mode widens the contact area.
  if (playerAuraModeTime > 0) {
    gm->playerAuraMode = true;
    if (playerAuraModeTime >= 9.999f && playerAuraModeEffect) playerAuraModeEffect->SetActive(true);
    if (playerCollider) playerCollider->transform().SetLocalScale(playerColliderBigScale);
    playerAuraModeTime -= t;
    if (playerAuraModeTime <= 0) {
      gm->playerAuraMode = false;
      if (playerCollider) playerCollider->transform().SetLocalScale(playerColliderDefaultScale);
      if (playerAuraModeEffect) playerAuraModeEffect->SetActive(false);
    }
  }

  // High-score mode: gems count double.
  if (playerHighScoreTime > 0) {
    gm->playerHighScoreMode = true;
    if (playerHighScoreTime >= 9.999f) PlayPs(playerHighScoreEffect);
    playerHighScoreTime -= t;
    if (playerHighScoreTime <= 0) {
      gm->playerHighScoreMode = false;
      StopPs(playerHighScoreEffect);
    }
  }

  // Inhaling mode.
  if (playerInhalingModeTime > 0) {
    if (!gm->playerInhalingMode) PlayPs(playerInhalingModeEffect);
    gm->playerInhalingMode = true;
    playerInhalingModeTime -= t;
    if (playerInhalingModeTime <= 0) {
      gm->playerInhalingMode = false;
      StopPs(playerInhalingModeEffect);
    }
  }

  // God-mode glow follows the speed, in or out of the mode.
  playerGodModeColor.a = gm->playerSpeed / -35 * 0.25f;
  if (playerGodModeEffect) playerGodModeEffect->main.startColor = playerGodModeColor;
}

void PlayerController::PlayPlayerAuraEffect(int i) {
  if (i < 0 || i >= kAuraSlots) return;
  PlayPs(playerPS[static_cast<size_t>(i)]);
}

void PlayerController::StopPlayerAuraEffect() {
  for (ParticleSystem* ps : playerPS) StopPs(ps);
}

void PlayerController::PlayBinaryVacuumEffect() {
  PlayPs(playerZeroVacuum);
  PlayPs(playerOneVacuum);
}

void PlayerController::PlayPlayerHitPlasma() { PlayPs(playerHitPlasma); }
void PlayerController::StopPlayerHitPlasma() { StopPs(playerHitPlasma); }
void PlayerController::NonPlayerCollision() { nonHitTime = 1; }

}  // namespace nt::game
