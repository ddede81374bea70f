// The settings menu: the sound and vibration switches, stored and applied in
// every scene and across launches, and the leaderboard button signed out.

#include <gtest/gtest.h>

#include "core/EncryptedPrefs.h"
#include "core/PrefsKeys.h"
#include "core/RunFixture.h"
#include "engine/AudioSource.h"
#include "engine/UISystem.h"
#include "platform/HeadlessVibration.h"
#include "scenes/GameAssets.h"
#include "scenes/SceneBuilders.h"
#include "services/Dialog.h"
#include "title/TitleSettingManager.h"

namespace nt::test {
namespace {

using game::EncryptedPrefs;
using game::TitleSettingManager;

// Loads the real title scene, presses its buttons by name and checks what each press leaves
// behind: the stored switch, the master volume, the vibrations sent, the icon and the dialogs
// shown. OpenTitle comes before any use of menu, and the switches are pressed only after the
// settings menu has been opened. Stored switches outlive a scene and even the engine, so some
// tests go on into the run scene or start a second engine to see that they still hold.
class TitleSettingManagerTest : public RunFixture {
 protected:
  // Steps one frame after the load before looking the menu up. It has to return void because
  // ASSERT_NE returns from the function it stands in.
  void OpenTitle() {
    Load(game::kTitleScene);
    Step();
    menu = scene().FindComponent<TitleSettingManager>();
    ASSERT_NE(menu, nullptr);
  }
  // The event scope stays open until the press has returned, so the button's handlers run inside
  // it.
  UISystem::PressResult Press(std::string_view name) {
    Engine::EventScope events(*engine);
    return scene().GetSystem<UISystem>().PressByName(name);
  }
  // Counts from the start of the audio records, so a test that wants the effect of one press
  // compares with a count taken just before it. The cast is there because audio() cannot be called
  // on a const fixture.
  int TapsPlayed() const {
    int n = 0;
    for (const auto& r : const_cast<TitleSettingManagerTest*>(this)->audio().records()) n += r.label == "SETap";
    return n;
  }
  // The cast is unchecked: it holds only while the installed vibration backend is the headless
  // one.
  platform::HeadlessVibration& vibration() {
    return static_cast<platform::HeadlessVibration&>(*engine->services().Get<VibrationBackend>());
  }
  // A switch that was never stored reads as on, which is what a fresh install relies on.
  bool StoredVolume() { return EncryptedPrefs::LoadBool(game::ENCRYPTED_PLAYER_SETTING_VOLUME_KEY, true); }
  bool StoredVibration() { return EncryptedPrefs::LoadBool(game::ENCRYPTED_PLAYER_SETTING_VIBRATION_KEY, true); }
  // Plays the run scene without input until a laser ends it.
  bool RunUntilHit() {
    // This replaces the title scene, so menu must be looked up again before it is used after a
    // run.
    Load(game::kInGameScene);
    // Gives up after 36000 frames, ten minutes of play, so a run that is never hit fails the test
    // and does not hang it.
    for (int i = 0; i < 60 * 600 && gm().gameState == 0; ++i) Step();
    return gm().gameState == 1;
  }

