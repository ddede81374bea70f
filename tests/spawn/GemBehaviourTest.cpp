/*
 * Drives single pooled gems through their life with two behaviours, GemControllerTest and
 * GemController. Each test spawns a gem through the fixture, steps frames so its start code and
 * flight run, then either lets physics work or calls OnTriggerContact directly and reads the
 * results at once. A contact reaches well beyond the gem: the shared game manager's score, speed
 * and counters, the particle emitters, the sounds and the player's effects all change with it. A
 * spawned gem has to be stepped once before its Rigidbody and laser can be relied on, because its
 * start code is run by that step.
 */
#include <gtest/gtest.h>

#include "engine/TweenSystem.h"
#include "spawn/SpawnFixture.h"

namespace nt::test {
namespace {

class GemControllerTestTest : public SpawnFixture {
 protected:
  void SetUp() override {
    Build();
    // A zero interval makes the random turn between gems zero, so each gem appears at the bottom
    // of the circle, (0, -0.45, 15). The fixed coordinates used below depend on this.
    gm->spawnTransInterval = 0;
    // The three score fields start out equal so that no score change is pending, and the gains
    // below can be read as plain differences from 1000.
    gm->score = gm->addScoreTmp = gm->beforeScore = 1000;
  }
  GemControllerTest* Behaviour(GameObject* g) { return g->GetComponent<GemControllerTest>(); }
  const ParticleSystem& Ps(Component* c) { return *c->GetComponent<ParticleSystem>(); }
};

TEST_F(GemControllerTestTest, FliesAtTheRunSpeedWithItsFadingLaser) {
  GameObject* g = SpawnGem();
  auto* b = Behaviour(g);
  Step();  // start step: the laser begins transparent, then the first flight frame
  ASSERT_NE(b->rb, nullptr);
  ASSERT_NE(b->lr, nullptr);
  EXPECT_EQ(b->rb->velocity(), Vec3(0, 0, -5));
  // Sixty frames are one second, or 5 units of flight, so the gem is near depth 10. The tolerance
  // of 0.1 leaves room for one extra frame of travel, 5 / 60 = 0.083.
  Step(60);
  const Vec3 p = g->transform().position();
  EXPECT_NEAR(p.z, 15 - 5.0f, 0.1f);
  EXPECT_TRUE(ApproxEqual(b->laserStartPos, Vec3(1.49f * p.x, 1.49f * p.y, p.z)));
  EXPECT_TRUE(ApproxEqual(b->lr->GetPosition(0), b->laserStartPos));
  EXPECT_TRUE(ApproxEqual(b->lr->GetPosition(1), Vec3(1.49f * p.x, 1.49f * p.y, p.z - 30)));
  // Alpha is linear in depth over the 30 units from 15 down to -15; at depth 10 it is 25 / 30 =
  // 0.83.
  EXPECT_NEAR(b->gemLaserColor.a, (p.z + 15) / 30, 1e-5);
  EXPECT_EQ(b->lr->startColor, b->gemLaserColor);
  EXPECT_EQ(b->lr->endColor, b->gemLaserColor);
  EXPECT_EQ(b->gemLaserColor.r, 255);
}

TEST_F(GemControllerTestTest, TheLaserStartsTransparentBlack) {
  GameObject* g = SpawnGem();
  // A full Step would also run the first frame update, which replaces the start colour with the
  // depth-based one.
  engine->scene()->RunPendingStarts();  // only the start step
  EXPECT_EQ(Behaviour(g)->lr->startColor, Color(0, 0, 0, 0));
  EXPECT_EQ(Behaviour(g)->lr->endColor, Color(0, 0, 0, 0));
}

TEST_F(GemControllerTestTest, LaserAlphaByDepthIsNotClamped) {
  // The last case lies past the end of the fade: (-16.5 + 15) / 30 = -0.05. It is still short of
  // the depth where a gem is switched off, so the negative alpha can be observed.
  const std::pair<float, float> cases[] = {{15, 1}, {0, 0.5f}, {-15, 0}, {-16.5f, -0.05f}};
  GameObject* g = SpawnGem();
  // With a time scale of 0 the updates still run but the velocity moves nothing, so the alpha is
  // computed for exactly the depth given to Teleport.
  engine->time().timeScale = 0;  // hold the gem where it is put
  Step();
  for (auto [z, alpha] : cases) {
    Teleport(g, Vec3(0, -0.45f, z));
    Step();
    EXPECT_NEAR(Behaviour(g)->gemLaserColor.a, alpha, 1e-5) << z;
    EXPECT_TRUE(g->activeSelf());
  }
}

TEST_F(GemControllerTestTest, AnUntouchedGemVanishesPastThePlayerWithoutPenalty) {
  GameObject* g = SpawnGem();
  // The gem leaves at about depth -17. After 360 frames it has flown 30 units and is near -15; the
  // next 60 frames bring it to the limit after about 24 of them.
  Step(60 * 6);  // 32 units at speed 5 take 6.4 s
  EXPECT_TRUE(g->activeSelf());
  Step(60);
  EXPECT_FALSE(g->activeSelf());
  EXPECT_EQ(gm->addScoreTmp, 1000);
  EXPECT_EQ(gm->breakGemCnt, 0);
}

// One combination of gem kind and score mode, with the points it should bring. The kind changes
// the colours but not the points.
struct Break {
  bool bonus;
  bool highScore;
  int scoreGain;
};

// Deriving from the plain fixture reuses its SetUp, so every parameter set starts from the same
// built scene and 1000 points.
class GemControllerTestBreak : public GemControllerTestTest, public ::testing::WithParamInterface<Break> {};

TEST_P(GemControllerTestBreak, ScoresSpeedsUpAndFiresItsEffectsInOrder) {
  const Break c = GetParam();
  GameObject* g = SpawnGem(c.bonus);
  Step();
  gm->playerHighScoreMode = c.highScore;
  gm->playerSpeed = -8;
  // lerp and the pulse's t below are given values other than 0, so that finding 0 afterwards shows
  // the break has reset them.
  gm->lerp = 0.7f;
  audio().ClearRecords();
  const Vec3 p = g->transform().position();
  pulse->t = 1;

  // Calling the handler directly keeps the break inside this frame. No particle ages and no update
  // runs before the checks, which is why exact counts and values can be compared.
  Behaviour(g)->OnTriggerContact(*catcher);

  EXPECT_EQ(gm->addScoreTmp, 1000 + c.scoreGain);
  // This field stays at 100 even when the high score mode adds 200, so the doubling shows in
  // addScoreTmp and not here.
  EXPECT_EQ(Behaviour(g)->addScoreFinaly, 100);
  EXPECT_EQ(gm->lerp, 0);
  EXPECT_EQ(gm->beforeScore, gm->score);
  // Forward speed is negative, so subtracting addSpeedBreak makes the run faster.
  EXPECT_FLOAT_EQ(gm->playerSpeed, -8 - gm->addSpeedBreak);
  EXPECT_EQ(gm->breakGemCnt, 1);
  EXPECT_FALSE(g->activeSelf());

  // Bursts at the player's depth, at the gem's x and y, in the gem's colours.
  const Color gemColor = c.bonus ? gems->objBonusColor : gems->objNormalColor;
  const Color debrisColor = c.bonus ? debris2->blue : debris2->green;
  EXPECT_EQ(Ps(debris1).particleCount(), 15);
  // The gem itself is still near depth 15 here. Its x and y are used, but the depth is replaced by
  // a fixed one: -14 for the debris and -13.8 for the floor.
  EXPECT_TRUE(ApproxEqual(debris1->transform().position(), Vec3(p.x, p.y, -14)));
  EXPECT_EQ(Ps(floor).particleCount(), 1);
  EXPECT_TRUE(ApproxEqual(floor->transform().position(), Vec3(p.x, p.y, -13.8f)));
  EXPECT_EQ(Ps(floor).particles()[0].startColor, gemColor);
  EXPECT_EQ(floor->psSub[0]->particles()[0].startColor, gemColor);
  EXPECT_EQ(floor->psShockWave->particleCount(), 30);
  EXPECT_EQ(floor->psShockWave->particles()[0].startColor, Color(1, 1, 1, 0.5f));  // keeps its own
  for (Component* d : {static_cast<Component*>(debris2), static_cast<Component*>(debris2copy)}) {
    EXPECT_EQ(Ps(d).particleCount(), 15);
    EXPECT_EQ(Ps(d).particles()[0].startColor, debrisColor);
    EXPECT_TRUE(ApproxEqual(d->transform().position(), Vec3(p.x, p.y, -14)));
  }

  // Comparing whole vectors checks the order as well as the names, and fails on an additional
  // sound too.
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"SEBreak", "SEVacuum"}));
  EXPECT_EQ(pulse->t, 0);
  EXPECT_TRUE(player->playerZeroVacuum->isPlaying());
  EXPECT_TRUE(player->playerOneVacuum->isPlaying());
  EXPECT_EQ(sphere->t, 0.5f);
}

