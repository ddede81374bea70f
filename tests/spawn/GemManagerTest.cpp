#include <gtest/gtest.h>

#include <cmath>

#include "spawn/SpawnFixture.h"

namespace nt::test {
namespace {

// Angle about the tunnel axis, degrees, with +x towards +y positive.
float AngleOf(const Vec3& p) { return std::atan2(p.y, p.x) * 180.0f / kPi; }
float Radius(const Vec3& p) { return std::sqrt(p.x * p.x + p.y * p.y); }
// Signed difference b - a in (-180, 180].
float Turn(float a, float b) {
  float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
  return d == -180.0f ? 180.0f : d;
}

class GemManagerTest : public SpawnFixture {
 protected:
  void SetUp() override { Build(); }
};

TEST_F(GemManagerTest, StartFillsThirtyInactiveGemsEachWithItsOwnMaterial) {
  ASSERT_EQ(gemPool().size(), 30u);
  for (GameObject* g : gemPool()) {
    EXPECT_FALSE(g->activeSelf());
    EXPECT_EQ(g->transform().parent(), &gems->thisGemsParent->transform());
    EXPECT_TRUE(g->GetComponent<MeshRenderer>()->hasOwnMaterial());
  }
}

TEST_F(GemManagerTest, NothingSpawnsWithoutTheFlag) {
  Step(10);
  EXPECT_EQ(gems->instanceGem, nullptr);
  EXPECT_EQ(ActiveCount(gemPool()), 0);
}

TEST_F(GemManagerTest, NormalGemsWanderOnTheSpawnCircleByWholeDegreeSteps) {
  gm->spawnTransInterval = 20;
  float lastAngle = -90;  // the first gem starts from the bottom of the circle
  for (int i = 0; i < 12; ++i) {
    GameObject* g = SpawnGem();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(gm->appearFlag);
    EXPECT_FALSE(gems->atOnce);
    const Vec3 p = g->transform().position();
    // Placed this frame at the spawn depth (the flight starts next frame).
    EXPECT_NEAR(p.z, 15, 1e-4);
    EXPECT_NEAR(Radius(p), 0.45f, 1e-4);
    EXPECT_TRUE(ApproxEqual(gems->beforeObjectsPos, p));
    EXPECT_GE(gems->random, -20);
    EXPECT_LT(gems->random, 20);
    EXPECT_NEAR(Turn(lastAngle, AngleOf(p)), static_cast<float>(gems->random), 1e-2) << i;
    lastAngle = AngleOf(p);
    EXPECT_EQ(GemColor(g), gems->objNormalColor);
    EXPECT_EQ(g->GetComponent<MeshFilter>()->mesh, normalMesh);
    EXPECT_TRUE(ApproxEqual(g->transform().localScale(), Vec3(8)));
    // Facing the axis, then tipped about its own x: its up axis looks inwards.
    const Vec3 inwards = glm::normalize(Vec3(-p.x, -p.y, 0));
    EXPECT_TRUE(ApproxEqual(g->transform().up(), inwards, 1e-4f)) << i;
  }
}

TEST_F(GemManagerTest, IntervalZeroLinesTheGemsUpAtTheBottom) {
  gm->spawnTransInterval = 0;
  for (int i = 0; i < 5; ++i) {
    GameObject* g = SpawnGem();
    EXPECT_EQ(gems->random, 0);
    EXPECT_TRUE(ApproxEqual(g->transform().position(), Vec3(0, -0.45f, 15), 1e-5f)) << i;
  }
}

TEST_F(GemManagerTest, TheThirtyFirstGemIsTheFirstOneTakenBackInFlight) {
  gm->spawnTransInterval = 0;
  GameObject* first = SpawnGem();
  for (int i = 0; i < 29; ++i) SpawnGem();
  EXPECT_TRUE(first->activeSelf());
  EXPECT_LT(Z(first), 14);  // still flying
  EXPECT_EQ(SpawnGem(), first);
  EXPECT_NEAR(Z(first), 15, 1e-4);
}

TEST_F(GemManagerTest, BonusGemsFollowOneFixedStepInBlue) {
  gm->score = gm->addScoreTmp = gm->beforeScore = 1000;  // no bonus run at 0 points
  GameObject* g = SpawnGem(true);
  ASSERT_TRUE(gems->atOnce);
  const int step = gems->bonusRot;
  EXPECT_EQ(step, 30 * gems->bonusRandomForRot);
  EXPECT_GE(gems->bonusRandomForRot, -1);
  EXPECT_LE(gems->bonusRandomForRot, 1);
  float lastAngle = AngleOf(g->transform().position());
  EXPECT_NEAR(Turn(-90, lastAngle), static_cast<float>(step), 1e-2);
  for (int i = 0; i < 4; ++i) {
    gm->appearFlagBonus = true;
    g = SpawnGem(true);
    const Vec3 p = g->transform().position();
    EXPECT_NEAR(Turn(lastAngle, AngleOf(p)), static_cast<float>(step), 1e-2);
    EXPECT_NEAR(Radius(p), 0.45f, 1e-4);
    lastAngle = AngleOf(p);
    EXPECT_EQ(GemColor(g), gems->objBonusColor);
    EXPECT_EQ(g->GetComponent<MeshFilter>()->mesh, bonusMesh);
  }
  EXPECT_EQ(gm->appearBonusGemsNum, 5);
}

// The run state raises a gem flag every frame and the bonus flag once; the
// run holds as many bonus gems as the spawner allows before the run state ends it.
struct BonusRun {
  float speed;
  int score;
  int gems;
  float nextDistance;
};

class GemManagerBonusRun : public SpawnFixture, public ::testing::WithParamInterface<BonusRun> {};

TEST_P(GemManagerBonusRun, LengthFollowsTheSpeedAndTheScore) {
  const BonusRun c = GetParam();
  Build();
  gm->appearFreqCnt = 0;  // a gem every frame
  gm->score = gm->addScoreTmp = gm->beforeScore = c.score;
  gm->playerSpeed = c.speed;
  gm->appearFlagBonus = true;
  int bonus = 0;
  int normalAfter = 0;
  GameObject* last = nullptr;
  for (int frame = 0; frame < 60 && normalAfter == 0; ++frame) {
    Step();
    gm->playerSpeed = c.speed;  // nothing here clamps towards the top speed
    if (gems->instanceGem == last) continue;
    last = gems->instanceGem;
    if (GemColor(last) == gems->objBonusColor) {
      ++bonus;
    } else if (bonus > 0) {
      ++normalAfter;
    }
  }
  EXPECT_EQ(bonus, c.gems);
  EXPECT_EQ(normalAfter, 1);
  EXPECT_FALSE(gems->atOnce);  // the normal gem after the run resets it
  EXPECT_FLOAT_EQ(gm->appearFreqCntBonus, c.nextDistance);
  EXPECT_EQ(gm->appearBonusGemsNum, 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, GemManagerBonusRun,
                         ::testing::Values(BonusRun{-12.7f, 5000, 13, 170}, BonusRun{-5, 100000, 21, 100},
                                           BonusRun{-5, 99999, 6, 100}, BonusRun{-25, 250000, 41, 300}));

TEST_F(GemManagerTest, ABonusRunWithoutANormalGemBetweenKeepsTheFirstRunsDraw) {
  gm->score = gm->addScoreTmp = gm->beforeScore = 1000;
  gm->playerSpeed = -8;
  SpawnGem(true);
  const int step = gems->bonusRot;
  EXPECT_EQ(gm->maxBonusGems, 8);
  // The run ends; the next one starts at a new speed before any normal gem.
  gm->appearFlagBonus = false;
  gm->appearBonusGemsNum = 0;
  gm->playerSpeed = -14;
  SpawnGem(true);
  EXPECT_EQ(gems->bonusRot, step);
  EXPECT_EQ(gm->maxBonusGems, 8);
  EXPECT_FLOAT_EQ(gm->appearFreqCntBonus, 130);
  // A normal gem in between lets the next run draw afresh.
  SpawnGem(false);
  SpawnGem(true);
  EXPECT_EQ(gm->maxBonusGems, 14);
  EXPECT_FLOAT_EQ(gm->appearFreqCntBonus, 190);
}

TEST_F(GemManagerTest, WithoutATemplateTheFlagIsConsumedAndNothingAppears) {
  LoadNew("Bare", [](Scene& s) {
    s.CreateObject("GameManager")->AddComponent<GameManager>()->appearFreqCnt = kNever;
    s.CreateObject("GemManager")->AddComponent<GemManager>();
  });
  GameManager* g = GameManager::Instance();
  g->appearFlag = true;
  Step();
  EXPECT_FALSE(g->appearFlag);
  EXPECT_EQ(GemManager::Instance()->instanceGem, nullptr);
}

}  // namespace
}  // namespace nt::test
