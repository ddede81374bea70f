/*
 * Polls the run state every frame and turns it into three things: who gets the arrow keys, whether
 * the pause button shows, and what a pause key does. The pausing itself is left to
 * PauseController.
 */
#include "ui/RunKeysController.h"

#include "core/GameManager.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "ui/PauseController.h"

namespace nt::game {

void RunKeysController::OnStart() {
  ui_ = &scene().GetSystem<UISystem>();
  // Before the first frame's keys reach the UI.
  if (GameManager* gm = GameManager::Instance()) ui_->arrowNavigation = gm->gameState != 0;
  if (pauseController && pauseController->buttonPauseObject) pauseController->buttonPauseObject->SetActive(true);
}

void RunKeysController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (ui_) ui_->arrowNavigation = gm->gameState != 0;
  if (!pauseController) return;
  // A revived run is played again, with its pause key.
  if (GameObject* pause = pauseController->buttonPauseObject; pause && gm->gameState == 0 && !pause->activeSelf()) {
    pause->SetActive(true);
  }
  const Input& in = input();
  if (in.GetKeyDown(Key::P) || in.GetKeyDown(Key::Pause)) {
    // Only states 0 and kPausedState react, so the key can neither pause an ended run nor resume
    // one parked in another state.
    if (gm->gameState == 0) {
      pauseController->PauseGame();
    } else if (gm->gameState == PauseController::kPausedState) {
      pauseController->PlayGame();
    }
  } else if (in.focusLostThisFrame() && gm->gameState == 0) {
    pauseController->PauseGame();
  }
}

}  // namespace nt::game
