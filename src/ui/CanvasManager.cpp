#include "ui/CanvasManager.h"

#include <charconv>

#include "core/EncryptedPrefs.h"
#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "engine/PrefsStore.h"
#include "spawn/AudioManager.h"
#include "ui/TextHighlightScoreCenter.h"

namespace nt::game {

void CanvasManager::OnStart() { AtFirst(); }

void CanvasManager::AtFirst() {
  if (ScoreCenter) {
    ScoreCenter->color = {1, 1, 1, 0.6f};
    ScoreCenter->transform().SetLocalPosition(kScoreCenterHome);
  }
  if (auto* highlight = TextHighlightScoreCenter::Instance()) highlight->highlightFlag = false;
  if (EncryptedPrefs::LoadInt(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, -1) == -1) {
    EncryptedPrefs::SaveString(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, "0");
    EncryptedPrefs::SaveString(ENCRYPTED_PLAYER_COLOR_STATE_KEY, "0");
  }
  if (highScore) highScore->SetEnabled(false);
  if (highScoreText) highScoreText->SetEnabled(false);
  if (!bound_) {
    bound_ = true;
    if (buttonResetHighScore) buttonResetHighScore->AddListener([this] { ResetHighScore(); });
    if (buttonGoHome) buttonGoHome->AddListener([this] { GoHome(); });
  }
  SetActive(buttonResetHighScoreObject, false);
  SetActive(buttonShowLeaderboardObject, false);
  SetActive(buttonGoHomeObject, false);
  SetActive(grayCurtain, false);
  SetActive(restartText, false);
  atOnce = false;
}

void CanvasManager::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  scoreNum = gm->score;
  if (ScoreCenter) {
    // Digits into a stack buffer: the label updates every frame without
    // building a string on the heap.
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, scoreNum);
    ScoreCenter->SetText(std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  if (gm->gameState == 2 && !atOnce) {
    if (ScoreCenter) ScoreCenter->SetEnabled(false);
    if (timeAlertPanel) timeAlertPanel->color = gameOverPanelColor;
    SetActive(buttonInGameRestart, false);
    SetActive(buttonInGameTitle, false);
    atOnce = true;
  }
}

void CanvasManager::ResetHighScore() {
  EncryptedPrefs::SaveString(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, "0");
  EncryptedPrefs::SaveString(ENCRYPTED_PLAYER_COLOR_STATE_KEY, "0");
  PrefsStore::Active().Save();
  SetActive(buttonResetHighScoreObject, false);
}

void CanvasManager::GoHome() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySETap();
  animationButtonGoHome = true;
}

}  // namespace nt::game
