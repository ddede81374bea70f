/*
 * Checks the per-frame rules of the run state: speed, distance counters, spawn flags, score
 * easing, end of run and revive. Most tests build a small scene with just the run state and its
 * archetype table, write fields directly to reach a situation, then step frames and compare.
 * Frames are 1/60 second, and the slowest running speed of -5 adds 5 * 0.6 / 60 = 0.05 to a
 * distance counter each frame. Stored values are read while the scene loads, so preferences must
 * be written before it is built. The last tests add the player to check the stored auras.
 */
#include <gtest/gtest.h>

#include "core/EncryptedPrefs.h"
#include "core/GameManager.h"
#include "core/PlayerSamples.h"
#include "core/PrefsKeys.h"
#include "core/RunFixture.h"
#include "player/PlayerController.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"

namespace nt::test {
namespace {

using game::GameManager;
using game::PlayerSamples;

// Just the run state and its archetype table: the frame rules in isolation.
class GameManagerTest : public RunFixture {
 protected:
  // Start has already run when this returns, so tests can check its results without a step. The
  // gem threshold of 1.5 is reached in about 30 frames at the slowest speed, while the obstacle
  // threshold of 8 needs about 160 and stays out of short tests.
  GameManager* Build() {
    LoadNew("Run", [](Scene& s) {
      GameObject* o = s.CreateObject("GameManager");
      auto* g = o->AddComponent<GameManager>();
      g->appearFreqCnt = 1.5f;
      g->appearFreqCntObs = 8;
      g->appearFreqCntBonus = 100;
      o->AddComponent<PlayerSamples>();
    });
    return GameManager::Instance();
  }
};

TEST_F(GameManagerTest, StartTakesTheArchetypeAndStoredValues) {
  prefs->SetInt(game::PLAYER_ADD_SCORE_KEY, 200);
  prefs->SetInt(game::PLAYER_LEVEL_KEY, 7);
  GameManager* g = Build();
  // No style is stored, so row 0 of the archetype table applies. The next values come from that
  // row, then from the two stored numbers, and experience falls back to 0.
  EXPECT_EQ(g->maxPlayerSpeed, -10);
  EXPECT_EQ(g->playerHandling, 2);
  EXPECT_EQ(g->playerWeight, 1);
  EXPECT_FLOAT_EQ(g->addSpeedBreak, 0.25f);
  EXPECT_EQ(g->addScoreBreak, 200);
  EXPECT_EQ(g->playerLevel, 7);
  EXPECT_EQ(g->playerExp, 0);
  EXPECT_EQ(engine->time().targetFrameRate, 60);
  EXPECT_TRUE(capture->Contains("Set player : 0"));
  EXPECT_TRUE(capture->Contains("playerAction : 0"));
  ASSERT_FALSE(engine->screen().requests().empty());
  EXPECT_EQ(engine->screen().requests().back().refreshRate, 60);
  EXPECT_TRUE(engine->screen().requests().back().fullScreen);
}

TEST_F(GameManagerTest, ArchetypeRows) {
  struct Row {
    int style;
    float maxSpeed, handling, weight, acceleration;
  };
  const Row rows[] = {{0, -10, 2, 1, 0.25f}, {1, -30, 1, 0.5f, 0.5f}, {2, -15, 1, 1, 1},
                      {3, -20, 0.75f, 2, 0.5f}, {4, -20, 1.25f, 1, 0.3f}};
  GameManager* g = Build();
  // All styles are applied to the same object, so a field that one row failed to set would keep
  // the previous row's value and be noticed.
  for (const Row& r : rows) {
    g->SetPlayerStyle(r.style);
    EXPECT_EQ(g->maxPlayerSpeed, r.maxSpeed) << r.style;
    EXPECT_EQ(g->playerHandling, r.handling) << r.style;
    EXPECT_EQ(g->playerWeight, r.weight) << r.style;
    EXPECT_FLOAT_EQ(g->addSpeedBreak, r.acceleration) << r.style;
    EXPECT_TRUE(capture->Contains("Set player : " + std::to_string(r.style)));
  }
}

TEST_F(GameManagerTest, StoredStyleOutsideTheTableFallsBackToTheFirstRow) {
  // Valid rows are 0 to 4. The fallback is reported in the log as well as applied.
  prefs->SetInt(game::PLAYER_STYLE_KEY, 9);
  GameManager* g = Build();
  EXPECT_EQ(g->maxPlayerSpeed, -10);
  EXPECT_TRUE(capture->Contains("Stored playerStyle 9 has no archetype"));
}

TEST_F(GameManagerTest, FirstFrameEndsAtTheSlowestSpeedWithCountersStill) {
  GameManager* g = Build();
  // The speed only reaches -5 within this frame and the counters do not move yet; the second frame
  // is the first to add distance.
  Step();
  EXPECT_EQ(g->playerSpeed, -5);
  EXPECT_EQ(g->distanceVal, 0);
  EXPECT_EQ(g->distanceValBonus, 0);
  Step();
  EXPECT_NEAR(g->distanceVal, 5 * 0.6f / 60, 1e-6);
}

TEST_F(GameManagerTest, ObstacleCounterRunsFromFiveHundredPoints) {
  GameManager* g = Build();
  Step();
  // Target, shown score and easing start are set to the same number so that easing cannot move the
  // score across the 500 limit.
  g->addScoreTmp = g->score = g->beforeScore = 499;
  Step(10);
  EXPECT_EQ(g->distanceValObs, 0);
  g->addScoreTmp = g->score = g->beforeScore = 500;
  Step();
  EXPECT_NEAR(g->distanceValObs, 5 * 0.6f / 60, 1e-6);
}

TEST_F(GameManagerTest, GemFlagRisesPastItsThreshold) {
  GameManager* g = Build();
  Step();  // at -5: 0.05 per frame, threshold 1.5
  int frames = 0;
  // The bound of 100 keeps a flag that never rises from hanging the test. 1.5 / 0.05 is 30 frames,
  // and float rounding decides whether the 30th sum is already above the threshold or one more is
  // needed.
  while (!g->appearFlag && frames < 100) {
    Step();
    ++frames;
  }
  EXPECT_GE(frames, 30);  // 0.05 per frame, strictly greater than 1.5
  EXPECT_LE(frames, 31);
  // Raising the flag also restarts the count, so the next gem needs the full distance again.
  EXPECT_EQ(g->distanceVal, 0);
}

TEST_F(GameManagerTest, CounterPastItsThresholdWhileOverFiresOnTheFirstPlayingFrame) {
  GameManager* g = Build();
  Step();
  g->gameState = 1;
  g->distanceVal = 5;  // well past 1.5
  Step(5);
  EXPECT_FALSE(g->appearFlag);
  // The start ramp lifts the speed to -5 before the counters each frame
  // (the end-of-play rule zeroes it after them), so the counter keeps growing.
  EXPECT_GT(g->distanceVal, 5);
  // Puts the run back in play with a forward speed. The counter was left past its threshold, so
  // one frame is enough.
  g->gameState = 0;
  g->reviveFlag = true;
  g->playerSpeed = -5;
  Step();
  EXPECT_TRUE(g->appearFlag);
  EXPECT_EQ(g->distanceVal, 0);
}

TEST_F(GameManagerTest, BonusRunEndsOneGemPastItsLength) {
  GameManager* g = Build();
  Step();
  // A bonus run is cancelled while there are no points, so the score must be above zero for the
  // gem count to be what ends it.
  g->addScoreTmp = g->score = g->beforeScore = 100;
  g->appearFlagBonus = true;
  g->maxBonusGems = 10;
  // Reaching the length is not enough: the run goes on at 10 of 10 and ends at 11.
  g->appearBonusGemsNum = 10;
  Step();
  EXPECT_TRUE(g->appearFlagBonus);
  g->appearBonusGemsNum = 11;
  Step();
  EXPECT_FALSE(g->appearFlagBonus);
  EXPECT_EQ(g->appearBonusGemsNum, 0);
  EXPECT_TRUE(g->deleteObject);
  // The clearing lasts two seconds.
  Step(119);
  EXPECT_TRUE(g->deleteObject);
  Step(2);
  EXPECT_FALSE(g->deleteObject);
}

TEST_F(GameManagerTest, NoBonusRunBeforeTheFirstPoints) {
  GameManager* g = Build();
  Step();
  g->appearFlagBonus = true;
  Step();
  EXPECT_FALSE(g->appearFlagBonus);
}

TEST_F(GameManagerTest, ScoreEasesOverHalfASecondWithTruncation) {
  GameManager* g = Build();
  Step();
  // addScoreTmp is the target, beforeScore the value easing starts from and lerp its progress. A
  // score change has to set all three, or the shown number would jump or ease from an old start.
  g->addScoreTmp = 100;
  g->beforeScore = 0;
  g->lerp = 0;
  Step(30);
  ASSERT_EQ(g->score, 100);
  // A gem: target 200, easing restarts from the shown 100.
  g->addScoreTmp = 200;
  g->lerp = 0;
  g->beforeScore = g->score;
  for (int f = 1; f <= 30; ++f) {
    Step();
    float u = std::min(2.0f * f / 60.0f, 1.0f);
    // Progress is 2/60 a frame, so frame 15 shows 150 and frame 30 shows 200. Truncation of a
    // slightly low float can show one point less, hence the tolerance of 1.
    EXPECT_NEAR(g->score, static_cast<int>(100 + 100 * u), 1) << f;
    EXPECT_LE(g->score, 200);
  }
  EXPECT_EQ(g->score, 200);
  // The start catches up with the target once easing is done, ready for the next gain.
  EXPECT_EQ(g->beforeScore, 200);
}

TEST_F(GameManagerTest, RunEndJumpsTheScoreAndHoldsTheRun) {
  GameManager* g = Build();
  Step(10);
  g->addScoreTmp = 900;
  g->beforeScore = g->score;
  g->lerp = 0;
  g->appearFlag = g->appearFlagObs = true;
  g->playerAngle = 0.3f;
  g->gameState = 1;
  // One frame is enough for the shown score to reach 900, where normal play would take 30.
  Step();
  EXPECT_EQ(g->score, 900);
  EXPECT_EQ(g->playerSpeed, 0);
  EXPECT_EQ(g->playerAngle, 0);
  EXPECT_FALSE(g->appearFlag);
  EXPECT_FALSE(g->appearFlagObs);
  // The speed is zeroed but its last value must survive, because a revive climbs back to it.
  EXPECT_EQ(g->lastPlayerSpeed, -5);  // kept from the last playing frame
}

TEST_F(GameManagerTest, LifeAtZeroEndsTheGame) {
  GameManager* g = Build();
  Step();
  g->playerLife = 0;
  Step();
  EXPECT_EQ(g->gameState, 2);
  EXPECT_EQ(g->playerSpeed, 0);
}

// Only the shown score is held at zero; the target keeps its negative value.
TEST_F(GameManagerTest, NegativeTargetShowsZero) {
  GameManager* g = Build();
  Step();
  g->addScoreTmp = -1000;
  Step(40);
  EXPECT_EQ(g->score, 0);
  EXPECT_EQ(g->addScoreTmp, -1000);
}

TEST_F(GameManagerTest, ReviveClimbsLinearlyBackToTheLastSpeed) {
  GameManager* g = Build();
  Step();
  g->reviveFlag = true;
  g->lastPlayerSpeed = -12;
  // The speed restarts from near zero although it is set to -12 here: the first frame gives -12 *
  // 0.5 / 60 = -0.1, and frame 60 gives -6.
  g->playerSpeed = -12;
  g->accSpeed = true;
  g->deleteBonus = true;
  for (int f = 1; f < 120; ++f) {
    Step();
    EXPECT_NEAR(g->playerSpeed, -12.0f * (0.5f * f / 60.0f), 1e-3) << f;
  }
  // The climb takes 120 frames. Up to three more steps absorb rounding in the timer before the
  // flag must be down.
  for (int f = 0; f < 3 && g->accSpeed; ++f) Step();
  EXPECT_FALSE(g->accSpeed);
  // -12 is beyond the -10 limit of row 0, but the clamp belongs to GameController, which this
  // scene does not have.
  EXPECT_NEAR(g->playerSpeed, -12, 1e-3);
  EXPECT_FALSE(g->deleteBonus);  // one second
}

// The auras of the best stage reached so far show from the run's first
// frame, whichever of the run state and the player starts first.
struct AuraCase {
  const char* name;
  // Decides which object is created first, and with it which component starts first.
  bool playerFirst;
};

class StoredAuraTest : public RunFixture, public ::testing::WithParamInterface<AuraCase> {};

TEST_P(StoredAuraTest, AurasUpToTheStoredStagePlayAfterTheFirstFrame) {
  // Saved before the scene is built, since the stage is read as the components start.
  game::EncryptedPrefs::SaveInt(game::ENCRYPTED_PLAYER_COLOR_STATE_KEY, 3);
  game::PlayerController* pc = nullptr;
  LoadNew("Run", [&](Scene& s) {
    auto addRun = [&] {
      GameObject* o = s.CreateObject("GameManager");
      o->AddComponent<GameManager>();
      o->AddComponent<PlayerSamples>();
    };
    auto addPlayer = [&] {
      GameObject* player = s.CreateObject("Player");
      pc = player->AddComponent<game::PlayerController>();
      for (size_t i = 0; i < pc->playerPS.size(); ++i)
        pc->playerPS[i] = game::kit::Particles(s, player, "Aura" + std::to_string(i), Vec3(0), true);
    };
    if (GetParam().playerFirst) {
      addPlayer();
      addRun();
    } else {
      addRun();
      addPlayer();
    }
  });
  Step();
  // A stored stage of 3 means auras 0, 1 and 2 play and the rest stay off.
  for (size_t i = 0; i < pc->playerPS.size(); ++i) EXPECT_EQ(pc->playerPS[i]->isPlaying(), i < 3) << "aura " << i;
}

INSTANTIATE_TEST_SUITE_P(StartOrder, StoredAuraTest,
                         ::testing::Values(AuraCase{"run_state_first", false}, AuraCase{"player_first", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, RunSceneShowsTheStoredAurasFromItsFirstFrame) {
  // A best stage is stored together with its best score.
  game::EncryptedPrefs::SaveInt(game::ENCRYPTED_PLAYER_HIGH_SCORE_KEY, 12000);
  game::EncryptedPrefs::SaveInt(game::ENCRYPTED_PLAYER_COLOR_STATE_KEY, 3);
  // Repeats the check on the real run scene, whose own creation order applies, after a single
  // frame.
  Load(game::kInGameScene);
  Step();
  auto* pc = game::PlayerController::Instance();
  ASSERT_NE(pc, nullptr);
  for (size_t i = 0; i < pc->playerPS.size(); ++i) EXPECT_EQ(pc->playerPS[i]->isPlaying(), i < 3) << "aura " << i;
}

}  // namespace
}  // namespace nt::test
