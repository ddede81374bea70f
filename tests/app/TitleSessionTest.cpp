// Headless sessions through the boot scene and the title, as a player's
// launches would go: the timings of the start sequence, the settings kept
// across launches and the strikes counted across launches.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/RunOptions.h"
#include "app/Runner.h"
#include "core/EncryptedPrefs.h"
#include "core/PrefsKeys.h"
#include "engine/PrefsStore.h"
#include "support/TempDir.h"

namespace nt::app {
namespace {

// Plays a player's successive launches as RunGame calls that share one data directory, so whatever
// one launch saves, the next one finds. Run turns a frame count, a script and an optional start
// scene into a parsed report, and StoredStrikes reads the saved preferences between launches. The
// order of the calls within a test therefore matters. Timings are checked by running just short of
// a moment and just past it, at 60 frames a second.
class TitleSessionTest : public ::testing::Test {
 protected:
  nlohmann::json Run(int64_t frames, const std::string& script, const std::string& scene = "") {
    RunOptions o;
    o.headless = true;
    o.frames = frames;
    o.reportJson = true;
    o.scene = scene;
    o.dataDir = (dir_ / "data").string();
    // Without a script inputFile keeps its default. With one, script.txt is overwritten, so no
    // events remain from an earlier launch.
    if (!script.empty()) {
      o.inputFile = (dir_ / "script.txt").string();
      std::ofstream(o.inputFile) << script;
    }
    std::ostringstream out;
    EXPECT_EQ(RunGame(o, out), 0);
    return nlohmann::json::parse(out.str());
  }
  int StoredStrikes() {
    PrefsStore store(dir_ / "data");
    // LoadInt takes no store and reads through the active one. The pointer is reset before
    // returning, because the store is a local and would leave it dangling.
    PrefsStore::SetActive(&store);
    // The fallback of -1 tells a count that was never saved from a saved zero.
    const int n = game::EncryptedPrefs::LoadInt(game::ENCRYPTED_PLAYER_TITLE_BREAK_KEY, -1);
    PrefsStore::SetActive(nullptr);
    return n;
  }

  test::TempDir tmp_{"nt-title"};
  const std::filesystem::path& dir_ = tmp_.path();
};

TEST_F(TitleSessionTest, TheTitleAfterFiveSecondsAndTheRunAboutFourSecondsAfterStart) {
  // Five seconds are 300 frames: 301 frames reach the title and 299 do not.
  const nlohmann::json booted = Run(301, "");
  EXPECT_EQ(booted["scenes"], nlohmann::json({"Boot", "Title"}));
  EXPECT_EQ(Run(299, "")["scenes"], nlohmann::json({"Boot"}));

  const std::string start = "400 press buttonStart\n";
  // 230 frames after the press are 3.8 seconds, too soon for the run; 250 frames are 4.2 seconds,
  // by which time it must have loaded.
  EXPECT_EQ(Run(400 + 230, start)["scenes"], nlohmann::json({"Boot", "Title"})) << "the run came too early";
  const nlohmann::json run = Run(400 + 250, start);
  EXPECT_EQ(run["scenes"], nlohmann::json({"Boot", "Title", "InGameTest"}));
  EXPECT_EQ(run["log"]["warning"], 0);
  EXPECT_EQ(run["log"]["error"], 0);
  // The press reached the analytics service, and the boot's sign-in stood.
  EXPECT_EQ(run["events"], nlohmann::json::parse(R"([{"name": "start_game", "params": []}])"));
  EXPECT_EQ(run["services"]["signedIn"], true);
}

// The settings menu's leaderboard button opens the games service's own view.
TEST_F(TitleSessionTest, TheLeaderboardButtonOpensTheServicesView) {
  const nlohmann::json shown = Run(420,
                                   "320 press buttonSettingMenu\n"
                                   "360 press buttonSettingLeaderboard\n");
  EXPECT_EQ(shown["dialogs"], nlohmann::json::array()) << "signed in at boot: no sign-in dialog";
  EXPECT_EQ(shown["log"]["error"], 0);
  const nlohmann::json closed = Run(420,
                                    "320 press buttonSettingMenu\n"
                                    "360 press buttonSettingLeaderboard\n"
                                    "400 press buttonLeaderboardClose\n");
  // Pressing a button that is not there logs a warning, so a count of zero shows that the view was
  // open with its close button.
  EXPECT_EQ(closed["log"]["warning"], 0);
}

TEST_F(TitleSessionTest, SoundOffIsStoredAndSilencesTheNextLaunchFromItsFirstFrame) {
  const nlohmann::json off = Run(420,
                                 "320 press buttonSettingMenu\n"
                                 "330 press buttonSettingVolume\n");
  EXPECT_EQ(off["masterVolume"], 0);
  // A single frame, started directly in the run scene: the stored setting has to be applied
  // without help from the boot or the title.
  EXPECT_EQ(Run(1, "", "InGameTest")["masterVolume"], 0);
  EXPECT_EQ(Run(400, "")["masterVolume"], 0) << "the boot and the title keep it off";
  // The same press turns the sound back on, because this launch starts from the stored off
  // setting.
  const nlohmann::json on = Run(340,
                                "320 press buttonSettingMenu\n"
                                "330 press buttonSettingVolume\n");
  EXPECT_EQ(on["masterVolume"], 1);
}

TEST_F(TitleSessionTest, TheSphereCountsItsStrikesAcrossLaunches) {
  Run(600, "", "Title");
  const int first = StoredStrikes();
  EXPECT_GT(first, 0) << "ten seconds on the title should see a strike";
  Run(600, "", "Title");
  // The second launch has to continue from the saved count, so this read must come after its run.
  const int second = StoredStrikes();
  EXPECT_GT(second, first);
}

}  // namespace
}  // namespace nt::app
