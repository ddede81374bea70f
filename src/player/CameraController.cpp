#include "player/CameraController.h"

#include "core/GameManager.h"
#include "engine/Scene.h"
#include "engine/TweenSystem.h"

namespace nt::game {

void CameraController::OnStart() {
  cam = GetComponent<Camera>();
  ownsCam_ = true;
  if (cam) cam->fieldOfView = defaultFOV;
  // Readied now so the first shake (an obstacle hit) allocates nothing.
  if (shakeObject) scene().GetSystem<TweenSystem>().Prepare(shakeObject->transform());
}

void CameraController::OnDestroyed() {
  // cam is static: a later scene must never see this scene's camera.
  if (ownsCam_) cam = nullptr;
  ownsCam_ = false;
}

void CameraController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !cam) return;
  cam->fieldOfView = defaultFOV + (-5 - gm->playerSpeed) * weightFOV;
}

void CameraController::ShakeCamera(float shakeX, float shakeY, float time) {
  if (!shakeObject) return;
  scene().GetSystem<TweenSystem>().ShakePosition(shakeObject->transform(), Vec2(shakeX, shakeY), time);
}

void CameraController::ShakeCameraShortTime() { ShakeCamera(0.1f, 0.1f, 0.5f); }
void CameraController::ShakeCameraHardShortTime() { ShakeCamera(1, 1, 0.5f); }
void CameraController::ShakeCameraSetTime(float shakeTime) { ShakeCamera(0.01f, 0.01f, shakeTime); }

}  // namespace nt::game