  TitleSettingManager* menu = nullptr;
};

TEST_F(TitleSettingManagerTest, AFreshInstallShowsBothSwitchesOnAtFullVolumeWithTheMenuClosed) {
  OpenTitle();
  game::GameAssets& assets = game::GameAssets::Get();
  EXPECT_EQ(menu->buttonSettingVolumeImage->sprite, assets.volumeOnIcon);
  EXPECT_EQ(menu->buttonSettingVibrationImage->sprite, assets.vibrationOnIcon);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  for (const char* name : {"buttonSettingVolume", "buttonSettingVibration", "buttonSettingLeaderboard", "qualityRow"}) {
    // Find returning null is how an entry counts as hidden; the same names are found once the menu
    // is open.
    EXPECT_EQ(scene().Find(name), nullptr) << name << " shows with the menu closed";
  }
}

TEST_F(TitleSettingManagerTest, TheMenuOpensAndClosesWithoutTouchingTheStoredSwitches) {
  OpenTitle();
  const size_t before = prefs->size();
  ASSERT_EQ(Press("buttonSettingMenu"), UISystem::PressResult::Pressed);
  EXPECT_TRUE(menu->activeButtons);
  for (const char* name : {"buttonSettingVolume", "buttonSettingVibration", "buttonSettingLeaderboard", "qualityRow"}) {
    EXPECT_NE(scene().Find(name), nullptr) << name;
  }
  Press("buttonSettingMenu");
  EXPECT_FALSE(menu->activeButtons);
  EXPECT_EQ(scene().Find("buttonSettingVolume"), nullptr);
  // The number of stored keys is unchanged, so opening and closing wrote no new one.
  EXPECT_EQ(prefs->size(), before);
  EXPECT_EQ(TapsPlayed(), 2);
}

TEST_F(TitleSettingManagerTest, SoundOffIsStoredSilentAndHoldsInTheRunAndAtTheNextLaunch) {
  OpenTitle();
  Press("buttonSettingMenu");
  // Taken after the menu was opened, because that press plays a tap of its own.
  const int taps = TapsPlayed();
  ASSERT_EQ(Press("buttonSettingVolume"), UISystem::PressResult::Pressed);
  EXPECT_FALSE(StoredVolume());
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_EQ(TapsPlayed(), taps) << "turning sound off plays no tap";
  EXPECT_EQ(menu->buttonSettingVolumeImage->sprite, game::GameAssets::Get().volumeOffIcon);

  // Every scene after it stays silent.
  Load(game::kInGameScene);
  Step(30);
  EXPECT_EQ(AudioListener::volume(), 0.0f);

  // A relaunch straight into a run: the stored switch is applied at launch.
  engine = std::make_unique<Engine>(2);
  platform::InstallHeadlessBackends(*engine);
  game::GameSession relaunch;
  relaunch.Install(*engine);
  // Read before any scene is loaded, so Install alone must have applied the stored switch.
  EXPECT_EQ(audio().masterVolume(), 0.0f);
  Load(game::kInGameScene);
  Step();
  EXPECT_EQ(audio().masterVolume(), 0.0f);
}

TEST_F(TitleSettingManagerTest, SoundOnPlaysTheTapAndRestoresFullVolume) {
  // Stored before the title loads, so the scene starts with sound off and the press below turns it
  // on.
  EncryptedPrefs::SaveBool(game::ENCRYPTED_PLAYER_SETTING_VOLUME_KEY, false);
  OpenTitle();
  EXPECT_EQ(AudioListener::volume(), 0.0f) << "the title applies the stored switch";
  Press("buttonSettingMenu");
  const int taps = TapsPlayed();
  Press("buttonSettingVolume");
  EXPECT_TRUE(StoredVolume());
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_EQ(TapsPlayed(), taps + 1);
}

TEST_F(TitleSettingManagerTest, VibrationOffStopsTheHitsVibrationAndOnGivesOneFeedbackVibration) {
  OpenTitle();
  Press("buttonSettingMenu");
  Press("buttonSettingVibration");
  EXPECT_FALSE(StoredVibration());
  EXPECT_TRUE(vibration().vibrations().empty()) << "turning vibration off does not vibrate";
  EXPECT_EQ(menu->buttonSettingVibrationImage->sprite, game::GameAssets::Get().vibrationOffIcon);
  // Without a confirmed hit, the empty vibration list below would prove nothing.
  ASSERT_TRUE(RunUntilHit());
  // Leaves a few frames for a vibration that might come after the state change.
  Step(5);
  EXPECT_TRUE(vibration().vibrations().empty()) << "a hit vibrated with vibration off";

  Load(game::kTitleScene);
  Step();
  Press("buttonSettingMenu");
  capture->Clear();
  Press("buttonSettingVibration");
  EXPECT_TRUE(StoredVibration());
  // The list is not cleared on the way, so a size of 1 also shows that switching off and the first
  // hit added nothing.
  ASSERT_EQ(vibration().vibrations().size(), 1u);
  EXPECT_EQ(vibration().vibrations()[0], 500);
  EXPECT_EQ(vibration().frequencyCalls(), std::vector<int>{0});
  EXPECT_TRUE(capture->Contains("Vibration"));
  ASSERT_TRUE(RunUntilHit());
  // One feedback vibration plus one for this hit.
  EXPECT_EQ(vibration().vibrations().size(), 2u) << "the hit vibrates again";
}

TEST_F(TitleSettingManagerTest, TheLeaderboardSignedOutShowsTheSignInDialog) {
  OpenTitle();
  Press("buttonSettingMenu");
  // The list of titles is static, so earlier dialogs have to be dropped before the press.
  game::Dialog::ClearShownTitles();
  ASSERT_EQ(Press("buttonSettingLeaderboard"), UISystem::PressResult::Pressed);
  EXPECT_EQ(game::Dialog::shownTitles(), std::vector<std::string>{"Google Play Games Unavailable"});

  // The sign-in flag is stored with the title still open, so the button has to read it when
  // pressed.
  EncryptedPrefs::SaveBool(game::GAME_CENTER_AUTH_KEY, true);
  game::Dialog::ClearShownTitles();
  Press("buttonSettingLeaderboard");
  EXPECT_TRUE(game::Dialog::shownTitles().empty());
}

}  // namespace
}  // namespace nt::test
