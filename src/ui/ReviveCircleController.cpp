#include "ui/ReviveCircleController.h"

#include "core/GameManager.h"
#include "engine/Transform.h"

namespace nt::game {

void ReviveCircleController::OnStart() {
  circle = GetComponent<Image>();
  circleTransform = GetComponent<RectTransform>();
  rot.z = speed;
}

void ReviveCircleController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  float s = speed;
  if (gm && gm->animateReviveButton) s *= acc;
  rot.z = s;
  // Per frame, not per second: the ring turns by whole steps as drawn.
  transform().Rotate(Vec3(rot.x, rot.y, s), Space::Self);
}

}  // namespace nt::game
