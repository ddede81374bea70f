/*
 * Scrolls the texture sideways during play and watches the score for a single colour change.
 */
#include "stage/MeshController.h"

#include "core/GameManager.h"
#include "engine/Time.h"

namespace nt::game {

void MeshController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != 0) return;
  OffsetX -= time().deltaTime * gm->playerSpeed / tiling;
  WriteOffset();
  if (OffsetX < -1 || OffsetX > 1) OffsetX = 0;
  // atOnce latches, so a score that drops and climbs back does not set the colour again.
  if (gm->addScoreTmp >= kRedScore && !atOnce) {
    if (rend) rend->material().SetColor(kRed);
    atOnce = true;
  }
}

}  // namespace nt::game
