// The report's services part against the files the services leave: every
// event the game sent, the board as stored, the sign-in and analytics state.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/RunFixture.h"
#include "platform/AnalyticsLog.h"
#include "platform/LeaderboardFile.h"
#include "platform/LocalAnalyticsService.h"
#include "platform/LocalGamesService.h"
#include "platform/LocalServices.h"
#include "scenes/SceneBuilders.h"
#include "services/GoogleServiceManager.h"
#include "services/IngameFirebaseManager.h"
#include "services/ServiceSettings.h"
#include "services/TitleFirebaseManager.h"
#include "support/TempDir.h"

namespace nt::test {
namespace {

// Checks the session's JSON report against what the local services write to a temporary folder.
// One test drives the title and a run, sends events and scores, then compares the report with the
// event log and the leaderboard file; the other sends an event before analytics is ready and
// expects it in the report alone. Both go through a fixture that installs the services on the
// engine before a scene loads. Files are read whole as bytes, and one that can't be opened reads
// as an empty string.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class GameSessionReportTest : public RunFixture {
 protected:
  // `dir` is initialized before this body runs, so its path can be handed to the services here.
  GameSessionReportTest() { platform::InstallLocalServices(*engine, {dir.path().string(), false, false}); }
  nlohmann::json Report() {
    nlohmann::json r;
    session.WriteReport(*engine, r);
    return r;
  }
  TempDir dir{"nt-session"};
};

TEST_F(GameSessionReportTest, EventsAndTheBoardInTheReportMatchTheFiles) {
  using game::IngameFirebaseManager;
  Load("Title");
  // Runs past the availability check before the first event; sent earlier, an event would reach
  // the report but not the log, as the second test shows.
  Step(platform::LocalAnalyticsService::kCheckFrames + 2);
  game::TitleFirebaseManager::Instance()->SendFirebase_StartGame();
  Load(game::kInGameScene);
  Step();  // the run's start reports the stored best (0)
  IngameFirebaseManager& m = *IngameFirebaseManager::Instance();
  m.SendFirebase_RestartGame();
  m.SendFirebase_ReviveGame();
  m.SendFirebase_Result();
  m.SendFirebase_ResultRevived();
  m.SendFirebase_ShowLeaderboard();
  m.SendFirebase_HighScore(3, 4200);
  m.SendFirebase_HighScoreRevived(4, 6100);
  const std::string id = game::ServiceSettings::LeaderboardId();
  // With the 0 from the run's start, five scores are reported but four stay: the second 4200 adds
  // no entry. 1000, the last to add one, stands third.
  for (int s : {4200, 6100, 1000, 4200}) game::GoogleServiceManager::ReportScore(s, id);
  Step();

  const nlohmann::json report = Report();
  const auto records = platform::AnalyticsLog::ReadRecords(ReadText(dir / "analytics.jsonl"));
  nlohmann::json logged = nlohmann::json::array();
  for (const auto& r : records) {
    // Other record types are skipped, and just the name and params are kept, so that the order and
    // content can be compared directly with the report.
    if (r.at("type") == "event") logged.push_back({{"name", r.at("name")}, {"params", r.at("params")}});
  }
  // Must stop the test on a wrong count, since index 7 is read below.
  ASSERT_EQ(report.at("events").size(), 8u);
  EXPECT_EQ(report["events"], logged);
  EXPECT_EQ(report["events"][0]["name"], "start_game");
  EXPECT_EQ(report["events"][7]["params"][0]["value"], "high_score_revived");

  auto stored = platform::LeaderboardFile::Parse(ReadText(dir / "leaderboard.json"));
  ASSERT_TRUE(stored);
  nlohmann::json scores = nlohmann::json::array();
  for (const auto& e : stored->boards.at(id)) scores.push_back(e.score);
  EXPECT_EQ(report.at("leaderboard"), nlohmann::json({{"id", id}, {"scores", scores}, {"newest", 3}}));
  EXPECT_EQ(scores, nlohmann::json({6100, 4200, 1000, 0}));
  EXPECT_EQ(report.at("services"), nlohmann::json({{"signedIn", false}, {"analytics", "Available"}}));

  // The outside JSON check runs just where the shell finds python3; elsewhere it is skipped
  // without failing.
  if (std::system("command -v python3 >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("python3 -m json.tool '" + (dir / "leaderboard.json").string() + "' >/dev/null").c_str()), 0);
  }
}

TEST_F(GameSessionReportTest, EventsSentBeforeTheServiceIsReadyAreReportedButNotLogged) {
  Load(game::kInGameScene);
  // No frame is stepped first, so analytics is still unchecked when the event goes out.
  game::IngameFirebaseManager::Instance()->SendFirebase_Result();
  const nlohmann::json report = Report();
  EXPECT_EQ(report.at("events"), nlohmann::json::parse(R"([{"name":"result","params":[]}])"));
  EXPECT_EQ(report.at("services").at("analytics"), "NotChecked");
  EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
}

}  // namespace
}  // namespace nt::test
