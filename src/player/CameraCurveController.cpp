#include "player/CameraCurveController.h"

#include "core/GameManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace nt::game {

void CameraCurveController::OnStart() { cam = GetComponent<Camera>(); }

void CameraCurveController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  float x = gm->deviceAcc.x;
  if (-0.005f < x && x < 0.005f) x = 0;  // dead zone: a phone lying flat keeps the camera still
  camPos.x = x * time().deltaTime * -10;
  if (cam) cam->transform().SetLocalPosition(camPos);
}

}  // namespace nt::game
