/*
 * Checks the timers and effects that PlayerController runs on the player. A test sets a remaining
 * time or calls a method, steps the scene at 60 frames a second, and reads the mode flags on the
 * game manager, the collider and the particle systems. Each mode lasts while its time counts down
 * and must undo its own changes at the end. The trail and the god mode glow follow the game's
 * speed instead.
 */
#include <gtest/gtest.h>

#include "player/PlayerController.h"
#include "player/PlayerFixture.h"
#include "scenes/SceneKit.h"

namespace nt::test {
namespace {

using game::PlayerController;

class PlayerControllerTest : public PlayerFixture {
 protected:
  void SetUp() override {
    Build([this](Scene& s) {
      GameObject* player = s.CreateObject("Player");
      pc = player->AddComponent<PlayerController>();
      // The controller wants the trail's object and not its particle system, which is fetched
      // again below for the checks.
      pc->playerTrail = &game::kit::Particles(s, player, "Trail")->gameObject();
      pc->playerCollider = game::kit::Child(s, player, "PlayerObs");
      pc->psHit = game::kit::Particles(s, player, "Hit");
      pc->playerGodModeEffect = game::kit::Particles(s, player, "God");
      pc->playerHighScoreEffect = game::kit::Particles(s, player, "HighScore");
      pc->playerInhalingModeEffect = game::kit::Particles(s, player, "Inhaling");
      pc->playerAuraModeEffect = game::kit::Child(s, player, "AuraEffect");
      for (size_t i = 0; i < pc->playerPS.size(); ++i)
        pc->playerPS[i] = game::kit::Particles(s, player, "Aura" + std::to_string(i), Vec3(0), true);
      trail = pc->playerTrail->GetComponent<ParticleSystem>();
    });
    // Set after the build, so the controller has already started by then and the speed takes
    // effect with the first Step.
    gm().playerSpeed = -5;
  }
  PlayerController* pc = nullptr;
  ParticleSystem* trail = nullptr;
};

TEST_F(PlayerControllerTest, StartSetsTheTrailAndStopsEveryAura) {
  EXPECT_EQ(PlayerController::psem, &trail->emission);
  // The rate of 5 comes from the start, as no step has run yet. The first step at speed -5 would
  // raise it to 10.
  EXPECT_FLOAT_EQ(trail->emission.rateOverTime, 5);
  EXPECT_FLOAT_EQ(trail->externalForces.multiplier, 1);
  for (ParticleSystem* ps : pc->playerPS) EXPECT_FALSE(ps->isPlaying());
}

TEST_F(PlayerControllerTest, TrailFollowsTheSpeed) {
  // The rate is -2 * speed and the multiplier -speed - 4, so -15 gives 30 and 11.
  const struct {
    float speed, rate, multiplier;
  } cases[] = {{-5, 10, 1}, {-15, 30, 11}, {-25, 50, 21}};
  for (const auto& c : cases) {
    gm().playerSpeed = c.speed;
    Step();
    EXPECT_FLOAT_EQ(trail->emission.rateOverTime, c.rate) << c.speed;
    EXPECT_FLOAT_EQ(trail->externalForces.multiplier, c.multiplier) << c.speed;
  }
}

TEST_F(PlayerControllerTest, HitMakesTheSphereUntouchableForOneSecond) {
  pc->NonPlayerCollision();
  // The collider stays off for 60 whole frames and returns on the 61st. ASSERT stops at the first
  // wrong frame, so a failure does not repeat for the rest.
  for (int frame = 1; frame <= 60; ++frame) {
    Step();
    ASSERT_FALSE(pc->playerCollider->activeSelf()) << "frame " << frame;
    ASSERT_TRUE(pc->psHit->isPlaying()) << "frame " << frame;
  }
  Step();
  EXPECT_TRUE(pc->playerCollider->activeSelf());
  EXPECT_FALSE(pc->psHit->isPlaying());
  EXPECT_EQ(pc->nonHitTime, 0);
}

TEST_F(PlayerControllerTest, OnlyExactlyOneStartsTheUntouchableState) {
  // Half a second set by hand runs down to 0 within the 40 frames, but the collider stays on and
  // the hit effect stays off, because the state begins at a time of exactly 1.
  pc->nonHitTime = 0.5f;
  for (int frame = 1; frame <= 40; ++frame) {
    Step();
    ASSERT_TRUE(pc->playerCollider->activeSelf()) << "frame " << frame;
  }
  EXPECT_EQ(pc->nonHitTime, 0);
  EXPECT_FALSE(pc->psHit->isPlaying());
}

TEST_F(PlayerControllerTest, GodModeOfTenSecondsPlaysItsEffectOnceThenEnds) {
  pc->playerGodModeTime = 10;
  Step();
  EXPECT_TRUE(gm().playerGodMode);
  EXPECT_TRUE(pc->playerGodModeEffect->isPlaying());
  // Stopped from outside: a second Play would show it again.
  pc->playerGodModeEffect->Stop();
  // With the step before, this makes 599 frames, one short of ten seconds.
  Step(598);
  EXPECT_TRUE(gm().playerGodMode);
  EXPECT_FALSE(pc->playerGodModeEffect->isPlaying());
  // Started again so that the stop at the end of the mode can be seen.
  pc->playerGodModeEffect->Play();
  Step();  // the 600th frame uses up the ten seconds
  EXPECT_FALSE(gm().playerGodMode);
  EXPECT_FALSE(pc->playerGodModeEffect->isPlaying());
  // This time may end slightly below zero, whereas nonHitTime above must end at exactly 0.
  EXPECT_LE(pc->playerGodModeTime, 0);
}

TEST_F(PlayerControllerTest, AuraModeWidensTheColliderUntilItEnds) {
  pc->playerAuraModeTime = 10;
  // Switched off first, so that finding it active shows that the mode turned it on.
  pc->playerAuraModeEffect->SetActive(false);
  Step();
  EXPECT_TRUE(gm().playerAuraMode);
  EXPECT_TRUE(pc->playerAuraModeEffect->activeSelf());
  EXPECT_EQ(pc->playerCollider->transform().localScale(), pc->playerColliderBigScale);
  Step(599);
  EXPECT_FALSE(gm().playerAuraMode);
  EXPECT_FALSE(pc->playerAuraModeEffect->activeSelf());
  EXPECT_EQ(pc->playerCollider->transform().localScale(), pc->playerColliderDefaultScale);
}

// The modes get different times, so a timer that counted down another's would show. The one normal
// step before the pause switches them on and uses up a single kDt of each.
TEST_F(PlayerControllerTest, TimersStandStillAtFrameTimeZero) {
  pc->playerGodModeTime = 10;
  pc->playerHighScoreTime = 5;
  pc->playerInhalingModeTime = 3;
  pc->playerAuraModeTime = 2;
  pc->NonPlayerCollision();
  Step();
  const float hit = pc->nonHitTime;
  SetTimeScale(0);
  Step(120);
  EXPECT_EQ(pc->nonHitTime, hit);
  // The pause must freeze the untouchable state as well as its timer.
  EXPECT_FALSE(pc->playerCollider->activeSelf());
  EXPECT_FLOAT_EQ(pc->playerGodModeTime, 10 - kDt);
  EXPECT_FLOAT_EQ(pc->playerHighScoreTime, 5 - kDt);
  EXPECT_FLOAT_EQ(pc->playerInhalingModeTime, 3 - kDt);
  EXPECT_FLOAT_EQ(pc->playerAuraModeTime, 2 - kDt);
  EXPECT_TRUE(gm().playerGodMode && gm().playerHighScoreMode && gm().playerInhalingMode && gm().playerAuraMode);
}

TEST_F(PlayerControllerTest, AuraIndexWithoutASlotPlaysNothing) {
  pc->PlayPlayerAuraEffect(3);
  // Indexes without a slot must neither start another aura nor stop number 3, which is already
  // playing.
  for (int i : {11, 14, 15, -1}) pc->PlayPlayerAuraEffect(i);
  for (size_t i = 0; i < pc->playerPS.size(); ++i) EXPECT_EQ(pc->playerPS[i]->isPlaying(), i == 3) << i;
  pc->StopPlayerAuraEffect();
  for (ParticleSystem* ps : pc->playerPS) EXPECT_FALSE(ps->isPlaying());
}

TEST_F(PlayerControllerTest, GodModeGlowFollowsTheSpeed) {
  gm().playerSpeed = -25;
  Step();
  // Alpha is the speed's share of 35, times 0.25: about 0.179 at -25. No god mode time is set
  // here, so the colour follows the speed even while the mode is off.
  EXPECT_NEAR(pc->playerGodModeEffect->main.startColor.a, 25.0f / 35 * 0.25f, 1e-6);
}

}  // namespace
}  // namespace nt::test
