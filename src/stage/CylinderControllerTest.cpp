/*
 * Adds the steering angle to the sideways offset once per frame, whatever the frame time.
 */
#include "stage/CylinderControllerTest.h"

#include "core/GameManager.h"

namespace nt::game {

void CylinderControllerTest::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  OffsetX += gm->playerAngle;
  WriteOffset();
  if (OffsetX < -2 || OffsetX > 2) OffsetX = 0;
}

}  // namespace nt::game
