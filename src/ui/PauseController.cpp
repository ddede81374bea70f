#include "ui/PauseController.h"

#include "core/EncryptedPrefs.h"
#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"

namespace nt::game {

void PauseController::OnCreate() {
  SetActive(buttonPauseObject, false);
  SetActive(buttonPlayObject, false);
  if (buttonPlay) buttonPlay->AddListener([this] { PlayGame(); });
  if (buttonPause) buttonPause->AddListener([this] { PauseGame(); });
  atOnce = false;
}

void PauseController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (gm->gameState != 0 && !atOnce) {
    atOnce = true;
    SetActive(buttonPauseObject, false);
  }
  // An ended run offers no pause, also when an earlier pause showed the
  // button again.
  if (gm->gameState == 1 || gm->gameState == 2) SetActive(buttonPauseObject, false);
}

void PauseController::PauseGame() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != 0) return;
  engine().time().timeScale = 0;
  AudioListener::SetVolume(0);
  gm->gameState = kPausedState;
  SetActive(grayCurtain, true);
  SetActive(buttonPlayObject, true);
  SetActive(buttonPauseObject, false);
}

void PauseController::PlayGame() {
  engine().time().timeScale = 1;
  // The player's sound switch decides, not the pause: a muted game must not
  // come back loud.
  AudioListener::SetVolume(EncryptedPrefs::LoadBool(ENCRYPTED_PLAYER_SETTING_VOLUME_KEY, true) ? 1.0f : 0.0f);
  GameManager* gm = GameManager::Instance();
  // Only our own pause resumes; a state something else set meanwhile stays.
  if (gm && gm->gameState == kPausedState) gm->gameState = 0;
  SetActive(grayCurtain, false);
  SetActive(buttonPlayObject, false);
  SetActive(buttonPauseObject, gm && gm->gameState == 0);
}

}  // namespace nt::game
