#include "scenes/DenseRunHold.h"

#include "core/GameManager.h"
#include "engine/Scene.h"
#include "player/PlayerController.h"
#include "stage/QuadColorController.h"

namespace nt::game {

void DenseRunHold::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (!started_) {
    started_ = true;
    gm->playerSpeed = -38;
    // Straight into stage 14: one transition, then its colours for good.
    if (auto* stage = scene().FindComponent<QuadColorController>()) stage->colorState = 13;
    if (PlayerController* player = PlayerController::Instance()) {
      for (int i = 0; i < PlayerController::kAuraSlots; ++i) player->PlayPlayerAuraEffect(i);
    }
  }
  // Every frame: stage entries and caught gems would move these.
  gm->appearFreqCnt = 1.5f;
  gm->appearFreqCntObs = 3.5f;
  gm->maxPlayerSpeed = -38;
  gm->playerGodMode = true;
  gm->addScoreTmp = gm->beforeScore = gm->score = score;
}

}  // namespace nt::game