// All four combinations are run: high score mode doubles 100 to 200 for both kinds, and a bonus
// gem alone still gives 100.
INSTANTIATE_TEST_SUITE_P(Kinds, GemControllerTestBreak,
                         ::testing::Values(Break{false, false, 100}, Break{false, true, 200}, Break{true, false, 100},
                                           Break{true, true, 200}));

TEST_F(GemControllerTestTest, OnlyTheGemCatcherBreaksAGem) {
  GameObject* g = SpawnGem();
  Step();
  audio().ClearRecords();
  Behaviour(g)->OnTriggerContact(*body);    // "Player"
  Behaviour(g)->OnTriggerContact(*sensor);  // "PlayerObs"
  EXPECT_TRUE(g->activeSelf());
  EXPECT_EQ(gm->addScoreTmp, 1000);
  EXPECT_EQ(gm->breakGemCnt, 0);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(Ps(debris1).particleCount(), 0);
}

TEST_F(GemControllerTestTest, AGemFlyingIntoTheCatcherBreaksThroughPhysics) {
  GameObject* g = SpawnGem();
  // The catcher is put in line with the gem, at the same x and y, so that flight along z is enough
  // to bring them together.
  catcher->transform().SetPosition(Vec3(0, -0.45f, -13));
  Step();
  Teleport(g, Vec3(0, -0.45f, -8));  // touching about 58 frames later at speed 5
  // Fifty frames carry the gem 4.17 units, from -8 to about -12.17, which is still short of the
  // catcher. Twenty more frames would take it past -13, so the contact falls between the two
  // checks.
  Step(50);
  EXPECT_TRUE(g->activeSelf());
  EXPECT_EQ(gm->breakGemCnt, 0);
  Step(20);
  EXPECT_FALSE(g->activeSelf());
  EXPECT_EQ(gm->breakGemCnt, 1);
  EXPECT_EQ(gm->addScoreTmp, 1100);
}

