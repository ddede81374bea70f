// The game's calls to the games service: sign-in remembered in the encrypted
// store, score reports, the views, and the iOS wrapper's default handlers.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "core/EncryptedPrefs.h"
#include "core/PrefsKeys.h"
#include "core/RunFixture.h"
#include "engine/EngineServices.h"
#include "platform/LocalGamesService.h"
#include "platform/LocalServices.h"
#include "services/GoogleServiceManager.h"
#include "services/ServiceSettings.h"
#include "services/iOSRankingUtility.h"

namespace nt::test {
namespace {

using game::EncryptedPrefs;
using game::GoogleServiceManager;
using game::iOSRankingUtility;
using platform::LocalGamesService;

class GamesServiceManagersTest : public RunFixture {
 protected:
  GamesServiceManagersTest() {
    LoadNew("Scene", [](Scene&) {});
  }
  // The environment belongs to the whole process. Unsetting the variable here, and not at the end
  // of a test, restores the default even when an assertion ends that test early.
  ~GamesServiceManagersTest() override { ::unsetenv(game::ServiceSettings::kLeaderboardIdVariable); }

  LocalGamesService& games() {
    // Unchecked cast, valid as long as the registered service is the local one.
    return static_cast<LocalGamesService&>(*engine->services().Get<game::GamesService>());
  }
  // Reads the encrypted store, not the service, and yields false when nothing was ever stored.
  bool StoredSignIn() { return EncryptedPrefs::LoadBool(game::GAME_CENTER_AUTH_KEY, false); }
  // The extra frame matters: after exactly kSignInFrames steps the answer is still outstanding,
  // and it arrives on the next one. Score and progress reports are waited for in the same way.
  void AnswerAll() { Step(LocalGamesService::kSignInFrames + 1); }
  int InfoLines(const std::string& text) const {
    int n = 0;
    for (const auto& e : capture->entries()) n += e.level == LogLevel::Info && e.text == text;
    return n;
  }
};

TEST_F(GamesServiceManagersTest, ASuccessfulSignInIsRememberedWhenItsAnswerArrives) {
  GoogleServiceManager::Auth();
  EXPECT_TRUE(games().initialized());
  EXPECT_TRUE(games().active());
  EXPECT_FALSE(StoredSignIn()) << "the answer comes later";
  // Steps to the last frame before the answer, so that the single step below pins down the frame
  // in which the flag is written.
  Step(LocalGamesService::kSignInFrames);
  EXPECT_FALSE(StoredSignIn());
  Step();
  EXPECT_TRUE(StoredSignIn());
  EXPECT_TRUE(games().signedIn());
}

TEST_F(GamesServiceManagersTest, AFailedSignInNeverClearsAnEarlierSuccess) {
  GoogleServiceManager::Auth();
  AnswerAll();
  ASSERT_TRUE(StoredSignIn());
  // Replaces the service but not the encrypted store, so the flag from the first sign-in is still
  // there when the second one fails.
  platform::InstallLocalServices(*engine, {"", /*offline=*/true, false});
  GoogleServiceManager::Auth();
  AnswerAll();
  EXPECT_FALSE(games().signedIn());
  // The service and the store now disagree: the flag tells that a sign-in once succeeded, not that
  // the player is signed in at present.
  EXPECT_TRUE(StoredSignIn());
  EXPECT_EQ(capture->Count(LogLevel::Error) + capture->Count(LogLevel::Warning), 0) << "silent";
}

TEST_F(GamesServiceManagersTest, OfflineTheStoredFlagStaysFalse) {
  platform::InstallLocalServices(*engine, {"", true, false});
  GoogleServiceManager::Auth();
  AnswerAll();
  // False is also the default of the read, so this shows that no success was stored, not that
  // false was written.
  EXPECT_FALSE(StoredSignIn());
}

TEST_F(GamesServiceManagersTest, ScoresReachTheBoardOfTheGivenIdentifierWidened) {
  const std::string id = game::ServiceSettings::LeaderboardId();
  EXPECT_EQ(id, "neon_tunnel_high_score");
  // The two ends of the 32-bit range and zero, to show that widening to 64 bits keeps both value
  // and sign.
  for (int32_t s : {INT32_MAX, 0, INT32_MIN}) GoogleServiceManager::ReportScore(s, id);
  const auto board = games().Leaderboard(id);
  ASSERT_EQ(board.size(), 3u);
  EXPECT_EQ(board[0].score, int64_t{2147483647});
  // The LL suffix is needed because 2147483648, before the minus sign is applied, does not fit a
  // 32-bit int.
  EXPECT_EQ(board[2].score, int64_t{-2147483648LL});
  // A board needs no set-up: the first report under a new identifier is enough to create it.
  GoogleServiceManager::ReportScore(5, "elsewhere");
  EXPECT_EQ(games().Leaderboard("elsewhere").size(), 1u);
}

TEST_F(GamesServiceManagersTest, TheLeaderboardViewShowsTheBoardOfTheSetting) {
  ::setenv(game::ServiceSettings::kLeaderboardIdVariable, "weekly", 1);
  // The variable is read when the identifier is asked for, so a change takes effect at once.
  EXPECT_EQ(game::ServiceSettings::LeaderboardId(), "weekly");
  GoogleServiceManager::ReportScore(900, "weekly");
  // A decoy on the other board: if the view opened the wrong one, it would show 100 instead of
  // 900.
  GoogleServiceManager::ReportScore(100, "neon_tunnel_high_score");
  GoogleServiceManager::ShowLeaderboard();
  ASSERT_TRUE(games().viewOpen());
  EXPECT_EQ(games().view()->subtitle(), "weekly");
  EXPECT_EQ(games().view()->cell(0, 1), "900");

  ::setenv(game::ServiceSettings::kLeaderboardIdVariable, "", 1);  // empty: the build's value
  EXPECT_EQ(game::ServiceSettings::LeaderboardId(), "neon_tunnel_high_score");
  // The iOS wrapper follows the same setting and replaces the view that is still open.
  iOSRankingUtility::ShowLeaderboardUI();
  EXPECT_EQ(games().view()->subtitle(), "neon_tunnel_high_score");
  iOSRankingUtility::ShowAchievementsUI();
  EXPECT_EQ(games().view()->title(), "ACHIEVEMENTS");
}

TEST_F(GamesServiceManagersTest, ReportsWithoutAHandlerLogTheirOutcome) {
  const struct {
    bool offline;
    bool handler;
    const char* scoreLine;     // null: no line
    const char* progressLine;
  } cases[] = {
      {false, false, "スコア送信成功", "進捗送信成功"},
      {true, false, "スコア送信失敗", "進捗送信失敗"},
      {false, true, nullptr, nullptr},
      {true, true, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.offline ? "offline" : "online") + (c.handler ? " with handler" : ""));
    // Each row gets a new service in the wanted mode, so no answer is left over from the row
    // before.
    platform::InstallLocalServices(*engine, {"", c.offline, false});
    capture->Clear();
    // Empty until a handler runs. An empty optional equals neither true nor false, so a handler
    // that was never called fails the comparison at the end.
    std::optional<bool> scoreAnswer, progressAnswer;
    if (c.handler) {
      iOSRankingUtility::ReportScore("board", 10, [&](bool ok) { scoreAnswer = ok; });
      iOSRankingUtility::ReportProgress("first_gem", 50.0f, [&](bool ok) { progressAnswer = ok; });
    } else {
      iOSRankingUtility::ReportScore("board", 10);
      iOSRankingUtility::ReportProgress("first_gem", 50.0f);
    }
    const char* outcomes[] = {"スコア送信成功", "スコア送信失敗", "進捗送信成功", "進捗送信失敗"};
    for (const char* line : outcomes) EXPECT_EQ(InfoLines(line), 0) << "no outcome inside the call";
    // The handlers hold references to the two locals above, so their answers must be collected
    // before this pass of the loop ends.
    AnswerAll();
    for (const char* line : outcomes) {
      // The null test has to come first, because a std::string must not be built from a null
      // pointer. Checking all four lines also catches a wrong one: offline without a handler, both
      // failure lines are expected once and both success lines not at all.
      const bool expected = (c.scoreLine && std::string(line) == c.scoreLine) ||
                            (c.progressLine && std::string(line) == c.progressLine);
      EXPECT_EQ(InfoLines(line), expected ? 1 : 0) << line;
    }
    if (c.handler) {
      EXPECT_EQ(scoreAnswer, !c.offline);
      EXPECT_EQ(progressAnswer, !c.offline);
    }
  }
}

TEST_F(GamesServiceManagersTest, TheIosSignInDoesNothingHere) {
  bool called = false;
  iOSRankingUtility::Auth([&](bool) { called = true; });
  // Waits as long as a real sign-in would take, so that a late answer would be noticed too.
  AnswerAll();
  EXPECT_FALSE(called);
  EXPECT_FALSE(games().initialized());
  EXPECT_FALSE(StoredSignIn());
}

}  // namespace
}  // namespace nt::test
