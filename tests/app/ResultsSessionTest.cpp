// Whole sessions through the results, as a player's input script drives
// them: boot, title, a run that ends, the revive offer, the results and the
// restart, online and offline. The script's frames come from earlier passes
// of the same session (a run ends where the play rules let it), so each pass
// replays the one before with one more line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/PrefsCommand.h"
#include "app/RunOptions.h"
#include "app/Runner.h"
#include "core/EncryptedPrefs.h"
#include "core/PrefsKeys.h"
#include "engine/PrefsStore.h"
#include "platform/AnalyticsLog.h"
#include "support/TempDir.h"

namespace nt::app {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Event names as a player's analytics would read them: a high-score event by
// its content type.
std::vector<std::string> Names(const nlohmann::json& events) {
  std::vector<std::string> names;
  for (const auto& e : events) {
    names.push_back(e.at("params").empty() ? e.at("name").get<std::string>()
                                           : e.at("params")[0].at("value").get<std::string>());
  }
  return names;
}

class ResultsSessionTest : public ::testing::Test {
 protected:
  // One headless session from the boot scene with this script, in its own
  // data folder; the report.
  nlohmann::json Session(const std::string& name, const std::string& script, int64_t frames) {
    RunOptions o;
    o.headless = true;
    o.frames = frames;
    o.reportJson = true;
    o.offline = offline_;
    o.dataDir = (dir_ / name).string();
    o.logFile = (dir_ / (name + ".log")).string();
    o.inputFile = (dir_ / (name + ".txt")).string();
    std::ofstream(o.inputFile) << script;
    std::ostringstream out;
    EXPECT_EQ(RunGame(o, out), 0);
    return nlohmann::json::parse(out.str());
  }
  nlohmann::json Dump(const std::string& name) {
    CLI::App cli{"test"};
    PrefsCommand prefs(cli);
    std::vector<std::string> args = {"neon-tunnel", "prefs", "dump", "--data-dir", (dir_ / name).string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    cli.parse(static_cast<int>(argv.size()), argv.data());
    std::ostringstream out, err;
    EXPECT_EQ(prefs.Run("", out, err), 0) << err.str();
    return nlohmann::json::parse(out.str());
  }
  // The stored text of an encrypted key ("<missing>" when there is none).
  std::string StoredText(const std::string& name, const char* key) {
    PrefsStore store((dir_ / name).string());
    PrefsStore::SetActive(&store);
    std::string text = game::EncryptedPrefs::LoadString(key, "<missing>");
    PrefsStore::SetActive(nullptr);
    return text;
  }
  static std::string Line(int64_t frame, const std::string& what) { return std::to_string(frame) + " " + what + "\n"; }

  test::TempDir tmp_{"nt-results"};
  const fs::path& dir_ = tmp_.path();
  bool offline_ = false;
};

TEST_F(ResultsSessionTest, ReviveThenTheResultsThenARestart) {
  std::string script = Line(320, "press buttonStart");
  nlohmann::json r = Session("end", script, 4000);
  ASSERT_GE(r.at("runs").size(), 1u) << "the run never ended";
  const int64_t firstEnd = r["runs"][0]["endFrame"];
  const int firstScore = r["runs"][0]["score"];
  const int firstStage = r["runs"][0]["colorState"];

  // The offer shows; a press charges and revives.
  script += Line(firstEnd + 60, "press buttonRevive");
  r = Session("revive", script, firstEnd + 60 + 160);
  EXPECT_EQ(r.at("hud"), "playing");
  EXPECT_EQ(r.at("run").at("gameState"), 0);
  EXPECT_EQ(r["run"]["reviveFlag"], true);
  // The same stage and score go on.
  EXPECT_EQ(r["run"]["colorState"], firstStage);
  EXPECT_GE(r["run"]["addScoreTmp"], firstScore);

  r = Session("second end", script, firstEnd + 60 + 60 * 120);
  ASSERT_EQ(r.at("runs").size(), 2u) << "the revived run never ended";
  const int64_t secondEnd = r["runs"][1]["endFrame"];
  const int secondScore = r["runs"][1]["score"];
  EXPECT_EQ(r["runs"][1]["revived"], true);
  EXPECT_GE(r["runs"][1]["colorState"], firstStage);
  ASSERT_GT(secondScore, firstScore) << "the revived run caught no gem";
  // The final results at once, in the frame the revived run ended (frames
  // count from 0).
  r = Session("just before", script, secondEnd);
  EXPECT_EQ(r.at("hud"), "playing");
  r = Session("at once", script, secondEnd + 1);
  EXPECT_EQ(r.at("hud"), "results");

  script += Line(secondEnd + 90, "press grayCurtain");
  r = Session("restart", script, secondEnd + 200);
  EXPECT_EQ(r.at("scenes"), nlohmann::json({"Boot", "Title", "InGameTest", "InGameTest"}));
  EXPECT_EQ(r["runs"][0]["newBest"], true);
  EXPECT_EQ(r["runs"][1]["newBest"], true);
  EXPECT_EQ(Names(r.at("events")),
            (std::vector<std::string>{"start_game", "high_score", "revive_game", "high_score_revived",
                                      "result_revived", "restart_game"}));
  EXPECT_EQ(r.at("events").at(3).at("params").at(2).at("value"), secondScore);
  EXPECT_EQ(r.at("dialogs"), nlohmann::json::array());
  EXPECT_EQ(r.at("leaderboard").at("scores"), nlohmann::json({secondScore, firstScore, 0}));

  // The analytics log holds the same events in the same order.
  nlohmann::json logged = nlohmann::json::array();
  for (const auto& rec : platform::AnalyticsLog::ReadRecords(ReadText(dir_ / "restart" / "analytics.jsonl"))) {
    if (rec.at("type") == "event") logged.push_back({{"name", rec.at("name")}, {"params", rec.at("params")}});
  }
  EXPECT_EQ(logged, r["events"]);

  const nlohmann::json prefs = Dump("restart");
  EXPECT_EQ(prefs.at("encryptedPlayerHighScore"), secondScore);
  EXPECT_EQ(prefs.at("encryptedPlayerColorState"), r["runs"][1]["colorState"]);
}

TEST_F(ResultsSessionTest, OfflineNoBestIsKeptAndTheResultsStillWork) {
  offline_ = true;
  std::string script = Line(320, "press buttonStart");
  nlohmann::json r = Session("end", script, 4000);
  ASSERT_GE(r.at("runs").size(), 1u);
  const int64_t end = r["runs"][0]["endFrame"];
  // The run's end tells the player the score will not be registered.
  EXPECT_EQ(r.at("dialogs"), nlohmann::json({"Internet Connection Lost"}));
  EXPECT_NE(ReadText(dir_ / "end.log").find("Video ads: placement \"video\" not ready (offline)"), std::string::npos);

  // A press of the revive shows the same title for the revive's test, and no charge starts.
  script += Line(end + 60, "press buttonRevive");
  script += Line(end + 90, "press OK");
  r = Session("pressed", script, end + 200);
  EXPECT_EQ(r.at("dialogs"), nlohmann::json({"Internet Connection Lost", "Internet Connection Lost"}));
  EXPECT_NE(ReadText(dir_ / "pressed.log").find("Video ads: placement \"rewardedVideo\" not ready (offline)"),
            std::string::npos);
  EXPECT_EQ(r.at("hud"), "runOver");
  EXPECT_EQ(r.at("run").at("reviveFlag"), false);

  // The offer times out into the results after its 8 seconds.
  r = Session("offer", script, end + 8 * 60 - 5);
  EXPECT_EQ(r.at("hud"), "runOver");
  r = Session("timed out", script, end + 8 * 60 + 5);
  EXPECT_EQ(r.at("hud"), "results");

  // The results work: the leaderboard opens (with the sign-in warning) and
  // closes, and the curtain restarts.
  script += Line(end + 540, "press buttonShowLeaderboard");
  script += Line(end + 560, "press buttonLeaderboardClose");
  script += Line(end + 570, "press OK");
  script += Line(end + 600, "press grayCurtain");
  r = Session("restart", script, end + 720);
  EXPECT_EQ(r.at("scenes"), nlohmann::json({"Boot", "Title", "InGameTest", "InGameTest"}));
  EXPECT_EQ(r.at("dialogs"),
            nlohmann::json({"Internet Connection Lost", "Internet Connection Lost", "Google Play Games Unavailable"}));
  EXPECT_EQ(r["runs"][0]["newBest"], false);
  EXPECT_EQ(Names(r.at("events")), (std::vector<std::string>{"start_game", "result", "restart_game"}));
  EXPECT_EQ(r.at("leaderboard").at("scores"), nlohmann::json::array());
  EXPECT_EQ(StoredText("restart", game::ENCRYPTED_PLAYER_HIGH_SCORE_KEY), "0");
  EXPECT_EQ(StoredText("restart", game::ENCRYPTED_PLAYER_COLOR_STATE_KEY), "0");
  EXPECT_EQ(Dump("restart").at("encryptedPlayerHighScore"), 0);
}

}  // namespace
}  // namespace nt::app
