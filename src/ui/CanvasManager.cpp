/*
 * Polls GameManager every frame and switches the HUD from play to one of its endings. The
 * gameState keeps its value for many frames, so atOnce and atOnce2 latch the transitions and keep
 * the store writes and reports from repeating. RunOver deals with the best score and AtSecond with
 * the final screen, which OnUpdate opens by itself only for a revived run. AtFirst clears atOnce,
 * so a revived run can go through RunOver again.
 */
#include "ui/CanvasManager.h"

#include <charconv>

#include "core/EncryptedPrefs.h"
#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "services/Dialog.h"
#include "services/GoogleServiceManager.h"
#include "services/IngameFirebaseManager.h"
#include "services/ServiceSettings.h"
#include "spawn/AudioManager.h"
#include "ui/AdsController.h"
#include "ui/TextHighlightScoreCenter.h"

namespace nt::game {

namespace {
// Decimal digits of v without touching the heap.
struct Digits {
  // An int needs at most 11 characters (-2147483648), so the 16-byte buffer is always large enough
  // and ec needs no check.
  explicit Digits(int v) {
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    len = static_cast<size_t>(end - buf);
  }
  // Points into this object, so the view must not outlive it. A temporary passed straight to
  // SetText lives until that call has returned.
  std::string_view view() const { return {buf, len}; }
  char buf[16];
  size_t len = 0;
};
}  // namespace

std::string_view CanvasManager::PhaseName(Phase p) {
  switch (p) {
    case Phase::Playing: return "playing";
    case Phase::RunOver: return "runOver";
    case Phase::Results: return "results";
    case Phase::EndedByLife: return "endedByLife";
  }
  return "playing";
}

void CanvasManager::OnStart() {
  AtFirst();
  // The stored best reaches the games service at the start of every run.
  GoogleServiceManager::ReportScore(EncryptedPrefs::LoadInt(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, 0),
                                    ServiceSettings::LeaderboardId());
}

void CanvasManager::AtFirst() {
  if (ScoreCenter) {
    ScoreCenter->color = {1, 1, 1, 0.6f};
    ScoreCenter->transform().SetLocalPosition(kScoreCenterHome);
  }
  if (auto* highlight = TextHighlightScoreCenter::Instance()) highlight->highlightFlag = false;
  // Here -1 means that no best is stored: both keys then start at "0". A stored 0 is left as it
  // is.
  if (EncryptedPrefs::LoadInt(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, -1) == -1) {
    EncryptedPrefs::SaveString(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, "0");
    EncryptedPrefs::SaveString(ENCRYPTED_PLAYER_COLOR_STATE_KEY, "0");
  }
  if (highScore) highScore->SetEnabled(false);
  if (highScoreText) highScoreText->SetEnabled(false);
  // AtFirst runs again after a revive. Without this guard the listeners would be added a second
  // time and one tap would run its handler twice.
  if (!bound_) {
    bound_ = true;
    if (buttonResetHighScore) buttonResetHighScore->AddListener([this] { ResetHighScore(); });
    if (buttonShowLeaderboard) buttonShowLeaderboard->AddListener([this] { ShowLeaderboard(); });
    if (buttonGoHome) buttonGoHome->AddListener([this] { GoHome(); });
  }
  SetActive(buttonResetHighScoreObject, false);
  SetActive(buttonShowLeaderboardObject, false);
  SetActive(buttonGoHomeObject, false);
  SetActive(grayCurtain, false);
  SetActive(restartText, false);
  atOnce = false;
  phase_ = Phase::Playing;
  newBest_ = false;
}

void CanvasManager::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  scoreNum = gm->score;
  // Into the label's own storage: the per-frame update builds no string.
  if (ScoreCenter) ScoreCenter->SetText(Digits(scoreNum).view());

  if (gm->gameState == 1 && !atOnce) RunOver();
  // A revived run's end shows the final results at once, in the same frame
  // as the run-over phase.
  if (gm->gameState == 1 && gm->reviveFlag && !atOnce2) {
    atOnce2 = true;
    AtSecond();
  }
  // Shares atOnce with RunOver, so whichever of the two comes first locks out the other until
  // AtFirst clears it.
  if (gm->gameState == 2 && !atOnce) {
    if (ScoreCenter) ScoreCenter->SetEnabled(false);
    if (timeAlertPanel) timeAlertPanel->color = gameOverPanelColor;
    SetActive(buttonInGameRestart, false);
    SetActive(buttonInGameTitle, false);
    atOnce = true;
    phase_ = Phase::EndedByLife;
  }
}

