#include "title/TitleManager.h"

#include <fmt/format.h>

#include "core/PrefsKeys.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "services/GoogleServiceManager.h"
#include "services/TitleFirebaseManager.h"
#include "title/TitleBackGroundController.h"
#include "title/TitleBackGroundController2.h"
#include "ui/CurtainController.h"

namespace nt::game {

namespace {
const int kGlowColor = PropertyId("_GlowColor");
const int kGlowOuter = PropertyId("_GlowOuter");

void SetVolume(AudioSource* s, float v) {
  if (s) s->SetVolume(v);
}
}  // namespace

int TitleManager::NextAddScore(int current) {
  switch (current) {
    case 100: return 500;
    case 500: return 1000;
    case 1000: return 5000;
    case 5000: return 10000;
    default: return 100;
  }
}

void TitleManager::OnStart() {
  engine().time().targetFrameRate = 60;
  if (buttonStart) buttonStart->AddListener([this] { InGameScene(); });
  if (buttonAddScore) buttonAddScore->AddListener([this] { AddScore(); });

  // Every visit of the title starts the next runs at 100 points per gem.
  PrefsStore& prefs = PrefsStore::Active();
  prefs.SetInt(PLAYER_ADD_SCORE_KEY, 100);
  prefs.Save();

  // Drawn red, green, blue in that order; the second background copies each.
  // The backgrounds' own start steps come after this one (scene order) and
  // apply the colour to their materials.
  auto* bg = TitleBackGroundController::Instance();
  auto* bg2 = TitleBackGroundController2::Instance();
  if (bg) {
    bg->matSecondaryColor.r = static_cast<float>(random().Range(0, 2));
    if (bg2) bg2->matSecondaryColor.r = bg->matSecondaryColor.r;
    bg->matSecondaryColor.g = static_cast<float>(random().Range(0, 2));
    if (bg2) bg2->matSecondaryColor.g = bg->matSecondaryColor.g;
    bg->matSecondaryColor.b = static_cast<float>(random().Range(0, 2));
    if (bg2) bg2->matSecondaryColor.b = bg->matSecondaryColor.b;
  }

  SignIn();
}

void TitleManager::InGameScene() {
  pushedPowerButton = true;
  if (buttonStart) buttonStart->interactable = false;
  log().Info("buttonStart clicked");
  if (SETap) SETap->Play();
  SendStartGame();
}

void TitleManager::AddScore() {
  addScoreNum = NextAddScore(addScoreNum);
  if (addScoreText) addScoreText->SetText(fmt::format("ADD SCORE\n{}", addScoreNum));
  PrefsStore& prefs = PrefsStore::Active();
  prefs.SetInt(PLAYER_ADD_SCORE_KEY, addScoreNum);
  prefs.Save();
  if (SETap) SETap->Play();
}

void TitleManager::SetPowerButtonColors(const Color& body, const Color& rim, const Color& shadow) {
  if (powerButtonMaterial) powerButtonMaterial->SetColor(body);
  if (powerButtonRimMaterial) powerButtonRimMaterial->SetColor(rim);
  if (powerButtonShadowMaterial) powerButtonShadowMaterial->SetColor(shadow);
}

void TitleManager::OnUpdate() {
  const float dt = time().deltaTime;
  auto* bg = TitleBackGroundController::Instance();
  auto* bg2 = TitleBackGroundController2::Instance();

  // 1. The power button lights; the backgrounds follow once its delay is over.
  if (pushedPowerButton) {
    SetPowerButtonColors(powerButtonColorAfter, powerButtonRimColorAfter, powerButtonShadowColorAfter);
    powerButtonVal += dt;
    if (powerButtonVal >= 0) {
      pushedPowerButton = false;
      lightUpBackGround = true;
    }
  }

  // 2. Once: the backgrounds start lighting with a random transition.
  if (lightUpBackGround && bg && !bg->changeColor) {
    bg->changeColor = true;
    if (bg2) bg2->changeColor = true;
    bg->dissolvePattern = random().Range(0, 6);
    if (bg2) bg2->dissolvePattern = bg->dissolvePattern;
  }

  const bool lit = bg && bg->t >= 1;
  // 3. The logo lights for good when the backgrounds are done.
  if (lit) {
    titleLogoVal += dt;
    if (titleLogoVal >= 0) {
      if (titleLogoMaterial) {
        titleLogoMaterial->SetColor(kGlowColor, titleLogoGlowColorAfter);
        titleLogoMaterial->SetFloat(kGlowOuter, titleLogoGlowOuterAfter);
      }
      SetVolume(SENoise, 0.5f);
    }
  }

  // 4. A second of steady logo, then the fade.
  if (titleLogoVal >= 1) curtainCloseFlag = true;

  // 5. Until then the logo flickers: a 5 % chance a frame of a short flash
  // with the electric noise.
  if (!lit) {
    const float r = random().Value();
    if (!flushTitleLogo) {
      if (r <= 0.95f) {
        if (titleLogoMaterial) titleLogoMaterial->SetColor(kGlowColor, titleLogoGlowColor);
        SetVolume(SENoise, 0);
      } else {
        flushTitleLogo = true;
        if (titleLogoMaterial) {
          titleLogoMaterial->SetColor(kGlowColor, flushTitleLogoGlowColor);
          titleLogoMaterial->SetFloat(kGlowOuter, titleLogoGlowOuter);
        }
      }
    } else {
      flushTitleLogoTime -= dt;
      if (flushTitleLogoTime <= 0) {
        flushTitleLogoTime = 0.075f;
        flushTitleLogo = false;
      }
      SetVolume(SENoise, 0.5f);
    }
  }

  // 6. and 7. The fade to black, then the run. A curtain that is already
  // closed loads the run at once, so the title starts with an open one.
  CurtainController* curtain = CurtainController::Instance();
  if (!curtain) return;
  if (curtainCloseFlag) curtain->CloseCurtain();
  if (curtain->curtainAlpha >= 1) engine().LoadScene(IN_GAME);
}

// The power button's materials are shared assets that keep changed colours
// across scene loads: the next visit of the title starts unlit.
void TitleManager::OnDestroyed() {
  SetPowerButtonColors(powerButtonColor, powerButtonRimColor, powerButtonShadowColor);
}

// --- outside services -------------------------------------------------------
// The single call points the games service and the analytics service take.

// The title does not wait for the sign-in's answer.
void TitleManager::SignIn() { GoogleServiceManager::Auth(); }

void TitleManager::SendStartGame() {
  if (TitleFirebaseManager* analytics = TitleFirebaseManager::Instance()) analytics->SendFirebase_StartGame();
}

}  // namespace nt::game
