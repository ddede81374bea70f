/*
 * Checks the particle emitters that a breaking gem sets off: how their settings follow the run
 * speed, what one burst emits and where, and which colours reach which emitter. Most tests call
 * the emitters directly, while one goes through a real gem contact to see the colours passed on.
 * Some settings are refreshed by a frame update and others by the burst itself, so the place of
 * each Step matters. Particles are read back in the order in which they were emitted.
 */
#include <gtest/gtest.h>

#include "spawn/SpawnFixture.h"

namespace nt::test {
namespace {

class GemBreakParticlesTest : public SpawnFixture {
 protected:
  void SetUp() override { Build(); }
  // Returns a mutable reference, unlike a read-only helper, because one test has to start the
  // system itself.
  static ParticleSystem& Ps(Component* c) { return *c->GetComponent<ParticleSystem>(); }
};

TEST_F(GemBreakParticlesTest, DebrisLeavesFasterAndTheBreakRunsFasterWithTheSpeed) {
  struct Case {
    float speed, startSpeed, simulationSpeed;
  };
  // Both values grow by a tenth of the speed's size: 2 + 12 / 10 = 3.2 and 10 + 12 / 10 = 11.2 for
  // a speed of -12.
  const Case cases[] = {{-5, 2.5f, 10.5f}, {-12, 3.2f, 11.2f}, {-25, 4.5f, 12.5f}};
  Step();
  for (const Case& c : cases) {
    gm->playerSpeed = c.speed;
    gm->minPlayerSpeed = c.speed;  // keeps the run state from flooring it
    // The emitters take over the new speed in their frame update, so the settings are read after a
    // step.
    Step();
    EXPECT_NEAR(Ps(debris1).main.startSpeed, c.startSpeed, 1e-5) << c.speed;
    EXPECT_NEAR(Ps(debris2).main.startSpeed, c.startSpeed, 1e-5) << c.speed;
    EXPECT_NEAR(Ps(debris2copy).main.startSpeed, c.startSpeed, 1e-5) << c.speed;
    EXPECT_NEAR(Ps(gemBreak).main.simulationSpeed, c.simulationSpeed, 1e-5) << c.speed;
  }
}

TEST_F(GemBreakParticlesTest, DebrisBurstsFifteenAtThePoint) {
  Step();
  debris1->MakeGemDebris(Vec3(0.2f, -0.3f, -14));
  EXPECT_EQ(Ps(debris1).particleCount(), 15);
  EXPECT_TRUE(ApproxEqual(debris1->transform().position(), Vec3(0.2f, -0.3f, -14)));
  debris2->MakeGemDebris(Vec3(0, 0, -14));
  // No step lies between the two bursts, so all 30 particles are still there: the first 15 are
  // green and the last 15 blue.
  debris2->MakeGemDebrisBonus(Vec3(0, 0, -14));
  const auto ps = Ps(debris2).particles();
  ASSERT_EQ(ps.size(), 30u);
  EXPECT_EQ(ps[0].startColor, debris2->green);
  EXPECT_EQ(ps[29].startColor, debris2->blue);
  EXPECT_EQ(debris2->blue, Color(0, 0.8f, 1, 1));
  EXPECT_EQ(debris2->green, Color(0.5f, 1, 0.3f, 1));
  // The copy is its own emitter.
  EXPECT_EQ(Ps(debris2copy).particleCount(), 0);
}

TEST_F(GemBreakParticlesTest, TheFloorLifetimeIsSetAfterEachBurst) {
  Step();
  const Color green(0.5f, 1, 0.3f, 1);
  gm->playerSpeed = -5;
  // The burst is emitted first and the lifetime written afterwards, so a particle carries the
  // value left by the burst before it.
  floor->MakeGemDebris(Vec3(0.1f, 0, -13.8f), green);
  // The first burst lives as long as the scene says; the next uses -5's value.
  EXPECT_NEAR(Ps(floor).particles()[0].lifetime, kFloorLifetime, 1e-6);
  // The expected values here and for -25 fit 1.2 - 0.02 * 5 = 1.1 for the floor and 1.2 - 0.01 * 5
  // = 1.15 for its sub-emitters.
  EXPECT_NEAR(Ps(floor).main.startLifetime, 1.1f, 1e-5);
  EXPECT_NEAR(floor->psSub[0]->main.startLifetime, 1.15f, 1e-5);
  EXPECT_NEAR(floor->psSub[1]->main.startLifetime, 1.15f, 1e-5);
  EXPECT_EQ(floor->psSub[1]->particleCount(), 1);
  EXPECT_TRUE(ApproxEqual(floor->psSub[1]->transform().position(), Vec3(0.1f, 0, -13.8f)));
  EXPECT_EQ(floor->psShockWave->particleCount(), 30);
  EXPECT_TRUE(ApproxEqual(floor->psShockWave->transform().position(), Vec3(0.1f, 0, -13.8f)));

  gm->playerSpeed = -25;
  floor->MakeGemDebris(Vec3(0, 0, -13.8f), green);
  // Index 1 is the second burst, emitted at -25 but still living 1.1 as set at -5. The value for
  // -25, 1.2 - 0.02 * 25 = 0.7, is left for a third burst.
  EXPECT_NEAR(Ps(floor).particles()[1].lifetime, 1.1f, 1e-5);
  EXPECT_NEAR(floor->psSub[0]->particles()[1].lifetime, 1.15f, 1e-5);
  EXPECT_NEAR(Ps(floor).main.startLifetime, 0.7f, 1e-5);
  EXPECT_NEAR(floor->psSub[0]->main.startLifetime, 0.95f, 1e-5);
}

TEST_F(GemBreakParticlesTest, ABonusBreakTintsTheFloorAndBothDebrisBlueButNotTheShockWave) {
  // A score above 0 is needed for the bonus run to last, as the spawn relies on it.
  gm->score = gm->addScoreTmp = gm->beforeScore = 1000;
  GameObject* g = SpawnGem(true);
  Step();
  g->GetComponent<GemControllerTest>()->OnTriggerContact(*catcher);
  EXPECT_EQ(Ps(floor).particles()[0].startColor, gems->objBonusColor);
  for (ParticleSystem* sub : {floor->psSub[0], floor->psSub[1]}) {
    EXPECT_EQ(sub->particles()[0].startColor, gems->objBonusColor);
  }
  EXPECT_EQ(Ps(debris2).particles()[0].startColor, debris2->blue);
  EXPECT_EQ(Ps(debris2copy).particles()[0].startColor, debris2copy->blue);
  EXPECT_EQ(floor->psShockWave->particles()[0].startColor, Color(1, 1, 1, 0.5f));
  // The setting is checked besides the particle, so the tint must not linger in the emitter for
  // later bursts either.
  EXPECT_EQ(floor->psShockWave->main.startColor, Color(1, 1, 1, 0.5f));
}

TEST_F(GemBreakParticlesTest, TheWholeBreakEffectRestartsAtThePoint) {
  Step();
  ParticleSystem& ps = Ps(gemBreak);
  ps.Play();
  Step(2);  // 0.35 s of its own time at -5
  // Confirms that the effect was well under way; otherwise the cycle time of 0 below would prove
  // no restart.
  EXPECT_GT(ps.cycleTime(), 0.3f);
  gemBreak->MakeGemDebris(Vec3(0, 0.4f, -14));
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.cycleTime(), 0);
  EXPECT_TRUE(ApproxEqual(gemBreak->transform().position(), Vec3(0, 0.4f, -14)));
}

TEST_F(GemBreakParticlesTest, EmittersWithoutASystemDoNothing) {
  // The controllers are created without a ParticleSystem beside them, so their lookup finds null
  // and each burst call has to return without using it.
  LoadNew("Bare", [](Scene& s) {
    s.CreateObject("Debris1")->AddComponent<ParticleControllerGemDebris1>();
    s.CreateObject("Floor")->AddComponent<ParticleControllerGemBreakFloor>();
    s.CreateObject("Debris2")->AddComponent<ParticleControllerGemDebris2>();
    s.CreateObject("Break")->AddComponent<ParticleControllerGemBreak>();
  });
  Step();
  // This scene was not made by Build, so the controllers are reached through Instance() and not
  // through the fixture's pointers. The calls pass by returning normally.
  ParticleControllerGemDebris1::Instance()->MakeGemDebris(Vec3(0));
  ParticleControllerGemBreakFloor::Instance()->MakeGemDebris(Vec3(0), Color(1, 1, 1, 1));
  ParticleControllerGemDebris2::Instance()->MakeGemDebrisBonus(Vec3(0));
  ParticleControllerGemBreak::Instance()->MakeGemDebris(Vec3(0));
  EXPECT_EQ(ParticleControllerGemDebris1::Instance()->ps, nullptr);
}

}  // namespace
}  // namespace nt::test
