// Every button a player sees can be reached and pressed from the keyboard:
// Tab walks each screen's buttons, Enter presses the focused one, Escape
// goes back.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/GameManager.h"
#include "core/RunFixture.h"
#include "engine/Button.h"
#include "engine/UISystem.h"
#include "scenes/SceneBuilders.h"
#include "services/Dialog.h"
#include "ui/CanvasManager.h"

namespace nt::test {
namespace {

class KeyboardReachTest : public RunFixture {
 protected:
  void TapKey(Key k) {
    engine->input().SetKey(k, true);
    Step();
    engine->input().SetKey(k, false);
    Step();
  }
  std::string Focused() {
    Button* f = scene().GetSystem<UISystem>().focused();
    return f ? f->gameObject().name() : "";
  }
  // The names Tab visits, going twice round.
  std::set<std::string> TabRound() {
    std::set<std::string> seen;
    for (int i = 0; i < 12; ++i) {
      TapKey(Key::Tab);
      seen.insert(Focused());
    }
    return seen;
  }
};

TEST_F(KeyboardReachTest, TitleScreens) {
  Load(game::kTitleScene);
  Step();
  EXPECT_EQ(TabRound(), (std::set<std::string>{"buttonStart", "buttonLevel", "buttonAddScore", "buttonSettingMenu"}));
  // The settings menu's switches open under the gear and are reached too.
  while (Focused() != "buttonSettingMenu") TapKey(Key::Tab);
  TapKey(Key::Enter);
  const auto opened = TabRound();
  for (const char* name : {"buttonSettingVolume", "buttonSettingVibration", "buttonSettingLeaderboard"}) {
    EXPECT_TRUE(opened.count(name)) << name;
  }
  while (Focused() != "buttonSettingMenu") TapKey(Key::Tab);
  TapKey(Key::Enter);  // closes it again
  while (Focused() != "buttonLevel") TapKey(Key::Tab);
  TapKey(Key::Enter);  // into the level panel
  EXPECT_EQ(TabRound(), (std::set<std::string>{"buttonAddExp", "buttonResetPlayerLevel", "buttonTitle"}));
  TapKey(Key::Escape);  // BACK
  EXPECT_EQ(Focused(), "buttonStart");  // the main panel's default has the focus again
  TapKey(Key::Enter);  // the start sequence, then the run
  Step(300);
  EXPECT_EQ(engine->sceneHistory().back(), game::kInGameScene);
}

TEST_F(KeyboardReachTest, RunScreens) {
  Load(game::kInGameScene);
  Step(61);
  EXPECT_EQ(TabRound(), (std::set<std::string>{"buttonInGameRestart", "buttonPause", "buttonInGameTitle"}));
  TapKey(Key::P);
  // The pause curtain leaves only the way back to the run.
  EXPECT_EQ(TabRound(), (std::set<std::string>{"buttonPlay"}));
  TapKey(Key::Enter);
  EXPECT_EQ(gm().gameState, 0);
  EXPECT_EQ(Focused(), "buttonPause");

  gm().gameState = 1;  // the run is over: no pause on offer, the revive offered
  Step();
  EXPECT_EQ(TabRound(), (std::set<std::string>{"buttonInGameRestart", "buttonInGameTitle", "grayCurtain",
                                               "buttonRevive", "buttonReviveSkip"}));
  for (int i = 0; i < 4; ++i) TapKey(Key::Up);  // the arrows move the focus again
  TapKey(Key::Left);
  EXPECT_EQ(Focused(), "buttonInGameRestart");
  TapKey(Key::Enter);
  Step(62);
  EXPECT_EQ(engine->sceneHistory().size(), 2u);  // a new run
}

// The revive offer and the results, from the keys alone (a gamepad's d-pad,
// A and B arrive as the same keys).
TEST_F(KeyboardReachTest, ReviveOfferAndResults) {
  Load(game::kInGameScene);
  Step(61);
  gm().gameState = 1;
  Step();
  TapKey(Key::Tab);
  EXPECT_EQ(Focused(), "buttonRevive");  // the offer's default
  TapKey(Key::Down);
  EXPECT_EQ(Focused(), "buttonReviveSkip");
  TapKey(Key::Up);
  EXPECT_EQ(Focused(), "buttonRevive");
  TapKey(Key::Escape);  // back: skips the offer
  auto* canvas = game::CanvasManager::Instance();
  EXPECT_TRUE(canvas->atOnce2);

  // The results: Enter restarts by default; HOME and RANK side by side.
  EXPECT_EQ(TabRound(), (std::set<std::string>{"buttonInGameRestart", "buttonInGameTitle", "grayCurtain",
                                               "buttonGoHome", "buttonShowLeaderboard"}));
  ASSERT_TRUE(scene().GetSystem<UISystem>().SetFocus(nullptr));
  TapKey(Key::Down);
  EXPECT_EQ(Focused(), "grayCurtain");
  TapKey(Key::Down);
  const std::string below = Focused();
  EXPECT_TRUE(below == "buttonGoHome" || below == "buttonShowLeaderboard") << below;
  TapKey(Key::Right);
  EXPECT_EQ(Focused(), "buttonShowLeaderboard");
  TapKey(Key::Enter);  // the leaderboard, over the sign-in dialog (signed out)
  EXPECT_TRUE(canvas->animationButtonShowLeaderboard);
  EXPECT_EQ(Focused(), "buttonLeaderboardClose");
  TapKey(Key::Enter);  // closes the leaderboard
  EXPECT_TRUE(game::Dialog::Instance()->box().isOpen());
  TapKey(Key::Enter);  // the dialog's OK, the only button left
  EXPECT_FALSE(game::Dialog::Instance()->box().isOpen());
  TapKey(Key::Left);
  EXPECT_EQ(Focused(), "buttonGoHome");
  TapKey(Key::Enter);
  Step(62);
  EXPECT_EQ(engine->sceneHistory().back(), game::kInitSecondScene);
}

// Enter at the offer revives, and the run is played again.
TEST_F(KeyboardReachTest, EnterAtTheOfferRevives) {
  Load(game::kInGameScene);
  Step(61);
  gm().gameState = 1;
  Step();
  TapKey(Key::Enter);
  Step(150);  // the charge and its hold
  EXPECT_EQ(gm().gameState, 0);
  EXPECT_TRUE(gm().reviveFlag);
  // The revived run has its pause key again; the results' buttons are gone.
  EXPECT_EQ(TabRound(), (std::set<std::string>{"buttonInGameRestart", "buttonPause", "buttonInGameTitle"}));
}

}  // namespace
}  // namespace nt::test
