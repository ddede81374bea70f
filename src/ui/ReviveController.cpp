/*
 * Runs the revive offer as a sequence of steps inside OnUpdate, held together by t,
 * reviveAnimationVal, waitRevive and a few flags. The countdown shows the buttons until time runs
 * out, ReviveSkip ends it, or ReviveBefore starts the charge. When the charge has filled and been
 * held, Revive raises a flag on RewardedAdsController, and the last step of the same OnUpdate
 * takes it down and calls ReviveInit, which sets the run going again. A timeout or a skip goes to
 * CanvasManager's AtSecond instead.
 */
#include "ui/ReviveController.h"

#include <algorithm>

#include "core/EncryptedPrefs.h"
#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "engine/Time.h"
#include "player/PlayerBreakController.h"
#include "player/PlayerController.h"
#include "services/IngameFirebaseManager.h"
#include "spawn/AudioManager.h"
#include "stage/ProgressStatusManager.h"
#include "ui/CanvasManager.h"
#include "ui/RewardedAdsController.h"

namespace nt::game {

void ReviveController::ShowButtons(bool shown) {
  if (buttonReviveObject) buttonReviveObject->SetActive(shown);
  if (buttonReviveSkipObject) buttonReviveSkipObject->SetActive(shown);
}

void ReviveController::PaintBars(float fill, const Color& c) {
  for (Image* bar : {buttonReviveBar, buttonReviveBar2}) {
    if (!bar) continue;
    bar->fillAmount = fill;
    bar->color = c;
  }
}

void ReviveController::OnStart() {
  if (buttonRevive) buttonRevive->AddListener([this] { ReviveBefore(); });
  if (buttonReviveSkip) buttonReviveSkip->AddListener([this] { ReviveSkip(); });
  // Hidden until the countdown in OnUpdate finds an ended run that may still be revived.
  ShowButtons(false);
}

void ReviveController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const float dt = time().deltaTime;

  // 1. The offer's countdown.
  if (gm->gameState == 1 && !gm->reviveFlag && t < kOfferSeconds && !reviveAnimation && reviveAnimationVal <= 0.1f &&
      !reviveSkip) {
    ShowButtons(true);
    t += dt;
    // 0.125 is 1 / kOfferSeconds, so the two must change together: at t = 2 the bar is 0.75 full,
    // at t = 8 empty.
    const float fill = 1 - t * 0.125f;
    // Reached once per offer: from the next frame on, t < kOfferSeconds fails and the whole
    // countdown is passed over.
    if (t >= kOfferSeconds) {
      ShowButtons(false);
      if (CanvasManager* canvas = CanvasManager::Instance()) canvas->AtSecond();
    }
    // Orange for 4 seconds, then towards red by 8.
    colorBar.g = Lerp(0.75f, 0.0f, t * 0.25f - 1);
    PaintBars(fill, colorBar);
  }

  // 2. The charge and its hold.
  if (reviveAnimation) {
    reviveAnimationVal += dt * kChargeRate;
    // Only the fill is written here; ReviveBefore has already set the charge colour, and the
    // countdown no longer repaints the bars once reviveAnimation is set.
    for (Image* bar : {buttonReviveBar, buttonReviveBar2}) {
      if (bar) bar->fillAmount = reviveAnimationVal;
    }
    if (SECharge) SECharge->SetPitch(2 * reviveAnimationVal);
    if (reviveAnimationVal >= 1) {
      // waitRevive is still 0 in the first full frame and grows right after, which keeps the sound
      // from playing again during the hold.
      if (waitRevive <= 0) {
        if (SECharged) SECharged->PlayOneShot(1.0f);
        gm->animateReviveButton = false;
      }
      waitRevive += dt;
    }
    if (waitRevive >= kHoldSeconds) {
      waitRevive = 0;
      // reviveAnimationVal is left above 0 on purpose of the guards: chargeStarted() stays true,
      // so later presses of either button are still refused.
      reviveAnimation = false;
      Revive();
    }
  }

  // 3. The grant, in the frame the hold ends.
  RewardedAdsController* rewarded = RewardedAdsController::Instance();
  if (rewarded && rewarded->revive) {
    // The volume is raised only if the saved sound setting is on, so a muted game stays muted; a
    // setting never saved counts as on.
    if (EncryptedPrefs::LoadBool(ENCRYPTED_PLAYER_SETTING_VOLUME_KEY, true)) AudioListener::SetVolume(1);
    // Taken down before the reset, so one grant continues the run once.
    rewarded->revive = false;
    ReviveInit();
  }
}

void ReviveController::ReviveBefore() {
  if (chargeStarted()) return;  // decided already: a second press must not restart the charge
  RewardedAdsController* rewarded = RewardedAdsController::Instance();
  if (!rewarded || !rewarded->CheckRewardedAds()) return;  // the dialog shows; the countdown goes on
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySETap();
  if (SECharge) {
    SECharge->SetPitch(0);
    SECharge->PlayOneShot(1.0f);
  }
  // The ring and the line on the button read this flag; OnUpdate clears it when the bar is full,
  // before the hold is over.
  if (GameManager* gm = GameManager::Instance()) gm->animateReviveButton = true;
  reviveAnimation = true;
  for (Image* bar : {buttonReviveBar, buttonReviveBar2}) {
    if (bar) bar->color = colorBar_revived;
  }
  // The skip no longer applies; out of the pointer's and the focus's way.
  if (buttonReviveSkip) buttonReviveSkip->interactable = false;
}

void ReviveController::ReviveSkip() {
  if (chargeStarted()) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySETap();
  // Without this flag the countdown would show the buttons again in the next frame, as t is still
  // below kOfferSeconds.
  reviveSkip = true;
  ShowButtons(false);
  if (CanvasManager* canvas = CanvasManager::Instance()) canvas->AtSecond();
}

void ReviveController::Revive() {
  if (RewardedAdsController* rewarded = RewardedAdsController::Instance()) rewarded->revive = true;
}

void ReviveController::ReviveInit() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Keeps the countdown from opening again when the continued run ends, which limits the run to
  // one revive.
  gm->reviveFlag = true;
  gm->gameState = 0;
  if (CanvasManager* canvas = CanvasManager::Instance()) canvas->AtFirst();
  // The results panel goes with the rest of the results, and the revived
  // run's end fills it from the final score rather than showing the first end's.
  if (ProgressStatusManager* panel = ProgressStatusManager::Instance()) panel->AtFirst();
  gm->playerSpeed = gm->lastPlayerSpeed;
  gm->deleteObject = true;
  gm->deleteBonus = true;
  gm->accSpeed = true;
  ShowButtons(false);
  gm->appearFlagBonus = false;
  gm->appearBonusGemsNum = 0;
  if (PlayerBreakController* breaker = PlayerBreakController::Instance()) {
    breaker->t = 0;
    breaker->breakPlayerFlag = false;
    breaker->ResurrectionPlayerFlag = true;
    breaker->PlayPlayerBreakEffectReverse();
  }
  gm->SetAuraEffect();
  if (PlayerController* player = PlayerController::Instance()) {
    // Plays one effect for each index below colorState: at 3 these are 0, 1 and 2, at 0 none.
    for (int i = 0; i < gm->colorState; ++i) player->PlayPlayerAuraEffect(i);
  }
  if (auto* firebase = IngameFirebaseManager::Instance()) firebase->SendFirebase_ReviveGame();
}

}  // namespace nt::game
