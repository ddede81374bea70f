/*
 * While gameState is 0, shifts an offset against the run speed: a negative speed raises OffsetX
 * until it passes 2 and restarts at 0.
 */
#include "stage/QuadController.h"

#include "core/GameManager.h"
#include "engine/Time.h"

namespace nt::game {

void QuadController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != 0) return;
  OffsetX -= time().deltaTime * gm->playerSpeed / tiling;
  OffsetY = 0.4f;
  WriteOffset();
  if (OffsetX < -2 || OffsetX > 2) OffsetX = 0;
}

}  // namespace nt::game
