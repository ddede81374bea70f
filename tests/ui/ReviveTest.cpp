// The revive: the 8-second offer with its countdown bar, the charge and the
// hold, the connection test, the reset of the run and the skip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/AudioSource.h"
#include "player/PlayerBreakController.h"
#include "player/PlayerController.h"
#include "ui/RewardedAdsController.h"
#include "ui/RunEndFixture.h"

namespace nt::test {
namespace {

class ReviveTest : public RunEndFixture {
 protected:
  int Plays(const char* label) {
    const auto& r = audio().records();
    return static_cast<int>(std::count_if(r.begin(), r.end(), [&](const auto& x) { return x.label == label; }));
  }
  bool Shown() { return revive->buttonReviveObject->activeInHierarchy() && revive->buttonReviveSkipObject->activeInHierarchy(); }
};

// Frame times of a quarter second land the offer's clock on exact values.
TEST_F(ReviveTest, TheCountdownDrainsInEightSecondsOrangeThenRed) {
  StartRun();
  EXPECT_FALSE(Shown());  // hidden until a run ends
  EndRun(1100);
  struct Case {
    float t;      // seconds into the offer
    float fill;   // 1 - t / 8
    float green;  // 0.75 for 4 seconds, then down to 0 at 8
  };
  const Case cases[] = {{0.25f, 0.96875f, 0.75f}, {1, 0.875f, 0.75f},  {4, 0.5f, 0.75f},
                        {5, 0.375f, 0.5625f},     {6, 0.25f, 0.375f},  {7.75f, 0.03125f, 0.046875f}};
  float at = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    while (at < c.t) {
      Step(1, 0.25f);
      at += 0.25f;
    }
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(revive->t, c.t);
    for (Image* bar : {revive->buttonReviveBar, revive->buttonReviveBar2}) {
      EXPECT_FLOAT_EQ(bar->fillAmount, c.fill);
      EXPECT_FLOAT_EQ(bar->color.g, c.green);
      EXPECT_EQ(bar->color.r, 1);
      EXPECT_EQ(bar->color.b, 0);
      EXPECT_EQ(bar->color.a, 0.75f);
      if (c.t == 4) {
        EXPECT_EQ(bar->color, Color(1, 0.75f, 0, 0.75f));  // still the first orange
      }
    }
  }
  EXPECT_EQ(canvas->phase(), game::CanvasManager::Phase::RunOver);
  Step(1, 0.25f);  // 8 seconds: the offer is over
  EXPECT_FALSE(Shown());
  EXPECT_EQ(revive->buttonReviveBar->fillAmount, 0);
  EXPECT_EQ(revive->buttonReviveBar->color, Color(1, 0, 0, 0.75f));
  EXPECT_EQ(canvas->phase(), game::CanvasManager::Phase::Results);
  EXPECT_EQ(Events().back(), "result");
  Step(4, 0.25f);
  EXPECT_EQ(revive->t, 8);
  EXPECT_FALSE(Shown());
}

TEST_F(ReviveTest, TheChargeFillsInOneAndAThirdSecondsAndHoldsOneMore) {
  StartRun();
  EndRun(1100);
  Step(30);
  const float offerT = revive->t;
  audio().ClearRecords();
  ASSERT_TRUE(Press("buttonRevive"));
  EXPECT_TRUE(revive->reviveAnimation);
  EXPECT_TRUE(gm().animateReviveButton);
  EXPECT_EQ(revive->SECharge->pitch(), 0);
  EXPECT_EQ(Plays("SECharge"), 1);
  EXPECT_EQ(Plays("SETap"), 1);
  for (Image* bar : {revive->buttonReviveBar, revive->buttonReviveBar2}) EXPECT_EQ(bar->color, revive->colorBar_revived);

  int charge = 0;
  while (revive->reviveAnimationVal < 1 && charge < 200) {
    Step();
    ++charge;
    for (Image* bar : {revive->buttonReviveBar, revive->buttonReviveBar2}) {
      EXPECT_EQ(bar->fillAmount, revive->reviveAnimationVal);  // the bar empties at the press and refills
    }
    EXPECT_EQ(revive->SECharge->pitch(), 2 * revive->reviveAnimationVal);
    EXPECT_EQ(Plays("SECharged"), revive->reviveAnimationVal >= 1 ? 1 : 0);
    EXPECT_EQ(gm().animateReviveButton, revive->reviveAnimationVal < 1);
  }
  EXPECT_NEAR(charge, 80, 1);  // 1 / 0.75 s at 60 frames a second
  EXPECT_EQ(revive->t, offerT);  // the countdown stopped at the press
  EXPECT_TRUE(Shown());

  int hold = 0;
  while (gm().gameState != 0 && hold < 200) {
    Step();
    ++hold;
  }
  EXPECT_NEAR(hold, 60, 1);  // one second held, then the run goes on in the same frame
  EXPECT_EQ(Plays("SECharged"), 1);
  EXPECT_FALSE(revive->reviveAnimation);
  EXPECT_TRUE(gm().reviveFlag);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(game::RewardedAdsController::Instance()->revive);
}

TEST_F(ReviveTest, WithoutARewardedVideoAPressOnlyShowsTheDialog) {
  StartRun();
  EndRun(1100);
  Step(30);
  SetVideoReady(false);
  ASSERT_TRUE(Press("buttonRevive"));
  ASSERT_EQ(Dialogs(), std::vector<std::string>{"Internet Connection Lost"});
  EXPECT_EQ(game::Dialog::Instance()->box().message(), "Please check it out and try again.");
  EXPECT_FALSE(revive->reviveAnimation);
  EXPECT_FALSE(gm().animateReviveButton);
  const float before = revive->t;
  Step(60);
  EXPECT_NEAR(revive->t, before + 1, 1e-4);  // the countdown goes on
  EXPECT_EQ(revive->buttonReviveBar->color.r, 1);

  // Back online, a later press charges from an empty bar.
  SetVideoReady(true);
  ASSERT_TRUE(Press("buttonRevive"));
  Step();
  EXPECT_FLOAT_EQ(revive->buttonReviveBar->fillAmount, 0.75f / 60);
}

TEST_F(ReviveTest, TheReviveKeepsScoreAndStageClearsTheTunnelAndReformsTheSphere) {
  struct Case {
    int stage;
    int storedStage;
  };
  for (const Case& c : {Case{0, 0}, Case{3, 1}}) {
    SCOPED_TRACE(c.stage);
    StoreBest(9000, c.storedStage);
    StartRun();
    gm().lastPlayerSpeed = -8;
    EndRun(1100, c.stage);
    gm().appearFlagBonus = true;
    gm().appearBonusGemsNum = 4;
    Step();
    auto* player = game::PlayerController::Instance();
    player->StopPlayerAuraEffect();

    revive->ReviveInit();
    EXPECT_TRUE(gm().reviveFlag);
    EXPECT_EQ(gm().gameState, 0);
    EXPECT_EQ(gm().playerSpeed, -8);
    EXPECT_TRUE(gm().deleteObject);
    EXPECT_TRUE(gm().deleteBonus);
    EXPECT_TRUE(gm().accSpeed);
    EXPECT_FALSE(gm().appearFlagBonus);
    EXPECT_EQ(gm().appearBonusGemsNum, 0);
    EXPECT_EQ(gm().addScoreTmp, 1100);
    EXPECT_EQ(gm().colorState, c.stage);
    auto* breaker = game::PlayerBreakController::Instance();
    EXPECT_EQ(breaker->t, 0);
    EXPECT_FALSE(breaker->breakPlayerFlag);
    EXPECT_TRUE(breaker->ResurrectionPlayerFlag);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(canvas->phase(), game::CanvasManager::Phase::Playing);
    EXPECT_EQ(Events().back(), "revive_game");
    // The auras of the stages reached, and of the stored best's, play again.
    const int auras = std::max(c.stage, c.storedStage);
    for (int i = 0; i < game::PlayerController::kAuraSlots; ++i) {
      EXPECT_EQ(player->playerPS[static_cast<size_t>(i)]->isPlaying(), i < auras) << "aura " << i;
    }
    // The speed climbs back from 0 to the run's over two seconds.
    Step(121);
    EXPECT_NEAR(gm().playerSpeed, -8, 0.1f);
    EXPECT_FALSE(gm().accSpeed);
    // The end of this run offers no second revive.
    EndRun(1500, c.stage);
    Step(60);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(canvas->phase(), game::CanvasManager::Phase::Results);
  }
}

TEST_F(ReviveTest, TheGrantSetsFullVolumeOnlyWhenSoundIsOn) {
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    game::EncryptedPrefs::SaveBool(game::ENCRYPTED_PLAYER_SETTING_VOLUME_KEY, soundOn);
    StartRun();
    EndRun(1100);
    Step();
    AudioListener::SetVolume(0.3f);
    revive->Revive();
    Step();
    EXPECT_EQ(gm().gameState, 0);
    EXPECT_EQ(AudioListener::volume(), soundOn ? 1.0f : 0.3f);
  }
}

