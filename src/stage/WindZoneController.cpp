/*
 * Sets the wind's rotation outright from the steering angle each frame, so turns never add up.
 */
#include "stage/WindZoneController.h"

#include "core/GameManager.h"
#include "engine/Transform.h"

namespace nt::game {

void WindZoneController::OnStart() { wz = GetComponent<WindZone>(); }

void WindZoneController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !wz) return;
  // An angle of 0 gives 180 degrees, 0.01 gives 160.
  wz->transform().SetRotation(AngleAxis(-2000 * gm->playerAngle + 180, kAxis));
}

}  // namespace nt::game
