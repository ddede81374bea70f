#include "ui/PauseGameManager.h"

#include "core/GameManager.h"

namespace nt::game {

void PauseGameManager::OnCreate() {
  buttonPauseGame = GetComponent<Button>();
  imagePauseGame = GetComponent<Image>();
  if (buttonPauseGame) buttonPauseGame->AddListener([this] { UserInterfaceTapPauseGame(); });
}

void PauseGameManager::UserInterfaceTapPauseGame() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState == 1) return;
  if (restartFlag) return;  // a resume is pending
  if (pauseFlag) {
    pauseFlag = false;
    restartFlag = true;
  } else {
    pauseFlag = true;
  }
}

void PauseGameManager::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (pauseFlag) {
    // A run that ended between the press and this frame stays ended: parking
    // it in 3 would let the resume set it playing again.
    if (gm->gameState == 1 || gm->gameState == 2) {
      pauseFlag = false;
      atOnce = false;
    } else {
      if (!atOnce) {
        lastPlayerSpeed = gm->playerSpeed;
        atOnce = true;
      }
      gm->gameState = 3;
      if (imagePauseGame) imagePauseGame->color = pauseColor;
    }
  }
  if (restartFlag) {
    restartFlag = false;
    atOnce = false;
    gm->playerSpeed = lastPlayerSpeed;
    gm->gameState = 0;
    if (imagePauseGame) imagePauseGame->color = normalColor;
  }
}

}  // namespace nt::game