TEST_F(GemControllerTestTest, OnlyARunBeingPlayedScores) {
  // Over, game over by life, and both pauses: the catcher touching a gem
  // adds nothing and breaks nothing.
  for (int state : {1, 2, 3, 1000}) {
    SCOPED_TRACE(state);
    // Each state gets a fresh gem, spawned and started while the run is still being played; only
    // then is the state changed.
    GameObject* g = SpawnGem();
    Step();
    gm->gameState = state;
    audio().ClearRecords();
    Behaviour(g)->OnTriggerContact(*catcher);
    EXPECT_TRUE(g->activeSelf());
    EXPECT_EQ(gm->addScoreTmp, 1000);
    EXPECT_EQ(gm->breakGemCnt, 0);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Ps(debris1).particleCount(), 0);
    // The ignored contact leaves the gem active, so it is put away by hand and the run state
    // restored before the next pass.
    g->SetActive(false);
    gm->gameState = 0;
  }
}

TEST_F(GemControllerTestTest, AfterTheRunEndsAGemMeetingTheCatcherScoresNothing) {
  GameObject* g = SpawnGem();
  catcher->transform().SetPosition(Vec3(0, -0.45f, -13));
  Step();
  gm->gameState = 1;  // the world stands still; the rig may still turn the catcher
  // The gem is placed right on the catcher, so the overlap does not depend on flight, which has
  // stopped. The contact may be reported, but it must not count.
  Teleport(g, Vec3(0, -0.45f, -13));
  Step(5);
  EXPECT_TRUE(g->activeSelf());
  EXPECT_EQ(gm->addScoreTmp, 1000);
  EXPECT_EQ(gm->breakGemCnt, 0);
}

TEST_F(GemControllerTestTest, ARevivesClearingTakesTheBonusGemsAndLeavesTheNormalOnes) {
  // Normal and bonus gems are interleaved in the pool, so a clearing that went by position rather
  // than by kind would be caught.
  GameObject* normal1 = SpawnGem(false);
  GameObject* bonus1 = SpawnGem(true);
  GameObject* bonus2 = SpawnGem(true);
  GameObject* normal2 = SpawnGem(false);
  Step();
  EXPECT_EQ(gm->appearBonusGemsNum, 2);
  // As a revive leaves it: the bonus flag is raised again by a late spawn.
  gm->appearFlagBonus = true;
  gm->deleteBonus = true;
  audio().ClearRecords();
  // One step is enough: each bonus gem sees the flag in its own update, switches itself off and is
  // taken out of the count, which falls from 2 to 0.
  Step();
  EXPECT_FALSE(bonus1->activeSelf());
  EXPECT_FALSE(bonus2->activeSelf());
  EXPECT_TRUE(normal1->activeSelf());
  EXPECT_TRUE(normal2->activeSelf());
  EXPECT_FALSE(gm->appearFlagBonus);
  EXPECT_EQ(gm->appearBonusGemsNum, 0);
  // A cleared gem goes without the effects of a break: no points, no sound and no debris.
  EXPECT_EQ(gm->addScoreTmp, 1000);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(Ps(debris2).particleCount(), 0);
  // The run state lifts the clearing after a second; normal gems fly on.
  Step(60);
  EXPECT_FALSE(gm->deleteBonus);
  EXPECT_TRUE(normal1->activeSelf());
}