void CanvasManager::RunOver() {
  // Dereferenced without a test: OnUpdate has checked the instance just before calling.
  GameManager& gm = *GameManager::Instance();
  atOnce = true;
  phase_ = Phase::RunOver;
  if (ScoreCenter) {
    ScoreCenter->color = {1, 1, 1, 1};
    ScoreCenter->transform().SetLocalPosition(kScoreCenterHome);
  }
  SetActive(grayCurtain, true);
  AdsController* ads = AdsController::Instance();
  // CheckAds shows its own dialog when it fails; without an AdsController the block is skipped
  // with no dialog.
  if (ads && ads->CheckAds()) {
    // The label shows the best stored before this run, also when it is beaten.
    const int best = EncryptedPrefs::LoadInt(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, 0);
    if (highScore) {
      highScore->SetEnabled(true);
      highScore->SetText(Digits(best).view());
    }
    // The comparison is strict: with a best of 1200, a run of 1200 stores nothing and one of 1300
    // replaces it. It uses addScoreTmp, not the score that OnUpdate puts in the centre label.
    if (best < gm.addScoreTmp && gm.addScoreBreak == kStandardScoreBreak) {
      EncryptedPrefs::SaveString(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, std::string(Digits(gm.addScoreTmp).view()));
      EncryptedPrefs::SaveString(ENCRYPTED_PLAYER_COLOR_STATE_KEY, std::string(Digits(gm.colorState).view()));
      // Comes after both writes, so the score and the colour state that belongs to it are saved
      // together.
      PrefsStore::Active().Save();
      newBest_ = true;
      if (auto* highlight = TextHighlightScoreCenter::Instance()) highlight->highlightFlag = true;
      if (ScoreCenter) ScoreCenter->color = highScoreCenterColor;
      if (auto* firebase = IngameFirebaseManager::Instance()) {
        if (gm.reviveFlag) {
          firebase->SendFirebase_HighScoreRevived(gm.colorState, gm.addScoreTmp);
        } else {
          firebase->SendFirebase_HighScore(gm.colorState, gm.addScoreTmp);
        }
      }
      GoogleServiceManager::ReportScore(gm.addScoreTmp, ServiceSettings::LeaderboardId());
    }
    if (highScoreText) highScoreText->SetEnabled(true);
  }
  SetActive(buttonResetHighScoreObject, false);
}

void CanvasManager::AtSecond() {
  if (ScoreCenter) {
    ScoreCenter->color = {1, 1, 1, 1};
    ScoreCenter->transform().SetLocalPosition(kScoreCenterHome);
  }
  SetActive(grayCurtain, true);
  SetActive(buttonShowLeaderboardObject, true);
  SetActive(buttonGoHomeObject, true);
  SetActive(restartText, true);
  // Set here as well because the method is public: after a direct call, OnUpdate must not open the
  // results and send the event again.
  atOnce2 = true;
  phase_ = Phase::Results;
  GameManager* gm = GameManager::Instance();
  log().Info("宝石破壊数：{}", gm ? gm->breakGemCnt : 0);
  IngameFirebaseManager* firebase = IngameFirebaseManager::Instance();
  // Without a GameManager the run counts as not revived, and the plain result event is sent.
  if (gm && gm->reviveFlag) {
    log().Info("リバイブ後のリザルト画面なう");
    if (firebase) firebase->SendFirebase_ResultRevived();
  } else {
    log().Info("リザルト画面なう");
    if (firebase) firebase->SendFirebase_Result();
  }
}

// Resets the stored values and hides its own button; the text already in the highScore label
// stays.
void CanvasManager::ResetHighScore() {
  EncryptedPrefs::SaveString(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, "0");
  EncryptedPrefs::SaveString(ENCRYPTED_PLAYER_COLOR_STATE_KEY, "0");
  PrefsStore::Active().Save();
  SetActive(buttonResetHighScoreObject, false);
}

void CanvasManager::ShowLeaderboard() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySETap();
  animationButtonShowLeaderboard = true;
  if (!EncryptedPrefs::LoadBool(GAME_CENTER_AUTH_KEY, false)) {
    if (Dialog* dialog = Dialog::Instance()) dialog->ShowDialogGooglePlayGamesSignIn();
  }
  GoogleServiceManager::ShowLeaderboard();
}

// Changes no scene itself: it raises the flag that GoHomeAnimater reads to start its fast spin and
// clears half a second later.
void CanvasManager::GoHome() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySETap();
  animationButtonGoHome = true;
}

}  // namespace nt::game
