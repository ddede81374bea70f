/*
 * Steps the curtain's alpha by the frame's deltaTime, clamped to 0..1, and copies it to the image.
 */
#include "ui/CurtainController.h"

#include <algorithm>

#include "engine/Time.h"

namespace nt::game {

// SetCurtainAlpha changes only the number; the image follows at the next call of this method.
void CurtainController::Apply() {
  curtainColor.a = curtainAlpha;
  if (Curtain) Curtain->color = curtainColor;
}

void CurtainController::OnStart() { Apply(); }

void CurtainController::CloseCurtain() {
  curtainAlpha = std::min(curtainAlpha + time().deltaTime, 1.0f);
  Apply();
}

void CurtainController::OpenCurtain() {
  curtainAlpha = std::max(curtainAlpha - time().deltaTime, 0.0f);
  Apply();
}

}  // namespace nt::game
