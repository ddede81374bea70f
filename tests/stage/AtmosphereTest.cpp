// The atmosphere particles and the wind follow the speed and the steering.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ParticleSystem.h"
#include "engine/WindZone.h"
#include "stage/ParticleBackgroundBinaryController.h"
#include "stage/ParticleBinaryLineController.h"
#include "stage/ParticleControllerPlayerTrail.h"
#include "stage/ParticleControllerSpaceStar1.h"
#include "stage/ParticleControllerSpaceStar2.h"
#include "stage/StageFixture.h"
#include "stage/WindZoneController.h"

namespace nt::test {
namespace {

using namespace game;

// Keeps one particle system at hand for the tests. Most build their scene through With; those that
// need two systems or a wind zone call Build themselves.
class AtmosphereTest : public StageFixture {
 protected:
  // T must have a kTypeName, which names the object. The system's address goes out through the
  // reference, so a test can keep it in the member or in a variable of its own.
  template <class T>
  T* With(ParticleSystem*& ps, bool playOnAwake = false) {
    T* t = nullptr;
    Build([&](Scene& s) {
      GameObject* o = s.CreateObject(std::string(T::kTypeName));
      ps = o->AddComponent<ParticleSystem>();
      // Set before the controller is added, so the controller meets the system as a scene would
      // deliver it.
      ps->main.playOnAwake = playOnAwake;
      ps->main.startColor = {0.4f, 1, 1, 0.9f};
      t = o->AddComponent<T>();
    });
    return t;
  }
  ParticleSystem* ps = nullptr;
};

TEST_F(AtmosphereTest, BinaryLinesFollowTheSpeedWhilePlayingAndPauseWhenTheRunIsOver) {
  auto* lines = With<ParticleBinaryLineController>(ps);
  struct Case {
    float speed, k, rate, lifetime;
  };
  // The factor is speed / -5, the rate is the speed without its sign and the lifetime is 8 /
  // factor. At -20: 20 / 5 = 4, rate 20, lifetime 8 / 4 = 2.
  const Case cases[] = {{-5, 1, 5, 8}, {-38, 7.6f, 38, 8 / 7.6f}, {-20, 4, 20, 2}};
  for (const Case& c : cases) {
    gm().playerSpeed = c.speed;
    Step();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_NEAR(lines->playerSpeed, c.k, 1e-5f);
    EXPECT_NEAR(ps->velocityOverLifetime.speedModifier, c.k, 1e-5f);
    EXPECT_NEAR(ps->emission.rateOverTime, c.rate, 1e-4f);
    EXPECT_NEAR(ps->main.startLifetime, c.lifetime, 1e-4f);
  }
  // State 1 is a finished run, 3 a pause and 0 play.
  gm().gameState = 1;
  Step();
  EXPECT_TRUE(ps->isPaused());
  // A pause of the game changes nothing; the first playing frame resumes.
  gm().gameState = 3;
  Step();
  EXPECT_TRUE(ps->isPaused());
  gm().gameState = 0;
  Step();
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(AtmosphereTest, AtAStandstillLifetimesStayFiniteAndPositive) {
  ParticleSystem* star = nullptr;
  auto* lines = With<ParticleBinaryLineController>(ps);
  (void)lines;
  // Dividing by a factor of 0 would give an infinite lifetime, and -2.5 would give 8 / 0.5 = 16.
  // Below speed 5 the lifetime is held at 8.
  for (float speed : {0.0f, -0.001f, -2.5f}) {
    gm().playerSpeed = speed;
    Step();
    EXPECT_TRUE(std::isfinite(ps->main.startLifetime)) << speed;
    // As long as at the slowest speed of play, never longer.
    EXPECT_FLOAT_EQ(ps->main.startLifetime, 8) << speed;
  }
  With<ParticleControllerSpaceStar1>(star, true);
  // The star field holds the same ceiling: 40 / 5 = 8 at the slowest speed of play, and no more
  // below it.
  for (float speed : {0.0f, -1.0f, -5.0f}) {
    gm().playerSpeed = speed;
    Step();
    EXPECT_FLOAT_EQ(star->main.startLifetime, 8) << speed;
  }
  // Back above the floor the division applies again: 40 / 20 = 2.
  gm().playerSpeed = -20;
  Step();
  EXPECT_FLOAT_EQ(star->main.startLifetime, 2);
}

TEST_F(AtmosphereTest, BinaryLinesTakeTheTopStageColoursOnceEach) {
  auto* lines = With<ParticleBinaryLineController>(ps);
  struct Case {
    int score;
    Color color;
  };
  // The scores must rise, since each colour is given only once. 99999 and 299999 sit one point
  // below a threshold and show that it is inclusive.
  const Case cases[] = {{99999, {0.4f, 1, 1, 0.9f}},  {100000, {1, 0, 0, 0.65f}}, {150000, {0, 1, 1, 0.65f}},
                        {200000, {1, 0, 1, 0.65f}},   {299999, {1, 0, 1, 0.65f}}, {300000, {1, 1, 1, 0.65f}}};
  for (const Case& c : cases) {
    gm().addScoreTmp = c.score;
    Step();
    EXPECT_EQ(ps->main.startColor, c.color) << c.score;
  }
  // Not undone, not repeated.
  gm().addScoreTmp = 0;
  // Blue is a marker that no threshold uses, so any further write by the component would show.
  ps->main.startColor = {0, 0, 1, 1};
  // Above every threshold, yet all four have already been used up, so the marker survives.
  gm().addScoreTmp = 400000;
  Step();
  EXPECT_EQ(ps->main.startColor, Color(0, 0, 1, 1));
  EXPECT_TRUE(lines->atOnce4);
}

TEST_F(AtmosphereTest, AJumpPastEveryColourThresholdEndsWhite) {
  With<ParticleBinaryLineController>(ps);
  gm().gameState = 1;  // in every state
  gm().addScoreTmp = 90000;
  Step();
  // From 90000 to 320000 crosses 100000, 150000, 200000 and 300000 in one frame. The highest has
  // to be applied last for white to win.
  gm().addScoreTmp = 320000;
  Step();
  EXPECT_EQ(ps->main.startColor, Color(1, 1, 1, 0.65f));
}

TEST_F(AtmosphereTest, SpeedUpdateSetsTheSpeedWithoutPlaying) {
  auto* lines = With<ParticleBinaryLineController>(ps);
  gm().gameState = 1;
  // This frame pauses the system, which gives the direct call below something it could wrongly
  // undo.
  Step();
  gm().playerSpeed = -10;
  // Called without a frame in between, so the values checked come from this call alone: 10 / 5 =
  // 2, rate 10, lifetime 8 / 2 = 4.
  lines->BinaryLineSpeedUpdate();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FLOAT_EQ(ps->velocityOverLifetime.speedModifier, 2);
  EXPECT_FLOAT_EQ(ps->emission.rateOverTime, 10);
  EXPECT_FLOAT_EQ(ps->main.startLifetime, 4);
}

TEST_F(AtmosphereTest, TheBackgroundStreamFollowsTheSpeedAndStaysPausedOnceTheRunEnds) {
  auto* stream = With<ParticleBackgroundBinaryController>(ps, true);
  gm().playerSpeed = -5;
  Step();
  // Unlike the binary lines, this lifetime falls in a straight line, as both checks fit: 20 - 5 /
  // 2 = 17.5 here and 20 - 38 / 2 = 1 at full speed.
  EXPECT_FLOAT_EQ(ps->main.startLifetime, 17.5f);
  EXPECT_FLOAT_EQ(ps->emission.rateOverTime, 2.5f);
  EXPECT_FLOAT_EQ(ps->velocityOverLifetime.speedModifier, 1);
  gm().playerSpeed = -38;
  Step();
  EXPECT_FLOAT_EQ(ps->main.startLifetime, 1);
  EXPECT_FLOAT_EQ(stream->playerSpeed, -38);
  gm().gameState = 3;  // a pause: nothing changes
  // A new speed is set on purpose: if the pause were ignored, the lifetime would move to 15.
  gm().playerSpeed = -10;
  Step();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FLOAT_EQ(ps->main.startLifetime, 1);
  gm().gameState = 1;
  Step();
  EXPECT_TRUE(ps->isPaused());
  gm().gameState = 0;
  // Ten frames of play give a late resume time to show. The binary lines would have resumed on the
  // first.
  Step(10);
  EXPECT_TRUE(ps->isPaused());
}

TEST_F(AtmosphereTest, StarFieldsStreamWithTheSpeedAndPauseInAnyOtherState) {
  ParticleSystem* star2 = nullptr;
  // Both star classes are built into one scene, so one set of frames checks them under the same
  // speed and state.
  Build([&](Scene& s) {
    for (int i = 0; i < 2; ++i) {
      GameObject* o = s.CreateObject("Star");
      auto* p = o->AddComponent<ParticleSystem>();
      if (i == 0) {
        ps = p;
        o->AddComponent<ParticleControllerSpaceStar1>();
      } else {
        star2 = p;
        o->AddComponent<ParticleControllerSpaceStar2>();
      }
    }
  });
  gm().playerSpeed = -20;
  Step();
  for (ParticleSystem* p : {ps, star2}) {
    EXPECT_FLOAT_EQ(p->main.startSpeed, 20);
    // Half the speed: 20 / 2 = 10. The start speed is the whole speed, with the sign dropped.
    EXPECT_FLOAT_EQ(p->emission.rateOverTime, 10);
    EXPECT_FLOAT_EQ(p->main.startLifetime, 2);
    EXPECT_TRUE(p->isPlaying());
  }
  gm().gameState = 3;
  Step();
  gm().gameState = 0;
  // One frame in another state is enough to stop the fields for good; going back to play does not
  // restart them.
  Step(5);
  EXPECT_TRUE(ps->isPaused());
  EXPECT_TRUE(star2->isPaused());
}

TEST_F(AtmosphereTest, AStarClassDrivesTheSystemThatStartedLastAndForgetsItWhenItGoes) {
  ParticleSystem* second = nullptr;
  ParticleControllerSpaceStar1* last = nullptr;
  Build([&](Scene& s) {
    ps = s.CreateObject("StarA")->AddComponent<ParticleSystem>();
    ps->gameObject().AddComponent<ParticleControllerSpaceStar1>();
    second = s.CreateObject("StarB")->AddComponent<ParticleSystem>();
    last = second->gameObject().AddComponent<ParticleControllerSpaceStar1>();
  });
  // Taken before the speed changes, so the check below shows that the first system was never
  // written.
  const float before = ps->main.startSpeed;
  gm().playerSpeed = -30;
  Step();
  EXPECT_FLOAT_EQ(second->main.startSpeed, 30);
  EXPECT_EQ(ps->main.startSpeed, before);
  // The first instance stays alive and goes on updating, so the shared static pointer has to be
  // cleared when its system goes, or the next frame would use freed memory.
  scene().Destroy(&second->gameObject());
  Step();  // the remaining instance finds nothing to drive, and nothing dangles
  EXPECT_EQ(ParticleControllerSpaceStar1::ps, nullptr);
  (void)last;
}

TEST_F(AtmosphereTest, TheTrailBendsWithSteeringAndFadesInWithSpeed) {
  auto* trail = With<ParticleControllerPlayerTrail>(ps);
  // The trail takes its base colour from the system, which With had set before adding the
  // component.
  EXPECT_EQ(trail->playerTrailColor, Color(0.4f, 1, 1, 0.9f));
  gm().maxPlayerSpeed = -25;
  struct Case {
    float speed, angle, alpha;
  };
  // Alpha is half the share of top speed: 0.5 x 12.5 / 25 = 0.25. For the second case the force is
  // 100 x 0.02 = 2 across and 0.5 x 25 = 12.5 along z.
  const Case cases[] = {{0, 0, 0}, {-25, 0.02f, 0.5f}, {-12.5f, -0.01f, 0.25f}};
  for (const Case& c : cases) {
    gm().playerSpeed = c.speed;
    gm().playerAngle = c.angle;
    gm().gameState = 2;  // every state
    Step();
    EXPECT_FLOAT_EQ(ps->forceOverLifetime.y, 100 * c.angle);
    EXPECT_FLOAT_EQ(ps->forceOverLifetime.z, -0.5f * c.speed);
    EXPECT_FLOAT_EQ(ps->main.startColor.a, c.alpha);
    EXPECT_FLOAT_EQ(trail->playerTrailColorAlpha, c.alpha);
    // Only alpha is meant to change; the green of the base colour has to come through untouched.
    EXPECT_EQ(ps->main.startColor.g, 1);
  }
}

TEST_F(AtmosphereTest, TheWindTurnsWithTheSteering) {
  WindZone* wind = nullptr;
  Build([&](Scene& s) {
    GameObject* o = s.CreateObject("WindZone");
    wind = o->AddComponent<WindZone>();
    o->AddComponent<WindZoneController>();
  });
  Step();
  EXPECT_NEAR(wind->force().z, -1, 1e-5f);  // straight back along the tunnel
  // The angle is scaled by 4000 to get degrees: 0.045 x 4000 = 180.
  gm().playerAngle = 0.045f;                // -90 + 180 = 90 degrees
  // The run is over here, so the check also shows that the wind keeps following the steering
  // outside play.
  gm().gameState = 1;
  Step();
  EXPECT_NEAR(wind->force().x, 1, 1e-5f);
  EXPECT_NEAR(wind->force().z, 0, 1e-5f);
}

}  // namespace
}  // namespace nt::test