TEST_F(ReviveTest, SkipShowsTheResultsAtOnce) {
  StartRun();
  EndRun(1100);
  Step(30);
  audio().ClearRecords();
  ASSERT_TRUE(Press("buttonReviveSkip"));
  EXPECT_TRUE(revive->reviveSkip);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Plays("SETap"), 1);
  EXPECT_EQ(canvas->phase(), game::CanvasManager::Phase::Results);
  const float t = revive->t;
  Step(60);
  EXPECT_EQ(revive->t, t);
  EXPECT_FALSE(Shown());
}

// Once the charge runs the offer is decided: neither a second press of the
// revive (which would restart the rising sound) nor a skip (which would show
// the results under a run about to resume) changes anything.
TEST_F(ReviveTest, PressesDuringTheChargeChangeNothing) {
  StartRun();
  EndRun(1100);
  Step(30);
  ASSERT_TRUE(Press("buttonRevive"));
  Step(20);
  audio().ClearRecords();
  const float charge = revive->reviveAnimationVal;
  EXPECT_TRUE(Press("buttonRevive"));
  EXPECT_EQ(revive->reviveAnimationVal, charge);
  EXPECT_EQ(Plays("SECharge"), 0);
  EXPECT_EQ(Plays("SETap"), 0);
  EXPECT_FALSE(Press("buttonReviveSkip"));  // greyed out
  revive->ReviveSkip();                     // and its handler ignores a call
  EXPECT_FALSE(revive->reviveSkip);
  EXPECT_EQ(canvas->phase(), game::CanvasManager::Phase::RunOver);
  Step(150);
  EXPECT_EQ(gm().gameState, 0);
  EXPECT_TRUE(gm().reviveFlag);
  // The revived run's end still shows the final results.
  EndRun(2000);
  Step();
  EXPECT_EQ(canvas->phase(), game::CanvasManager::Phase::Results);
  EXPECT_EQ(Events().back(), "result_revived");
}

}  // namespace
}  // namespace nt::test
