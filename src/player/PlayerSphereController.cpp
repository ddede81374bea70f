#include "player/PlayerSphereController.h"

#include "core/GameManager.h"

namespace nt::game {

void PlayerSphereController::OnStart() { t = 0; }

void PlayerSphereController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Per frame, not per second: 5 degrees a frame at the slowest speed.
  rotateFront -= gm->playerSpeed;
  // Reset, not wrapped: the visible jump is part of the look.
  if (rotateFront > 360 || rotateFront < -360) rotateFront = 0;
  rot = Vec3(rotateFront, static_cast<float>(TruncToInt(gm->deviceAcc.x * 200)), 0);
  transform().SetLocalRotation(EulerToQuat(rot));
}

void PlayerSphereController::RotateSpeedUp(float time) { t = time; }

}  // namespace nt::game
