/*
 * Redraws a live progress bar from the shown score, except while a stage pulse holds it.
 * PlayEffect fills the bar and raises effect; OnUpdate then only counts effectTime until
 * kEffectHold is reached, and drawing resumes on the frame after that.
 */
#include "stage/ProgressStatusManager_Realtime.h"

#include "core/EncryptedPrefs.h"
#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "engine/Time.h"

namespace nt::game {

void ProgressStatusManager_Realtime::AtFirst() {
  barValue = 0;
  highScore = EncryptedPrefs::LoadInt(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, 0);
}

void ProgressStatusManager_Realtime::OnUpdate() {
  if (effect) {
    effectTime += time().deltaTime;
    if (effectTime >= kEffectHold) {
      effectTime = 0;
      effect = false;
    }
    return;
  }
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (progressStatus && !progressStatus->activeSelf()) progressStatus->SetActive(true);
  const int s = gm->score;
  const int row = Row(s);
  const float fraction = ShowRow(s, row, {highScore, highScore >= kCrazyScore});
  // Row 16 has no upper bound, so 200000 points count as its full length: 400000 gives 100000 /
  // 200000 = 0.5.
  barValue = row == kTopRow ? static_cast<float>(s - RowStart(kTopRow)) / 200000.0f : fraction;
  if (bar) bar->SetValue(barValue);
}

void ProgressStatusManager_Realtime::PlayEffect() {
  effect = true;
  if (bar) bar->SetValue(1);
  for (ParticleSystem* p : ps) {
    if (p) p->Play();
  }
}

}  // namespace nt::game