// The first gem behaviour.
class GemControllerOlder : public SpawnFixture {
 protected:
  void SetUp() override {
    // The option puts GemController on the spawned gems instead of GemControllerTest, which is
    // what makes Behaviour below find its component.
    Build({.olderGem = true});
    gm->spawnTransInterval = 0;
    gm->score = gm->addScoreTmp = gm->beforeScore = 1000;
  }
  GemController* Behaviour(GameObject* g) { return g->GetComponent<GemController>(); }
};

TEST_F(GemControllerOlder, LaserFadesByAFixedStepPerFrameAndRunsToTheFarEnd) {
  GameObject* g = SpawnGem();
  auto* b = Behaviour(g);
  Step();
  // Each frame takes 0.02 from a start of 1, whatever the depth: 0.98 after one frame and 0.80
  // after ten.
  EXPECT_NEAR(b->gemLaserColor.a, 0.98f, 1e-5);
  Step(9);
  EXPECT_NEAR(b->gemLaserColor.a, 0.80f, 1e-4);
  // That makes 55 frames in all. The alpha is used up after 50, so the last ones would give a
  // negative value without the floor at 0.
  Step(45);
  EXPECT_EQ(b->gemLaserColor.a, 0);  // held at 0 once used up
  EXPECT_EQ(b->lr->startColor, b->gemLaserColor);
  const Vec3 p = g->transform().position();
  // The far end lies at the fixed depth -15, so this laser grows shorter as the gem approaches,
  // and x and y are used without the factor 1.49.
  EXPECT_TRUE(ApproxEqual(b->lr->GetPosition(1), Vec3(p.x, p.y, -15), 1e-3f));
  EXPECT_TRUE(ApproxEqual(b->laserFor, Vec3(p.x, p.y, -15), 1e-3f));
}

TEST_F(GemControllerOlder, TurnsWithTheSteeringAboutTheTunnelAxis) {
  GameObject* g = SpawnGem();  // at the bottom, (0, -0.45)
  Step();
  // The angle is in units of 180 degrees, so 0.5 moves the gem from (0, -0.45) to (0.45, 0) in a
  // single frame.
  gm->playerAngle = 0.5f;  // 90 degrees a frame
  Step();
  // Bottom turned a quarter, +x towards +y: to the right.
  const Vec3 p = g->transform().position();
  EXPECT_NEAR(p.x, 0.45f, 1e-4);
  EXPECT_NEAR(p.y, 0, 1e-4);
}

TEST_F(GemControllerOlder, APlayerTouchOnlyScoresSpeedsUpAndBurstsDebris) {
  GameObject* g = SpawnGem();
  Step(5);
  gm->playerHighScoreMode = true;  // not consulted
  gm->playerSpeed = -8;
  audio().ClearRecords();
  Behaviour(g)->OnTriggerContact(*catcher);  // "PlayerGem" is not this variant's tag
  EXPECT_TRUE(g->activeSelf());
  Behaviour(g)->OnTriggerContact(*body);
  // The gain stays at 100 although the high score mode is on; with the doubling it would be 1200.
  EXPECT_EQ(gm->addScoreTmp, 1100);
  EXPECT_FLOAT_EQ(gm->playerSpeed, -8 - gm->addSpeedBreak);
  EXPECT_EQ(gm->breakGemCnt, 0);
  EXPECT_FALSE(g->activeSelf());
  // Alpha goes back to 1 as the gem is put away, because the pool hands the same object out again
  // and its fade has to begin afresh.
  EXPECT_EQ(Behaviour(g)->gemLaserColor.a, 1);
  EXPECT_EQ(debris1->GetComponent<ParticleSystem>()->particleCount(), 15);
  EXPECT_EQ(floor->GetComponent<ParticleSystem>()->particleCount(), 0);
  EXPECT_EQ(debris2->GetComponent<ParticleSystem>()->particleCount(), 0);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(GemControllerOlder, AfterTheRunEndsATouchScoresNothing) {
  GameObject* g = SpawnGem();
  Step();
  gm->gameState = 1;
  Behaviour(g)->OnTriggerContact(*body);
  EXPECT_TRUE(g->activeSelf());
  EXPECT_EQ(gm->addScoreTmp, 1000);
}

TEST_F(GemControllerOlder, PassingThePlayerResetsTheLaserAndARevivesClearingIsIgnored) {
  GameObject* bonus = SpawnGem(true);
  Step();
  gm->deleteBonus = true;
  Step();
  EXPECT_TRUE(bonus->activeSelf());
  // This is just past the limit near -17, so the next update puts the gem away and must restore
  // the alpha that the earlier frames had lowered.
  Teleport(bonus, Vec3(0, -0.45f, -17.2f));
  Step();
  EXPECT_FALSE(bonus->activeSelf());
  EXPECT_EQ(Behaviour(bonus)->gemLaserColor.a, 1);
}

}  // namespace
}  // namespace nt::test
