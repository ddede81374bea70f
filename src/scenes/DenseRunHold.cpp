#include "scenes/DenseRunHold.h"

#include "core/GameManager.h"
#include "player/PlayerController.h"

namespace nt::game {

void DenseRunHold::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (!started_) {
    started_ = true;
    gm->playerSpeed = -38;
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
