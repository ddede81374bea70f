/*
 * Covers obstacles from spawning to their end: the manager that places them on a ring, and the two
 * behaviours ObstacleControllerTest and ObstacleController. Tests spawn through the fixture, step
 * once so the start code runs, then move objects by hand or call OnTriggerContact with one of the
 * player's colliders. With ObstacleControllerTest a hit ends the run through the shared game
 * manager and sets off sound, shake, vibration and the player's break; with ObstacleController it
 * costs score, life and speed. The run state and flags on the game manager decide whether
 * spawning, movement and hits take effect, so they are set just before the step or contact under
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/EncryptedPrefs.h"
#include "core/PrefsKeys.h"
#include "engine/TweenSystem.h"
#include "spawn/SpawnFixture.h"

namespace nt::test {
namespace {

// --- the spawner ---

class ObstacleManagerTest : public SpawnFixture {
 protected:
  void SetUp() override { Build(); }
};

TEST_F(ObstacleManagerTest, StartFillsTenInactiveObstacles) {
  ASSERT_EQ(obstaclePool().size(), 10u);
  EXPECT_EQ(ActiveCount(obstaclePool()), 0);
}

TEST_F(ObstacleManagerTest, PlacesOnARingPositionFacingTheAxis) {
  // The position is drawn at random, so the placement is checked over a dozen spawns, more than
  // the pool's ten objects, which also covers reused ones.
  for (int i = 0; i < 12; ++i) {
    GameObject* o = SpawnObstacle();
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(gm->appearFlagObs);
    ASSERT_GE(obstacles->random, 0);
    ASSERT_LT(obstacles->random, 8);
    const Vec3 p = o->transform().position();
    // The draw is used directly as an index into the ring, which is why the bounds are asserted
    // first: an index out of range would read outside the vector.
    EXPECT_TRUE(ApproxEqual(p, ring->pos[static_cast<size_t>(obstacles->random)], 1e-6f)) << i;
    EXPECT_TRUE(ApproxEqual(o->transform().localScale(), Vec3(0.3f)));
    // The z part is left out because the obstacle faces the tunnel axis straight across, not a
    // point further along it.
    const Vec3 inwards = glm::normalize(Vec3(-p.x, -p.y, 0));
    EXPECT_TRUE(ApproxEqual(o->transform().forward(), inwards, 1e-4f)) << i;
  }
}

TEST_F(ObstacleManagerTest, ABonusRunOrAClearingHoldsTheObstacleBack) {
  gm->appearFlagObs = true;
  gm->appearFlagBonus = true;
  gm->score = gm->addScoreTmp = gm->beforeScore = 1000;  // keeps the bonus run alive
  Step(3);
  // The request is held, not dropped: the flag stays raised until an obstacle can be placed.
  EXPECT_TRUE(gm->appearFlagObs);
  EXPECT_EQ(obstacles->instanceGem, nullptr);

  gm->appearFlagBonus = false;
  gm->deleteObject = true;
  // A value other than 0 is put in so that the reset during the clearing can be seen.
  gm->distanceValObs = 5;
  Step();
  EXPECT_TRUE(gm->appearFlagObs);
  EXPECT_EQ(gm->distanceValObs, 0);  // the counter starts afresh after a clearing
  EXPECT_EQ(obstacles->instanceGem, nullptr);

  // Two seconds are 120 frames; the two extra ones leave room for the flag to be lifted and the
  // waiting obstacle to spawn.
  Step(2 * 60 + 2);  // the run state lifts the clearing after two seconds
  EXPECT_FALSE(gm->deleteObject);
  EXPECT_FALSE(gm->appearFlagObs);
  EXPECT_NE(obstacles->instanceGem, nullptr);
}

class ObstacleManagerShortRing : public SpawnFixture {};

TEST_F(ObstacleManagerShortRing, IndicesBeyondTheRingWrapAround) {
  // The draw still goes up to 7 while the ring has three places, so the index is taken modulo the
  // ring's size: 7 becomes 1.
  Build({.ringDiv = 3});
  for (int i = 0; i < 20; ++i) {
    GameObject* o = SpawnObstacle();
    const Vec3 p = o->transform().position();
    EXPECT_TRUE(ApproxEqual(p, ring->pos[static_cast<size_t>(obstacles->random % 3)], 1e-6f)) << i;
  }
}

TEST_F(ObstacleManagerShortRing, WithoutARingTheObstacleStaysAtThePoolOrigin) {
  // With an empty ring there is no size to wrap by, so no ring position is set and the pool's own
  // origin remains.
  Build({.ringDiv = 0});
  GameObject* o = SpawnObstacle();
  EXPECT_TRUE(ApproxEqual(o->transform().position(), Vec3(0, -0.37f, 15), 1e-6f));
}

// --- the obstacle behaviour ---

class ObstacleControllerTestTest : public SpawnFixture {
 protected:
  void SetUp() override {
    Build();
    gm->score = gm->addScoreTmp = gm->beforeScore = 1000;
  }
  ObstacleControllerTest* Behaviour(GameObject* o) { return o->GetComponent<ObstacleControllerTest>(); }
  // An obstacle held at a depth (frame time 0, so nothing moves).
  GameObject* HeldAt(float z) {
    GameObject* o = SpawnObstacle();
    // The time scale stays at 0 after this helper returns, so a test can teleport the obstacle
    // again and each Step only recomputes its state at that depth.
    engine->time().timeScale = 0;
    Teleport(o, Vec3(0, 0.41f, z));
    Step();
    return o;
  }
};

TEST_F(ObstacleControllerTestTest, LaserColourAndWidthFollowTheDepth) {
  struct Case {
    float z, greenBlue, width;
  };
  // Green and blue are (z + 5) / 30, so 12 gives 17 / 30 = 0.567, and they go below 0 past depth
  // -5. The width is (15 - z) / 30, so 12 gives 0.1, and it is held at 0.15 from depth 10.5 on.
  const Case cases[] = {{15, 0.6666667f, 0}, {12, 0.5666667f, 0.1f}, {10.5f, 0.5166667f, 0.15f},
                        {0, 0.1666667f, 0.15f}, {-5, 0, 0.15f},        {-11, -0.2f, 0.15f}};
  GameObject* o = HeldAt(15);
  auto* b = Behaviour(o);
  for (const Case& c : cases) {
    Teleport(o, Vec3(0, 0.41f, c.z));
    Step();
    EXPECT_NEAR(b->obsLaserColor.g, c.greenBlue, 1e-5) << c.z;
    EXPECT_NEAR(b->obsLaserColor.b, c.greenBlue, 1e-5) << c.z;
    EXPECT_EQ(b->obsLaserColor.r, 1);
    EXPECT_EQ(b->obsLaserColor.a, 1);
    EXPECT_EQ(b->lr->startColor, b->obsLaserColor);
    EXPECT_NEAR(b->laserWidth, c.width, 1e-5) << c.z;
    EXPECT_EQ(b->lr->startWidth, b->laserWidth);
    EXPECT_EQ(b->lr->endWidth, b->laserWidth);
    EXPECT_TRUE(ApproxEqual(b->lr->GetPosition(0), Vec3(0, 1.49f * 0.41f, c.z)));
    // The laser runs 30 units ahead of the obstacle, parallel to the axis, with x and y pushed
    // outwards by 1.49 at both ends.
    EXPECT_TRUE(ApproxEqual(b->lr->GetPosition(1), Vec3(0, 1.49f * 0.41f, c.z - 30)));
  }
}

TEST_F(ObstacleControllerTestTest, TheLaserStartsTransparentAndTheObstacleFliesAtTheRunSpeed) {
  GameObject* o = SpawnObstacle();
  // Runs the start code without a frame update, which would already replace the transparent
  // colour.
  engine->scene()->RunPendingStarts();
  EXPECT_EQ(Behaviour(o)->lr->startColor, Color(0, 0, 0, 0));
  Step();
  EXPECT_EQ(Behaviour(o)->rb->velocity(), Vec3(0, 0, -5));
}

// Once the last colour stage shrinks the lasers, every obstacle in flight
// takes its share of the one shared width each frame.
TEST_F(ObstacleControllerTestTest, TheSharedWidthShrinksFasterWithMoreObstacles) {
  auto shrinkWith = [&](int count) {
    // The width is shared through the game manager, so each measurement needs a newly built scene;
    // otherwise the second would begin with what the first left over.
    Build();
    for (int i = 0; i < count; ++i) SpawnObstacle();
    // Obstacles that had not started yet would miss part of the shrinking and spoil the
    // comparison.
    Step();  // all started
    gm->deleteObstacleLaser = true;
    const float before = gm->obstacleLaserWidth;
    Step(60);
    // Each laser shows the shared width as it left it this frame.
    const float share = 0.015f / 60;
    for (GameObject* o : obstaclePool()) {
      if (!o->activeSelf()) continue;
      EXPECT_GE(Behaviour(o)->laserWidth, gm->obstacleLaserWidth);
      // An obstacle updated early in the frame shows the width before the others take their share.
      // With three obstacles it can be at most 2 * 0.00025 = 0.0005 above the final value.
      EXPECT_LE(Behaviour(o)->laserWidth, gm->obstacleLaserWidth + (count - 1) * share + 1e-6f);
    }
    return before - gm->obstacleLaserWidth;
  };
  const float one = shrinkWith(1);
  const float three = shrinkWith(3);
  EXPECT_NEAR(one, 0.015f, 1e-4);
  // Each of the three takes the full share, so the width falls by 0.045 in the second instead of
  // 0.015.
  EXPECT_NEAR(three, 3 * one, 1e-4);
  // Never below 0.
  Step(60 * 4);
  EXPECT_EQ(gm->obstacleLaserWidth, 0);
}

TEST_F(ObstacleControllerTestTest, LeavesPastThePlayerAndDuringAClearing) {
  // The limit lies between -16.9, where the obstacle stays, and -17.1, where it is put away.
  GameObject* passed = HeldAt(-16.9f);
  EXPECT_TRUE(passed->activeSelf());
  Teleport(passed, Vec3(0, 0.41f, -17.1f));
  Step();
  EXPECT_FALSE(passed->activeSelf());

  // Depth 3 is far from that limit, so it is the clearing flag that removes this one.
  GameObject* cleared = HeldAt(3);
  gm->deleteObject = true;
  Step();
  EXPECT_FALSE(cleared->activeSelf());
}

// Speed and weight before a hit, with the speed that should remain after it.
struct Hit {
  float speed, weight, after;
};

class ObstacleHit : public ObstacleControllerTestTest, public ::testing::WithParamInterface<Hit> {};

TEST_P(ObstacleHit, EndsTheRunShakesVibratesAndBreaksThePlayer) {
  const Hit c = GetParam();
  GameObject* o = SpawnObstacle();
  Step();
  player->playerPS[0]->Play();  // an aura of an earlier stage
  gm->playerSpeed = c.speed;
  gm->playerWeight = c.weight;
  // The break timer and the resurrection flag are given leftovers of an earlier break, so that the
  // checks below show the hit clearing both.
  breaker->t = 0.6f;
  breaker->ResurrectionPlayerFlag = true;
  audio().ClearRecords();

  // The handler is called directly, so the state is read before the next update can adjust the
  // speed or the break's timer.
  Behaviour(o)->OnTriggerContact(*sensor);

  EXPECT_NEAR(gm->playerSpeed, c.after, 1e-5);
  EXPECT_EQ(player->nonHitTime, 1);
  EXPECT_EQ(gm->gameState, 1);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"SEHit", "SEHit2"}));
  EXPECT_TRUE(scene().GetSystem<TweenSystem>().IsShaking(cameraRig->shakeObject->transform()));
  EXPECT_EQ(vibration().vibrations(), std::vector<int64_t>{500});
  EXPECT_EQ(vibration().frequencyCalls(), std::vector<int>{0});
  EXPECT_TRUE(breaker->breakPlayerFlag);
  EXPECT_FALSE(breaker->ResurrectionPlayerFlag);
  EXPECT_EQ(breaker->t, 0);
  EXPECT_TRUE(breaker->ps[0]->isPlaying());
  // The break burst is made denser for the speed after the loss.
  EXPECT_FLOAT_EQ(breaker->ps[0]->emission.rateOverTime, (c.after * -2 + 20) * 2);
  EXPECT_FALSE(player->playerPS[0]->isPlaying());
  // The obstacle flies on.
  EXPECT_TRUE(o->activeSelf());
  const float z = Z(o);
  gm->gameState = 0;  // as if revived: the run speed moves it again
  Step(10);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_LT(Z(o), z);
}

// A hit takes 5 divided by the weight: 2.5 at weight 2, and 10 at weight 0.5. The speed is
// compared with -5 before the loss and not after it, so -5 stays while -5.1 drops to -0.1.
INSTANTIATE_TEST_SUITE_P(Weights, ObstacleHit,
                         ::testing::Values(Hit{-15, 1, -10}, Hit{-15, 2, -12.5f}, Hit{-15, 0.5f, -5},
                                           Hit{-5, 1, -5},  // at the slowest speed nothing is lost
                                           Hit{-5.1f, 1, -0.1f}));

TEST_F(ObstacleControllerTestTest, GodModeTakesAHitWithoutAnyEffect) {
  GameObject* o = SpawnObstacle();
  Step();
  gm->playerGodMode = true;
  gm->playerSpeed = -12;
  audio().ClearRecords();
  Behaviour(o)->OnTriggerContact(*sensor);
  // The speed of -12 is well above the slowest, so an ordinary hit would have changed it.
  EXPECT_EQ(gm->playerSpeed, -12);
  EXPECT_EQ(gm->gameState, 0);
  EXPECT_EQ(player->nonHitTime, 0);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_TRUE(vibration().vibrations().empty());
  EXPECT_FALSE(breaker->breakPlayerFlag);
  EXPECT_FALSE(scene().GetSystem<TweenSystem>().IsShaking(cameraRig->shakeObject->transform()));
  EXPECT_TRUE(o->activeSelf());
}

// Once the run is over the world stands still; an obstacle resting on the
// sphere when the sensor comes back after the untouchable second, or a second
// obstacle in the same step, ends nothing more.
TEST_F(ObstacleControllerTestTest, AFinishedRunIsNotHitAgain) {
  GameObject* first = SpawnObstacle();
  GameObject* second = SpawnObstacle();
  Step();
  gm->playerSpeed = -12;
  // This first hit ends the run; both later contacts then meet a state other than 0 and must
  // return early.
  Behaviour(first)->OnTriggerContact(*sensor);
  ASSERT_EQ(gm->gameState, 1);
  const float speed = gm->playerSpeed;
  audio().ClearRecords();
  // A marker value: a restarted break would set it to 0.
  breaker->t = 0.7f;
  Behaviour(second)->OnTriggerContact(*sensor);
  Behaviour(first)->OnTriggerContact(*sensor);
  EXPECT_EQ(gm->playerSpeed, speed);
  EXPECT_TRUE(Sounds().empty());
  // The single entry is from the first hit, since the vibration record is not cleared along with
  // the sounds.
  EXPECT_EQ(vibration().vibrations().size(), 1u);
  EXPECT_EQ(breaker->t, 0.7f);  // the break is not restarted
}

TEST_F(ObstacleControllerTestTest, WithVibrationOffAHitMakesNoVibrationCall) {
  // The setting is saved before the scene is built again, so the new scene starts with vibration
  // switched off.
  EncryptedPrefs::SaveBool(ENCRYPTED_PLAYER_SETTING_VIBRATION_KEY, false);  // set on the title
  Build();
  GameObject* o = SpawnObstacle();
  Step();
  Behaviour(o)->OnTriggerContact(*sensor);
  EXPECT_EQ(gm->gameState, 1);
  EXPECT_TRUE(vibration().vibrations().empty());
  EXPECT_TRUE(vibration().frequencyCalls().empty());
}

TEST_F(ObstacleControllerTestTest, OnlyTheObstacleSensorEndsTheRun) {
  GameObject* o = SpawnObstacle();
  Step();
  // Contacts with the body and the gem catcher are passed in by hand, so the tag check alone has
  // to turn them away.
  Behaviour(o)->OnTriggerContact(*body);     // "Player"
  Behaviour(o)->OnTriggerContact(*catcher);  // "PlayerGem"
  EXPECT_EQ(gm->gameState, 0);
  EXPECT_FALSE(breaker->breakPlayerFlag);
}

TEST_F(ObstacleControllerTestTest, ASensorFlyingIntoTheLaserEndsTheRunThroughPhysics) {
  GameObject* o = SpawnObstacle();
  Step();
  const Vec3 p = o->transform().position();
  // The sensor is put in the obstacle's path, 10 units ahead of it. Three seconds at speed 5 would
  // cover 15 units, so a contact is bound to come within the steps below.
  sensor->transform().SetPosition(Vec3(p.x, p.y, 5));
  Step(60 * 3);
  EXPECT_EQ(gm->gameState, 1);
  EXPECT_TRUE(breaker->breakPlayerFlag);
  EXPECT_TRUE(o->activeSelf());
}

// A gem drops an obstacle only near the spawn depth, through a real overlap.
TEST_F(ObstacleControllerTestTest, AGemDropsTheObstacleOnlyAboveDepthThirteen) {
  // The obstacle is dropped only at depths strictly above 13, so exactly 13 already keeps it. The
  // flag tells whether it stays.
  const std::pair<float, bool> cases[] = {{14, false}, {13.2f, false}, {13, true}, {6, true}};
  for (auto [z, stays] : cases) {
    Build();
    // With no movement, both objects remain at the exact depth of the case while the overlap is
    // detected.
    engine->time().timeScale = 0;
    GameObject* o = SpawnObstacle();
    // The obstacle is moved before the gem is spawned, so that the two do not touch at the spawn
    // depth before the case is set up.
    Teleport(o, Vec3(0, -0.41f, z));
    GameObject* g = SpawnGem();  // at (0, -0.45, 15), clear of the obstacle
    ASSERT_TRUE(o->activeSelf());
    Teleport(g, Vec3(0, -0.45f, z));
    Step();
    EXPECT_EQ(o->activeSelf(), stays) << z;
    EXPECT_TRUE(g->activeSelf()) << z;
  }
}

// --- the first obstacle behaviour ---

class ObstacleControllerOlder : public SpawnFixture {
 protected:
  void SetUp() override {
    Build({.olderObstacle = true});
    // Enough points for the five touches of 1000 that one test makes.
    gm->score = gm->addScoreTmp = gm->beforeScore = 5000;
  }
  ObstacleController* Behaviour(GameObject* o) { return o->GetComponent<ObstacleController>(); }
};

TEST_F(ObstacleControllerOlder, APlayerTouchCostsScoreLifeAndUndividedSpeed) {
  GameObject* o = SpawnObstacle();
  Step(5);
  gm->playerSpeed = -15;
  gm->playerWeight = 2;  // not consulted
  audio().ClearRecords();
  Behaviour(o)->OnTriggerContact(*sensor);  // "PlayerObs" is not this variant's tag
  EXPECT_TRUE(o->activeSelf());
  Behaviour(o)->OnTriggerContact(*body);
  EXPECT_EQ(gm->addScoreTmp, 4000);
  // A touch takes 100 life. Five touches bring it to 0, so the run starts with 500.
  EXPECT_EQ(gm->playerLife, 400);
  // The full 5 is lost: -15 becomes -10, where dividing by the weight of 2 would have left -12.5.
  EXPECT_FLOAT_EQ(gm->playerSpeed, -10);
  EXPECT_FALSE(o->activeSelf());
  // The object returns to the pool, so its faded laser is set back to full alpha for the next
  // flight.
  EXPECT_EQ(Behaviour(o)->obsLaserColor.a, 1);
  EXPECT_EQ(gm->gameState, 0);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_TRUE(vibration().vibrations().empty());
  EXPECT_FALSE(breaker->breakPlayerFlag);
}

TEST_F(ObstacleControllerOlder, AtTheSlowestSpeedATouchKeepsTheSpeedAndFiveTouchesEndTheGame) {
  for (int i = 0; i < 5; ++i) {
    // The previous obstacle was put away by its touch, so each pass spawns another one and steps
    // it so that it has started.
    GameObject* o = SpawnObstacle();
    Step();
    EXPECT_EQ(gm->playerSpeed, -5);
    Behaviour(o)->OnTriggerContact(*body);
  }
  EXPECT_EQ(gm->playerLife, 0);
  // The touch only lowers the life; the end of the game is noticed in the next frame update, which
  // sets state 2.
  Step();
  EXPECT_EQ(gm->gameState, 2);
}

TEST_F(ObstacleControllerOlder, AnyGemContactDropsIt) {
  GameObject* o = SpawnObstacle();
  Step();
  // Depth 2 is far below 13, where ObstacleControllerTest would ignore a gem; this behaviour has
  // no such depth limit.
  Teleport(o, Vec3(0, -0.41f, 2));
  Step();
  GameObject* g = SpawnGem();
  Behaviour(o)->OnTriggerContact(*g->GetComponent<Collider>());
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(Behaviour(o)->obsLaserColor.a, 1);
}

TEST_F(ObstacleControllerOlder, FadesTurnsAndIgnoresAClearing) {
  GameObject* o = SpawnObstacle();
  auto* b = Behaviour(o);
  Step();
  EXPECT_NEAR(b->obsLaserColor.a, 0.98f, 1e-5);
  EXPECT_EQ(b->obsLaserColor.r, 241);
  gm->deleteObject = true;
  const Vec3 before = o->transform().position();
  // The angle is in units of 180 degrees, so 0.25 gives 45.
  gm->playerAngle = 0.25f;  // 45 degrees a frame
  Step();
  EXPECT_TRUE(o->activeSelf());
  const Vec3 p = o->transform().position();
  const float turned = std::atan2(p.y, p.x) - std::atan2(before.y, before.x);
  // The difference of two atan2 results can be off by a full turn when the angle crosses 180
  // degrees; remainder folds it back, so -315 is read as 45.
  EXPECT_NEAR(std::remainder(turned * 180 / kPi, 360.0f), 45, 1e-2);
  // The laser was drawn before the turn.
  EXPECT_TRUE(ApproxEqual(b->lr->GetPosition(1), Vec3(before.x, before.y, -15), 1e-3f));
  Teleport(o, Vec3(p.x, p.y, -17.5f));
  // Steering is set back to 0 so that the last step tests the depth limit without another turn.
  gm->playerAngle = 0;
  Step();
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(b->obsLaserColor.a, 1);
}

}  // namespace
}  // namespace nt::test
