/*
 * Converts x acceleration into a z step about the stage's own axis; steps under 0.01 degrees,
 * about 0.0067 g, become zero.
 */
#include "title/TitleStageController.h"

#include "engine/Input.h"
#include "engine/Transform.h"

namespace nt::game {

void TitleStageController::OnUpdate() {
  rot.z = input().acceleration().x * -1.5f;
  if (rot.z > -0.01f && rot.z < 0.01f) rot.z = 0;
  if (stageUI) stageUI->transform().Rotate(rot, Space::Self);
}

}  // namespace nt::game
