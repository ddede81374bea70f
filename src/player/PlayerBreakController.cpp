/*
 * Plays the burst effects and scales the sphere and its cover a step per frame. Callers reset t
 * with InitT and raise one of the flags; OnUpdate then steps until t reaches 1. Both directions
 * share t, and the flags are not cleared here, so callers must lower the old one before starting
 * the other.
 */
#include "player/PlayerBreakController.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/Time.h"

namespace nt::game {

namespace {
constexpr float kSphereSize = 0.165f;
constexpr float kCoverSize = 0.2f;
constexpr float kFeedOutRate = 2;     // half a second to nothing
constexpr float kFeedInRate = 0.66f;  // about 1.52 s back to full size

void PlayAll(const std::array<ParticleSystem*, PlayerBreakController::kBurstSlots>& systems) {
  for (ParticleSystem* ps : systems) {
    if (ps) ps->Play();
  }
}
}  // namespace

void PlayerBreakController::OnStart() {
  for (int i = 0; i < kRatedSlots; ++i) {
    const auto k = static_cast<size_t>(i);
    // Points into the particle system itself, so it is valid only while that system lives. Empty
    // slots stay null and are skipped later.
    psem[k] = ps[k] ? &ps[k]->emission : nullptr;
    psReem[k] = psRe[k] ? &psRe[k]->emission : nullptr;
  }
}

void PlayerBreakController::OnUpdate() {
  if (breakPlayerFlag && t < 1) PlayPlayerFeedOut();
  if (ResurrectionPlayerFlag && t < 1) PlayPlayerFeedIn();
}

void PlayerBreakController::UpdateEmission() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Forward speed is negative, so going faster raises the rate: -20 gives 60, hence 120 for the
  // break burst and 60 for the reverse one.
  const float c = gm->playerSpeed * -2 + 20;
  for (int i = 0; i < kRatedSlots; ++i) {
    const auto k = static_cast<size_t>(i);
    if (psem[k]) psem[k]->rateOverTime = c * 2;
    if (psReem[k]) psReem[k]->rateOverTime = c;
  }
}

void PlayerBreakController::PlayPlayerBreakEffect() { PlayAll(ps); }
void PlayerBreakController::PlayPlayerBreakEffectReverse() { PlayAll(psRe); }

void PlayerBreakController::PlayPlayerFeedOut() {
  if (playerCoreEffect) playerCoreEffect->Stop();
  // At 60 frames a second each step adds 1/30, so 30 steps finish the shrink. The cap keeps a long
  // frame from overshooting.
  t = std::min(t + kFeedOutRate * time().deltaTime, 1.0f);
  scale = Lerp(kSphereSize, 0, t);
  sphereScale = Vec3(scale);
  if (playerSphere) playerSphere->transform().SetLocalScale(sphereScale);
  sphereCoverScale = Vec3(Lerp(kCoverSize, 0, t));
  if (playerSphereCover) playerSphereCover->transform().SetLocalScale(sphereCoverScale);
}

void PlayerBreakController::PlayPlayerFeedIn() {
  if (playerCoreEffect) playerCoreEffect->Stop();
  t = std::min(t + kFeedInRate * time().deltaTime, 1.0f);
  scale = Lerp(0, kSphereSize, t);
  sphereScale = Vec3(scale);
  if (playerSphere) playerSphere->transform().SetLocalScale(sphereScale);
  sphereCoverScale = Vec3(Lerp(0, kCoverSize, t));
  if (playerSphereCover) playerSphereCover->transform().SetLocalScale(sphereCoverScale);
}

void PlayerBreakController::InitT() { t = 0; }

}  // namespace nt::game
