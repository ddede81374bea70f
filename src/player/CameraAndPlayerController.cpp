#include "player/CameraAndPlayerController.h"

#include "core/GameManager.h"
#include "engine/Transform.h"

namespace nt::game {

void CameraAndPlayerController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // playerAngle already holds the frame time.
  transform().RotateAround(Vec3(0, 0, 0), axisZ, gm->playerAngle * -180);
}

}  // namespace nt::game
