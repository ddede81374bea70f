/*
 * Checks how the player's sphere shrinks away on a break and grows back on a resurrection. Break
 * and Resurrect set the flags, the progress t and the particle bursts as the game does, and the
 * controller then advances t from 0 to 1 over the following steps and scales the sphere and its
 * cover by it. The two flags are set as opposites, and t has to be back at 0 before either run
 * begins.
 */
#include <gtest/gtest.h>

#include "player/PlayerBreakController.h"
#include "player/PlayerFixture.h"
#include "scenes/SceneKit.h"

namespace nt::test {
namespace {

using game::PlayerBreakController;

class PlayerBreakControllerTest : public PlayerFixture {
 protected:
  void SetUp() override {
    Build([this](Scene& s) {
      GameObject* player = s.CreateObject("Player");
      pb = player->AddComponent<PlayerBreakController>();
      // One loop fills both arrays, so psRe needs at least as many slots as ps.
      for (size_t i = 0; i < pb->ps.size(); ++i) {
        pb->ps[i] = game::kit::Particles(s, player, "Break" + std::to_string(i));
        pb->psRe[i] = game::kit::Particles(s, player, "Re" + std::to_string(i));
      }
      pb->playerSphere = game::kit::Child(s, player, "Sphere");
      pb->playerSphereCover = game::kit::Child(s, player, "Cover");
      pb->playerCoreEffect = game::kit::Particles(s, player, "Core", Vec3(0), true);
      // These are the resting sizes that a resurrection must bring back. They differ, so a mix-up
      // of sphere and cover would show.
      pb->playerSphere->transform().SetLocalScale(Vec3(0.165f));
      pb->playerSphereCover->transform().SetLocalScale(Vec3(0.2f));
    });
  }
  // What the obstacle contact does.
  void Break() {
    // The rates are brought up to date with the speed before the burst plays.
    pb->UpdateEmission();
    pb->breakPlayerFlag = true;
    pb->ResurrectionPlayerFlag = false;
    // After a regrowth t stands at 1, which would count as a finished shrink.
    pb->t = 0;
    pb->PlayPlayerBreakEffect();
  }
  // What the revive does.
  void Resurrect() {
    pb->t = 0;
    pb->breakPlayerFlag = false;
    pb->ResurrectionPlayerFlag = true;
    pb->PlayPlayerBreakEffectReverse();
  }
  float SphereScale() const { return pb->playerSphere->transform().localScale().x; }
  float CoverScale() const { return pb->playerSphereCover->transform().localScale().x; }

