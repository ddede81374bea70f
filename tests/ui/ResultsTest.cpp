// The HUD at the run's end: the run-over phase with the stored best and the
// new-best record, the final results, the way they follow a revive, the
// connection test, and the results' buttons.

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/GameController.h"
#include "engine/PrefsStore.h"
#include "stage/ProgressStatusManager.h"
#include "ui/RestartReactionFrameTop.h"
#include "ui/RunEndFixture.h"
#include "ui/TextHighlightScoreCenter.h"

namespace nt::test {
namespace {

// Drives the real run scene through its end and checks what the HUD, the store, the leaderboard,
// the analytics and the log make of it. Most tests store a best, start the run, end it, step one
// frame and then press buttons by name. The order matters: the stored best is read and sent to the
// leaderboard at the start, and the HUD reacts to an end only in the next step. Presses act at
// once, so checks right after one need no step.
class ResultsTest : public RunEndFixture {
 protected:
  // A fresh store and session for each case of a table.
  void NewSession() {
    // The engine goes first, while the store it worked with is still alive. The new store is then
    // made active before the new engine and session are built.
    engine.reset();
    prefs = std::make_unique<PrefsStore>();
    PrefsStore::SetActive(prefs.get());
    engine = std::make_unique<Engine>(1);
    platform::InstallHeadlessBackends(*engine);
    // A fresh session has no runs recorded, and it has to be installed again because the engine it
    // was tied to is gone.
    session = game::GameSession();
    session.Install(*engine);
  }
  bool Active(const char* name) {
    // A name that is not found counts as inactive, the same as an object hidden by its parent.
    GameObject* o = scene().Find(name);
    return o && o->activeInHierarchy();
  }
};

TEST_F(ResultsTest, ANewBestIsStrictlyHigherAndOnlyAtTheStandardPointsPerGem) {
  struct Case {
    const char* what;
    int stored;
    int score;
    int perGem;
    bool newBest;
  };
  // The last two rows beat the stored best and still expect no record, since their points per gem
  // are not 100. 1100 at 100, 2200 at 200 and 110 at 10 are all worth 11 gems.
  const Case cases[] = {
      {"a higher score", 1000, 1100, 100, true},
      {"the first score above nothing stored", 0, 100, 100, true},
      {"a score equal to the best", 1100, 1100, 100, false},
      {"a lower score", 1500, 1100, 100, false},
      {"a higher score at 200 points per gem", 1000, 2200, 200, false},
      {"a higher score at 10 points per gem", 0, 110, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewSession();
    // Stored with stage 3 while the run ends in stage 5, so the stored stage shows whether it was
    // rewritten together with the best or left with it.
    StoreBest(c.stored, 3);
    StartRun();
    // The stored best reached the leaderboard before the first frame.
    EXPECT_EQ(Board(), std::vector<int64_t>{c.stored});
    gm().addScoreBreak = c.perGem;
    EndRun(c.score, 5);
    Step();

    EXPECT_EQ(canvas->phase(), game::CanvasManager::Phase::RunOver);
    EXPECT_EQ(canvas->newBest(), c.newBest);
    EXPECT_EQ(StoredBest(), c.newBest ? c.score : c.stored);
    EXPECT_EQ(StoredStage(), c.newBest ? 5 : 3);
    // The label shows the best from before this run, beaten or not.
    EXPECT_TRUE(canvas->highScore->enabled());
    EXPECT_EQ(canvas->highScore->text(), std::to_string(c.stored));
    EXPECT_TRUE(canvas->highScoreText->enabled());
    EXPECT_EQ(game::TextHighlightScoreCenter::Instance()->highlightFlag, c.newBest);
    EXPECT_EQ(canvas->ScoreCenter->color, c.newBest ? canvas->highScoreCenterColor : Color(1, 1, 1, 1));
    EXPECT_EQ(canvas->ScoreCenter->transform().localPosition(), game::CanvasManager::kScoreCenterHome);
    EXPECT_EQ(Events(), c.newBest ? std::vector<std::string>{"high_score"} : std::vector<std::string>{});
    if (c.newBest) {
      const auto& e = engine->services().Get<game::AnalyticsService>()->sentEvents().back();
      // Stops the case here if the count is wrong, as the next lines index into the parameters.
      ASSERT_EQ(e.params.size(), 3u);
      EXPECT_EQ(std::get<int64_t>(e.params[1].value), 5);
      EXPECT_EQ(std::get<int64_t>(e.params[2].value), c.score);
    }
    auto expected = std::vector<int64_t>{c.stored};
    // A record goes ahead of the value sent at the start: 1000 stored and 1100 scored give {1100,
    // 1000}.
    if (c.newBest) expected.insert(expected.begin(), c.score);
    EXPECT_EQ(Board(), expected);
    EXPECT_TRUE(Active("grayCurtain"));
    EXPECT_FALSE(Active("buttonGoHome"));
    EXPECT_TRUE(Dialogs().empty());
  }
}

TEST_F(ResultsTest, TheFirstStartStoresZerosAndReportsZero) {
  // -1 stands for a store without a best, which differs from the 0 that the first start writes.
  EXPECT_EQ(StoredBest(), -1);
  StartRun();
  EXPECT_EQ(StoredBest(), 0);
  EXPECT_EQ(StoredStage(), 0);
  EXPECT_EQ(Board(), std::vector<int64_t>{0});
}

TEST_F(ResultsTest, OfflineTheScoreIsNeitherComparedNorStoredAndTheResultsGoOn) {
  // Offline before the start, so that even the stored best of 1000 is not sent and the board stays
  // empty.
  SetOffline();
  StoreBest(1000, 2);
  StartRun();
  // 5000 would beat the stored 1000 if the connection were there.
  EndRun(5000, 3);
  Step(60);
  ASSERT_EQ(Dialogs(), std::vector<std::string>{"Internet Connection Lost"});  // once per run-over phase
  EXPECT_EQ(game::Dialog::Instance()->box().message(), "Please check it out and score will not be registered.");
  EXPECT_FALSE(canvas->highScore->enabled());
  EXPECT_FALSE(canvas->highScoreText->enabled());
  EXPECT_FALSE(canvas->newBest());
  EXPECT_FALSE(game::TextHighlightScoreCenter::Instance()->highlightFlag);
  EXPECT_EQ(canvas->ScoreCenter->color, Color(1, 1, 1, 1));
  EXPECT_EQ(StoredBest(), 1000);
  EXPECT_EQ(StoredStage(), 2);
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(Board().empty());
  EXPECT_TRUE(Active("grayCurtain"));
  EXPECT_TRUE(Active("buttonRevive"));  // the offer stands all the same
}

TEST_F(ResultsTest, AFirstEndShowsOnlyTheRunOverPhaseUntilTheOfferEnds) {
  StartRun();
  EndRun(1100);
  // Seven seconds at 60 frames per second: the offer does not give way to the results by itself in
  // that time.
  Step(7 * 60);
  EXPECT_EQ(canvas->phase(), game::CanvasManager::Phase::RunOver);
  // atOnce marks the run-over phase as shown, atOnce2 the final results.
  EXPECT_TRUE(canvas->atOnce);
  EXPECT_FALSE(canvas->atOnce2);
  for (const char* hidden : {"buttonGoHome", "buttonShowLeaderboard", "restartText"}) EXPECT_FALSE(Active(hidden)) << hidden;
  ASSERT_TRUE(Press("buttonReviveSkip"));
  EXPECT_EQ(canvas->phase(), game::CanvasManager::Phase::Results);
  for (const char* shown : {"grayCurtain", "buttonGoHome", "buttonShowLeaderboard", "restartText"}) {
    EXPECT_TRUE(Active(shown)) << shown;
  }
  EXPECT_EQ(Events(), (std::vector<std::string>{"high_score", "result"}));
  // The gem count is separate from the score: this end sets 1100 points but leaves the count at 0.
  EXPECT_EQ(InfoLines("宝石破壊数：0"), 1);
  EXPECT_EQ(InfoLines("リザルト画面なう"), 1);
  EXPECT_EQ(InfoLines("リバイブ後のリザルト画面なう"), 0);
}

TEST_F(ResultsTest, ARevivedRunsEndShowsBothPhasesInOneFrame) {
  StartRun();
  EndRun(1100);
  Step();
  ASSERT_TRUE(Press("buttonRevive"));
  int frames = 0;
  // The revive takes several frames. The limit of 300 turns one that never finishes into a failure
  // instead of an endless loop.
  while (gm().gameState != 0 && frames < 300) {
    Step();
    ++frames;
  }
  ASSERT_EQ(gm().gameState, 0);
  // Back to the playing HUD.
  EXPECT_EQ(canvas->phase(), game::CanvasManager::Phase::Playing);
  EXPECT_EQ(canvas->ScoreCenter->color, Color(1, 1, 1, 0.6f));
  EXPECT_FALSE(game::TextHighlightScoreCenter::Instance()->highlightFlag);
  for (const char* hidden : {"grayCurtain", "buttonGoHome", "buttonShowLeaderboard", "restartText",
                             "ProgressStatusResult", "buttonRevive", "buttonReviveSkip"}) {
    EXPECT_FALSE(Active(hidden)) << hidden;
  }
  EXPECT_FALSE(canvas->highScore->enabled());
  EXPECT_FALSE(canvas->highScoreText->enabled());
  Step(30);

  gm().breakGemCnt = 25;
  EndRun(2500, 1);
  Step();  // one frame: the run-over phase and the final phase
  EXPECT_TRUE(canvas->atOnce);
  EXPECT_TRUE(canvas->atOnce2);
  EXPECT_EQ(canvas->phase(), game::CanvasManager::Phase::Results);
  // The best to beat is now the 1100 this same run stored at its first end.
  EXPECT_EQ(canvas->highScore->text(), "1100");
  EXPECT_EQ(StoredBest(), 2500);
  EXPECT_EQ(StoredStage(), 1);
  for (const char* shown : {"grayCurtain", "buttonGoHome", "buttonShowLeaderboard", "restartText"}) {
    EXPECT_TRUE(Active(shown)) << shown;
  }
  EXPECT_EQ(Events(), (std::vector<std::string>{"high_score", "revive_game", "high_score_revived", "result_revived"}));
  EXPECT_EQ(InfoLines("宝石破壊数：25"), 1);
  EXPECT_EQ(InfoLines("リバイブ後のリザルト画面なう"), 1);
  // This text is also the tail of the revived line, so 0 holds only because InfoLines does not
  // count partial matches.
  EXPECT_EQ(InfoLines("リザルト画面なう"), 0);
  // The results panel shows the final score's row (2000 to 4000), not the first end's.
  auto* panel = game::ProgressStatusManager::Instance();
  EXPECT_TRUE(panel->progressStatus->activeInHierarchy());
  // 2500 lies a quarter of the way through the row: (2500 - 2000) / (4000 - 2000) = 0.25.
  EXPECT_FLOAT_EQ(panel->barValue, 0.25f);
  EXPECT_EQ(panel->noteBeforeText->text(), "2000");
  // No second offer.
  Step(60);
  EXPECT_FALSE(Active("buttonRevive"));
  // The 60 further frames add no event, so both phases report once per end.
  EXPECT_EQ(Events().size(), 4u);

  // The report: both run ends stored a best; the HUD shows the results.
  nlohmann::json report;
  session.WriteReport(*engine, report);
  ASSERT_EQ(report.at("runs").size(), 2u);
  EXPECT_EQ(report["runs"][0]["newBest"], true);
  EXPECT_EQ(report["runs"][0]["revived"], false);
  EXPECT_EQ(report["runs"][1]["newBest"], true);
  EXPECT_EQ(report["runs"][1]["revived"], true);
  EXPECT_EQ(report.at("hud"), "results");
}

TEST_F(ResultsTest, TheReportTellsEachRunsNewBestAndTheHudPhase) {
  StoreBest(5000, 4);
  StartRun();
  nlohmann::json report;
  session.WriteReport(*engine, report);
  EXPECT_EQ(report.at("hud"), "playing");
  EndRun(1100);
  Step();
  // Emptied so that values from the first report cannot satisfy the checks below.
  report = {};
  session.WriteReport(*engine, report);
  EXPECT_EQ(report.at("hud"), "runOver");
  ASSERT_EQ(report.at("runs").size(), 1u);
  EXPECT_EQ(report["runs"][0]["newBest"], false);
}

TEST_F(ResultsTest, AnEndByTheLifeRulesHidesTheScoreAndTintsThePanel) {
  StartRun();
  // State 2 is set directly and leads to a phase of its own, without the curtain or the score.
  gm().gameState = 2;
  Step();
  EXPECT_FALSE(canvas->ScoreCenter->enabled());
  EXPECT_EQ(canvas->timeAlertPanel->color, canvas->gameOverPanelColor);
  EXPECT_FALSE(Active("buttonInGameRestart"));
  EXPECT_FALSE(Active("buttonInGameTitle"));
  EXPECT_FALSE(Active("grayCurtain"));
  EXPECT_EQ(canvas->phase(), game::CanvasManager::Phase::EndedByLife);
}

TEST_F(ResultsTest, TheLeaderboardButtonOpensTheBoardAndWarnsWhenSignedOut) {
  for (bool signedIn : {false, true}) {
    SCOPED_TRACE(signedIn ? "signed in" : "signed out");
    NewSession();
    // Saved after NewSession, which replaces the store, and before the run starts.
    if (signedIn) game::EncryptedPrefs::SaveBool(game::GAME_CENTER_AUTH_KEY, true);
    StartRun();
    EndRun(1100);
    Step();
    ASSERT_TRUE(Press("buttonReviveSkip"));
    // Drops the sounds made so far, so that the count below covers this press alone.
    audio().ClearRecords();
    ASSERT_TRUE(Press("buttonShowLeaderboard"));
    EXPECT_TRUE(canvas->animationButtonShowLeaderboard);
    EXPECT_EQ(Dialogs(), signedIn ? std::vector<std::string>{} : std::vector<std::string>{"Google Play Games Unavailable"});
    // The view opens in both cases; the dialog warns but does not block it.
    EXPECT_TRUE(engine->services().Get<game::GamesService>()->viewOpen());
    const auto& r = audio().records();
    EXPECT_EQ(std::count_if(r.begin(), r.end(), [](const auto& x) { return x.label == "SETap"; }), 1);
    // Half a second is 30 frames at 60 per second, plus one.
    Step(31);  // the ring's fast half second clears the flag
    EXPECT_FALSE(canvas->animationButtonShowLeaderboard);
  }
}

TEST_F(ResultsTest, GoHomeSpinsItsRingAndLeavesThroughTheSecondBootScene) {
  StartRun();
  Step(60);  // the opening fade
  EndRun(1100);
  Step();
  ASSERT_TRUE(Press("buttonReviveSkip"));
  ASSERT_TRUE(Press("buttonGoHome"));
  EXPECT_TRUE(canvas->animationButtonGoHome);
  // Leaving is not immediate: the scene changes within these 62 frames, a little over a second.
  Step(62);
  EXPECT_EQ(engine->sceneHistory().back(), game::kInitSecondScene);
}

TEST_F(ResultsTest, TheCurtainPressRestartsWithItsEventAndTheFrameBars) {
  StartRun();
  Step(60);  // the opening fade
  EndRun(1100);
  Step();
  ASSERT_TRUE(Press("buttonReviveSkip"));
  ASSERT_TRUE(Press("grayCurtain"));
  EXPECT_EQ(Events(), (std::vector<std::string>{"high_score", "result", "restart_game"}));
  EXPECT_TRUE(game::RestartReactionFrameTop::Instance()->reactionFlag);
  EXPECT_TRUE(scene().FindComponent<game::GameController>()->restartFlag);
  Step(62);
  // The restart loads the same scene again, so its name alone would prove nothing; the second
  // history entry does.
  ASSERT_EQ(engine->sceneHistory().size(), 2u);
  EXPECT_EQ(engine->sceneHistory().back(), game::kInGameScene);
}

}  // namespace
}  // namespace nt::test
