/*
 * Keeps its own position, advances it by the run speed during play and writes it to the transform
 * every frame, so outside play the cube holds still.
 */
#include "stage/FarCubeController.h"

#include "core/GameManager.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace nt::game {

void FarCubeController::OnStart() { pos = transform().position(); }

void FarCubeController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (gm->gameState == 0) pos.z += time().deltaTime * speed * gm->playerSpeed;
  if (pos.z < -cubeAppearPosZ) {
    // Two separate draws allow four outcomes: mirrored in x, in y, in both or in neither.
    if (random().Value() < 0.5f) pos.x = -pos.x;
    if (random().Value() < 0.5f) pos.y = -pos.y;
    pos.z = cubeAppearPosZ;
  }
  transform().SetPosition(pos);
}

}  // namespace nt::game