  PlayerBreakController* pb = nullptr;
};

TEST_F(PlayerBreakControllerTest, BurstsAreDenserAtHigherSpeed) {
  // The break rate is 40 - 4 * speed and the reverse rate half of that: at -25 they are 140 and
  // 70.
  const struct {
    float speed, breakRate, reRate;
  } cases[] = {{-5, 60, 30}, {-25, 140, 70}, {0, 40, 20}};
  for (const auto& c : cases) {
    gm().playerSpeed = c.speed;
    pb->UpdateEmission();
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_FLOAT_EQ(pb->ps[i]->emission.rateOverTime, c.breakRate) << c.speed;
      EXPECT_FLOAT_EQ(pb->psRe[i]->emission.rateOverTime, c.reRate) << c.speed;
    }
    // Only the first two entries follow the speed.
    EXPECT_FLOAT_EQ(pb->ps[2]->emission.rateOverTime, ParticleSystem::EmissionModule{}.rateOverTime);
  }
}

TEST_F(PlayerBreakControllerTest, EffectsPlayTheirWholeBurst) {
  pb->PlayPlayerBreakEffect();
  for (ParticleSystem* ps : pb->ps) EXPECT_TRUE(ps->isPlaying());
  for (ParticleSystem* ps : pb->psRe) EXPECT_FALSE(ps->isPlaying());
  pb->PlayPlayerBreakEffectReverse();
  for (ParticleSystem* ps : pb->psRe) EXPECT_TRUE(ps->isPlaying());
}

TEST_F(PlayerBreakControllerTest, BreakShrinksToNothingInThirtyFrames) {
  gm().playerSpeed = -5;
  Break();
  Step();
  EXPECT_FALSE(pb->playerCoreEffect->isPlaying());
  EXPECT_NEAR(SphereScale(), 0.165f * (1 - 2 * kDt), 1e-6);
  // Progress is 2 * kDt a frame, so after 29 frames t is about 0.967 and the sphere still shows.
  // The 30th frame must land on exactly 1 and a scale of exactly 0.
  Step(28);
  EXPECT_LT(pb->t, 1);
  EXPECT_GT(SphereScale(), 0);
  Step();
  EXPECT_EQ(pb->t, 1);
  EXPECT_EQ(SphereScale(), 0);
  EXPECT_EQ(CoverScale(), 0);
  EXPECT_EQ(pb->sphereScale, Vec3(0));
  EXPECT_EQ(pb->sphereCoverScale, Vec3(0));
  // Broken: nothing more happens while the flag stays set.
  pb->playerSphere->transform().SetLocalScale(Vec3(1));
  Step(10);
  EXPECT_EQ(SphereScale(), 1);
}

TEST_F(PlayerBreakControllerTest, ResurrectionGrowsBackInNinetyOneFrames) {
  Break();
  Step(30);
  Resurrect();
  // Growing back takes about a second and a half, three times as long as the shrink. After 90
  // frames t is still just short of 1.
  Step(90);
  EXPECT_LT(pb->t, 1);
  EXPECT_LT(SphereScale(), 0.165f);
  Step();
  EXPECT_EQ(pb->t, 1);
  // An exact match: the last frame has to restore the full size, since a small error would build
  // up over repeated breaks.
  EXPECT_EQ(SphereScale(), 0.165f);
  EXPECT_EQ(CoverScale(), 0.2f);
  EXPECT_EQ(pb->scale, 0.165f);
  EXPECT_FALSE(pb->playerCoreEffect->isPlaying());
}

TEST_F(PlayerBreakControllerTest, BreakAfterARegrowthStartsFromTheBeginning) {
  Break();
  Step(30);
  Resurrect();
  Step(91);
  ASSERT_EQ(pb->t, 1);
  Break();
  Step();
  // One frame's progress, about 0.033, shows that the new break did not carry on from the old t.
  EXPECT_NEAR(pb->t, 2 * kDt, 1e-6);
  EXPECT_NEAR(SphereScale(), 0.165f * (1 - 2 * kDt), 1e-6);
}

TEST_F(PlayerBreakControllerTest, PauseHoldsTheShrink) {
  Break();
  Step(10);
  const float t = pb->t;
  const float s = SphereScale();
  SetTimeScale(0);
  // At time scale 0 the steps still run but add no progress. The 10 frames before and the 20 after
  // make up the full 30.
  Step(60);
  EXPECT_EQ(pb->t, t);
  EXPECT_EQ(SphereScale(), s);
  SetTimeScale(1);
  Step(20);
  EXPECT_EQ(SphereScale(), 0);
}

TEST_F(PlayerBreakControllerTest, InitTRestartsTheProgress) {
  pb->t = 0.7f;
  pb->InitT();
  EXPECT_EQ(pb->t, 0);
}

// Progress and scale must still run to their end when there is nothing to show them on.
TEST_F(PlayerBreakControllerTest, MissingSceneObjectsAreSkipped) {
  pb->playerSphere = nullptr;
  pb->playerSphereCover = nullptr;
  pb->playerCoreEffect = nullptr;
  pb->ps.fill(nullptr);
  // Cleared together with ps, so the rate update finds no burst either.
  pb->psem.fill(nullptr);
  Break();
  Step(30);
  EXPECT_EQ(pb->t, 1);
  EXPECT_EQ(pb->scale, 0);
}

}  // namespace
}  // namespace nt::test
