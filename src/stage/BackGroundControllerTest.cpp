/*
 * Advances the lengthwise offset from the run speed during play and leaves OffsetX as it is.
 */
#include "stage/BackGroundControllerTest.h"

#include "core/GameManager.h"
#include "engine/Time.h"

namespace nt::game {

void BackGroundControllerTest::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != 0) return;
  // At speed -5 with the default settings this adds 5 per second, passing 1 after about 0.2 s.
  OffsetY -= time().deltaTime * gm->playerSpeed / tilingY / backGroundSpeedReciprocal;
  if (OffsetY > tilingY) OffsetY = 0;
  vecSpeed = {OffsetX, OffsetY};
  WriteOffset();
}

}  // namespace nt::game
