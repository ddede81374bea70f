/*
 * Scrolls the texture lengthwise, scaled by frame time.
 */
#include "stage/CylinderController2Test.h"

#include "core/GameManager.h"
#include "engine/Time.h"

namespace nt::game {

void CylinderController2Test::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != 0) return;
  // At speed -5 this adds 4 per second, so the offset passes 1 after about a quarter second.
  OffsetY -= time().deltaTime * gm->playerSpeed / 1.25f;
  WriteOffset();
  if (OffsetY < -1 || OffsetY > 1) OffsetY = 0;
}

}  // namespace nt::game
