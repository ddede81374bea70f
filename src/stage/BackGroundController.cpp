/*
 * Accumulates a sideways offset from the steering and a lengthwise one from the run speed, then
 * writes both through the base class.
 */
#include "stage/BackGroundController.h"

#include "core/GameManager.h"
#include "engine/Time.h"

namespace nt::game {

void BackGroundController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != 0) return;
  // Steering is added per frame, not per second.
  OffsetX += 0.5f * gm->playerAngle;
  if (OffsetX < -2 || OffsetX > 2) OffsetX = 0;
  // playerSpeed is negative in play, so subtracting makes OffsetY grow, and the upper bound is the
  // one to check.
  OffsetY -= time().deltaTime * gm->playerSpeed / tilingY / backGroundSpeedReciprocal;
  if (OffsetY > tilingY) OffsetY = 0;
  vecSpeed = {OffsetX, OffsetY};
  WriteOffset();
}

}  // namespace nt::game
