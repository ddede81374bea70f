// Particle systems stepped headless: emission from a moved system, lifetimes,
// playback (play, pause, stop, non-looping cycles), buffer capacity, forces,
// spaces, shapes, and collisions with their reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/Material.h"
#include "engine/ParticleCollision.h"
#include "engine/ParticleSystem.h"
#include "engine/ParticleWorld.h"
#include "engine/WindZone.h"
#include "support/EngineFixture.h"

namespace nt::test {
namespace {

// Exact in binary, so ages and lifetimes compare without rounding doubt.
constexpr float kStep = 0.25f;

// Keeps every particle collision report it hears.
class CollisionRecorder : public Component {
 public:
  // Holds copies of the name and the events, so a test can read a report after the callback has
  // returned.
  struct Report {
    std::string other;
    std::vector<ParticleCollisionEvent> events;
  };
  std::vector<Report> reports;
  // Optional hook for tests that act during the callback. It runs after the report has been
  // stored.
  std::function<void(const ParticleCollision&)> onHit;

  void OnParticleCollision(const ParticleCollision& c) override {
    reports.push_back({c.other->name(), {c.begin(), c.end()}});
    if (onHit) onHit(c);
  }
};

class ParticleSystemTest : public EngineFixture {
 protected:
  // Starts from an empty scene that is already loaded, so tests add objects to a running scene.
  ParticleSystemTest() { LoadNew("Particles", [](Scene&) {}); }

  // A stopped system that emits straight along its +z at `speed`, living
  // `lifetime` seconds, with no rate emission: tests switch on what they need.
  ParticleSystem* System(const std::string& name = "ps", float speed = 0, float lifetime = 1,
                         ParticleSimulationSpace space = ParticleSimulationSpace::World) {
    GameObject* o = scene().CreateObject(name);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.startSpeed = speed;
    ps->main.startLifetime = lifetime;
    ps->main.simulationSpace = space;
    // Without a shape, particles are born exactly at the system's position and head along its +z,
    // which lets tests name exact positions.
    ps->shape.enabled = false;
    ps->emission.rateOverTime = 0;
    // Systems play on awake by default, so this one is stopped and cleared before it is handed
    // over. A test then sees just the particles it asked for.
    ps->Stop(true);
    return ps;
  }

  std::vector<Particle> World(const ParticleSystem& ps) {
    // GetParticles fills the buffer it is given, so the buffer is sized to the live count first.
    // It gives world positions even for a Local system, unlike particles(), which the shape test
    // reads in the system's own space.
    std::vector<Particle> out(static_cast<size_t>(ps.particleCount()));
    ps.GetParticles(out);
    return out;
  }

  void StepBy(int frames, float dt = kStep) { Step(frames, dt); }
};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// --- emission and lifetime ---

TEST_F(ParticleSystemTest, EmittedParticlesStartAtTheMovedPositionAndDieAfterTheirLifetime) {
  ParticleSystem* ps = System();
  ps->transform().SetPosition({3, 4, 5});
  // Emit works at once and on a stopped system: the particles are there, at age 0, before any
  // frame runs.
  ps->Emit(15);
  ASSERT_EQ(ps->particleCount(), 15);
  for (const Particle& p : World(*ps)) {
    ExpectNear(p.position, {3, 4, 5});
    EXPECT_EQ(p.lifetime, 1.0f);
    EXPECT_EQ(p.age, 0.0f);
  }

  // Moving the system again does not drag world-space particles along.
  ps->transform().SetPosition({-1, 0, 0});
  // Three frames make 0.75 s, still short of the 1 s lifetime. The fourth brings the age to
  // exactly 1, and reaching the lifetime is enough to die.
  StepBy(3);
  EXPECT_EQ(ps->particleCount(), 15);
  for (const Particle& p : World(*ps)) ExpectNear(p.position, {3, 4, 5});
  StepBy(1);  // 1 s lived: gone
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheSystemWorldParticlesStayPut) {
  struct Case {
    ParticleSimulationSpace space;
    Vec3 expected;  // after moving the system from (1, 0, 0) to (1, 5, 0) and turning it
  };
  const Case cases[] = {
      {ParticleSimulationSpace::World, {1, 0, 2}},
      // Born 2 units ahead on +z; the system turned 90 degrees about y, so
      // its +z is now the world's +x.
      {ParticleSimulationSpace::Local, {3, 5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.space));
    ParticleSystem* ps = System("ps", 8, 10, c.space);
    ps->transform().SetPosition({1, 0, 0});
    ps->Emit(1);
    StepBy(1);  // 8 units/s for 0.25 s along +z
    ps->transform().SetPosition({1, 5, 0});
    ps->transform().SetEulerAngles({0, 90, 0});
    ps->velocityOverLifetime.enabled = true;
    // Without this the second frame would carry the particle another 2 units and hide the effect
    // of moving the system.
    ps->velocityOverLifetime.speedModifier = 0;  // hold them for the check
    StepBy(1);
    ASSERT_EQ(ps->particleCount(), 1);
    ExpectNear(World(*ps)[0].position, c.expected);
  }
}

TEST_F(ParticleSystemTest, RateOverTimeCarriesFractionsAcrossFrames) {
  ParticleSystem* ps = System("ps", 0, 100);
  ps->emission.rateOverTime = 3;  // 0.75 per frame of 0.25 s
  ps->Play();
  std::vector<int> counts;
  for (int i = 0; i < 8; ++i) {
    StepBy(1);
    counts.push_back(ps->particleCount());
  }
  // The running sum is 0.75, 1.5, 2.25, 3, 3.75, 4.5, 5.25, 6, and the count is its whole part.
  // Dropping the fraction at each frame would emit nothing at all. The 100 s lifetime keeps deaths
  // out of the count.
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3, 3, 4, 5, 6}));
}

TEST_F(ParticleSystemTest, EmitBeyondCapacityDropsTheExtraAndANewCapacityApplies) {
  ParticleSystem* ps = System("ps", 0, 100);
  ps->main.maxParticles = 10;
  ps->Emit(25);
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_EQ(ps->capacity(), 10);

  // Raising the limit keeps the ten particles already there. The next Emit finds ten free places
  // and again drops the rest of its 25.
  ps->main.maxParticles = 20;
  ps->Emit(25);
  EXPECT_EQ(ps->particleCount(), 20);

  // A smaller buffer keeps what fits.
  ps->main.maxParticles = 5;
  // No Emit follows the change here, so it is the step that must apply the smaller size.
  StepBy(1);
  EXPECT_EQ(ps->capacity(), 5);
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, OutOfRangeMaxParticlesIsLoggedAndClamped) {
  ParticleSystem* ps = System();
  ps->main.maxParticles = -3;
  // With the capacity clamped to 0 there is no room, so all four are dropped.
  ps->Emit(4);
  EXPECT_EQ(ps->capacity(), 0);
  EXPECT_EQ(ps->particleCount(), 0);
  StepBy(3);  // logged once, not per frame
  EXPECT_EQ(Warnings("ParticleSystem on \"ps\": maxParticles -3 is out of range 0..100000; using 0"), 1);
}

TEST_F(ParticleSystemTest, ALifetimeThatIsNotPositiveAndFiniteEmitsNothingAndWarnsOnce) {
  // What 8 / k gives at a standstill (k = 0 or -0), and other nonsense.
  for (float lifetime : {0.0f, -1.0f, -INFINITY, INFINITY, NAN}) {
    ParticleSystem* ps = System("ps", 0, lifetime);
    ps->Emit(3);
    // A second request with the same bad lifetime must add no second warning: five systems asked
    // twice give five warnings, not ten.
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 0);
  }
  int warnings = 0;
  for (const auto& e : capture->entries()) {
    if (e.text.find("is not a positive finite number; nothing emitted") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 5);

  // A playing system whose rate is 0 at a standstill asks for nothing, so
  // its lifetime is never judged.
  capture->Clear();
  // The lifetime is as bad as those above, but with no rate and no burst no particle is ever
  // requested, so nothing may be logged.
  ParticleSystem* still = System("still", 0, -INFINITY);
  still->Play();
  StepBy(4);
  EXPECT_EQ(capture->Count(LogLevel::Warning), 0);
}

TEST_F(ParticleSystemTest, SimulationSpeedAndTimeScaleScaleTheFrameTime) {
  ParticleSystem* fast = System("fast", 0, 1);
  fast->main.simulationSpeed = 2;
  ParticleSystem* normal = System("normal", 0, 1);
  fast->Emit(1);
  normal->Emit(1);
  StepBy(1);
  // One 0.25 s frame at speed 2 counts as 0.5 s for the fast system, while the normal one ages by
  // the frame time itself.
  EXPECT_EQ(fast->particles()[0].age, 0.5f);
  EXPECT_EQ(normal->particles()[0].age, 0.25f);

  // A time scale of 0 makes frames of zero length, so ten of them age nothing.
  engine->time().timeScale = 0;
  StepBy(10);
  EXPECT_EQ(fast->particles()[0].age, 0.5f);
  engine->time().timeScale = 1;
  // The fast particle goes from 0.5 to 1.5 s and dies in its 1 s life, while the normal one
  // reaches 0.75 s and lives.
  StepBy(2);
  EXPECT_EQ(fast->particleCount(), 0);
  EXPECT_EQ(normal->particleCount(), 1);
}

// --- playback ---

TEST_F(ParticleSystemTest, APausedSystemHoldsItsParticlesAndPlayResumesIt) {
  ParticleSystem* ps = System("ps", 4, 10);
  // 8 per second is 2 per quarter-second frame, hence 4 particles after two frames.
  ps->emission.rateOverTime = 8;
  ps->Play();
  StepBy(2);
  ASSERT_EQ(ps->particleCount(), 4);
  const std::vector<Particle> before = World(*ps);

  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  EXPECT_FALSE(ps->isPlaying());
  StepBy(20);
  const std::vector<Particle> held = World(*ps);
  ASSERT_EQ(held.size(), before.size());
  for (size_t i = 0; i < held.size(); ++i) {
    EXPECT_EQ(held[i].position, before[i].position);
    EXPECT_EQ(held[i].age, before[i].age);
  }
  // Emitted while paused: added, but frozen too.
  ps->Emit(1);
  StepBy(1);
  EXPECT_EQ(ps->particleCount(), 5);
  // A new particle goes after those already there, so the fifth sits at index 4. Its age of 0
  // shows that the paused step passed it by.
  EXPECT_EQ(ps->particles()[4].age, 0.0f);

  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(ps->isPaused());
  StepBy(1);
  // Five were held and the resumed frame adds two. The twenty paused frames must not be made up
  // for, or there would be far more.
  EXPECT_EQ(ps->particleCount(), 7);
  EXPECT_EQ(ps->particles()[4].age, 0.25f);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAtOnceAndClearRemovesTheParticles) {
  struct Case {
    bool clear;
    int countAfterStop;
  };
  for (const Case& c : {Case{false, 4}, Case{true, 0}}) {
    SCOPED_TRACE(c.clear);
    ParticleSystem* ps = System("ps", 0, 1);
    ps->emission.rateOverTime = 8;
    ps->Play();
    StepBy(2);
    // Paused first, so that the stop is seen to act on a paused system too.
    ps->Pause();
    ps->Stop(c.clear);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isPaused());  // a stop lifts the pause: the survivors live out their lives
    EXPECT_EQ(ps->particleCount(), c.countAfterStop);
    // Two were born at the end of each frame; the first two reach 1 s three
    // frames on, and nothing new comes.
    StepBy(3);
    EXPECT_EQ(ps->particleCount(), c.clear ? 0 : 2);
    StepBy(1);
    EXPECT_EQ(ps->particleCount(), 0);
    // Neither playing nor holding any particle, the system no longer counts as alive.
    EXPECT_FALSE(ps->isAlive());
  }
}

TEST_F(ParticleSystemTest, ANonLoopingCycleEmitsForItsDurationThenStopsAndPlayRestartsIt) {
  ParticleSystem* ps = System("ps", 0, 100);
  ps->main.loop = false;
  ps->main.duration = 1;
  ps->emission.rateOverTime = 10;
  // The burst adds its 5 once at the start of the cycle, on top of the 10 that the rate gives over
  // 1 s.
  ps->emission.burstCount = 5;
  ps->Play();
  StepBy(4);
  EXPECT_EQ(ps->particleCount(), 15);  // the burst and 1 s at 10 per second
  EXPECT_FALSE(ps->isPlaying());
  // A second more with the cycle over must add nothing. The 100 s lifetime means the count cannot
  // hide a birth behind a death.
  StepBy(4);
  EXPECT_EQ(ps->particleCount(), 15);

  ps->Play();  // a finished cycle starts over
  EXPECT_TRUE(ps->isPlaying());
  // The new cycle brings its own burst and rate emission: another 15, for 30 in all.
  StepBy(4);
  EXPECT_EQ(ps->particleCount(), 30);

  // Play on a playing system does not restart its cycle.
  ps->Play();
  StepBy(2);
  ps->Play();
  // This third cycle is two frames, or 0.5 s, old. A restart by the last Play would have put the
  // time back to 0.
  EXPECT_EQ(ps->cycleTime(), 0.5f);
}

TEST_F(ParticleSystemTest, ALoopingSystemBurstsAtEveryCycle) {
  ParticleSystem* ps = System("ps", 0, 100);
  // A cycle is two frames long, so the first frame falls in the first cycle and the third frame in
  // the second: 3 particles, then 6. There is no rate emission to blur the counts.
  ps->main.duration = 0.5f;
  ps->emission.burstCount = 3;
  ps->Play();
  StepBy(1);
  EXPECT_EQ(ps->particleCount(), 3);
  StepBy(2);
  EXPECT_EQ(ps->particleCount(), 6);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsInTheCreationStepSoAStartStepCanStopIt) {
  ParticleSystem* awake = nullptr;
  ParticleSystem* asleep = nullptr;
  ParticleSystem* stoppedByOther = nullptr;
  LoadNew("Awake", [&](Scene& s) {
    awake = s.CreateObject("awake")->AddComponent<ParticleSystem>();
    asleep = s.CreateObject("asleep")->AddComponent<ParticleSystem>();
    asleep->main.playOnAwake = false;
    // A controller that stops its system in its start step, created before it.
    GameObject* o = s.CreateObject("stopped");
    auto* stopper = Recorder(o, "stopper");
    stoppedByOther = o->AddComponent<ParticleSystem>();
    // The pointer is captured by reference and read when the start step runs, by which time the
    // line above has set it.
    stopper->onStart = [&](RecordingComponent&) { stoppedByOther->Stop(); };
  });
  EXPECT_TRUE(awake->isPlaying());
  EXPECT_FALSE(asleep->isPlaying());
  EXPECT_FALSE(stoppedByOther->isPlaying());
  StepBy(1);
  EXPECT_GT(awake->particleCount(), 0);
  // The stop came before the first emission, so not even one frame's worth of particles was born.
  EXPECT_EQ(stoppedByOther->particleCount(), 0);
}

TEST_F(ParticleSystemTest, AnInactiveObjectsSystemIsNotSimulated) {
  ParticleSystem* ps = System("ps", 0, 1);
  ps->Emit(2);
  ps->gameObject().SetActive(false);
  // Eight frames are 2 s, twice the lifetime, yet the particles neither age nor die.
  StepBy(8);
  EXPECT_EQ(ps->particleCount(), 2);
  EXPECT_EQ(ps->particles()[0].age, 0.0f);
  ps->gameObject().SetActive(true);
  // The time spent inactive is not made up for: they need their full 1 s from here.
  StepBy(4);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, TemplateCopiesKeepTheSettingsAndGetTheirOwnBuffer) {
  GameObject* prefab = scene().CreatePrefab("spark");
  auto* tpl = prefab->AddComponent<ParticleSystem>();
  tpl->main.maxParticles = 7;
  tpl->main.startSpeed = 2;
  auto spark = std::make_shared<Material>("Particles/Additive", "Spark");
  tpl->renderer.material = spark;
  // Emitting from a template does nothing, so a copy cannot inherit live particles.
  tpl->Emit(3);  // a template has no buffer
  EXPECT_EQ(tpl->particleCount(), 0);

  GameObject* copy = scene().Instantiate(*prefab);
  auto* ps = copy->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->main.startSpeed, 2.0f);
  EXPECT_EQ(ps->renderer.material, spark);  // shared, as materials are
  // The copy sizes its own buffer from the maxParticles it took from the template.
  EXPECT_EQ(ps->capacity(), 7);
  EXPECT_TRUE(ps->isPlaying());  // played on awake

  auto& world = scene().GetSystem<ParticleWorld>();
  // Counts how often the system is listed by comparing addresses, never looking through the
  // pointer, so it can still be called after the object is destroyed.
  auto listed = [&] { return std::count(world.systems().begin(), world.systems().end(), ps); };
  EXPECT_EQ(listed(), 1);
  scene().Destroy(copy);
  // The check comes after a step, in which the destruction is carried through and the system
  // leaves the world's list.
  Step(1);
  EXPECT_EQ(listed(), 0);
}

// --- modules ---

TEST_F(ParticleSystemTest, ForcesAndTheSpeedModifierMoveParticles) {
  // Velocity gains force × dt before the move; the modifier scales the move only.
  ParticleSystem* force = System("force", 0, 10);
  force->forceOverLifetime.enabled = true;
  // 4 units/s² for 0.25 s gives a speed of 1, and moving at that new speed for 0.25 s gives 0.25
  // units. Moving before adding the force would leave the particle at the origin.
  force->forceOverLifetime.y = 4;
  force->forceOverLifetime.space = ParticleSimulationSpace::World;

  ParticleSystem* turned = System("turned", 0, 10);
  turned->transform().SetEulerAngles({0, 0, 90});  // local +x is world +y
  turned->forceOverLifetime.enabled = true;
  // No space is set here, so the force follows the system's own axes: the turn sends it up world
  // +y, to the same point the world-space force reaches.
  turned->forceOverLifetime.x = 4;

  ParticleSystem* modified = System("modified", 1, 10);
  modified->velocityOverLifetime.enabled = true;
  // The particle moves 1 * 2 * 0.25 = 0.5 units, but its stored velocity stays at 1. Scaling the
  // velocity itself would compound the modifier frame after frame.
  modified->velocityOverLifetime.speedModifier = 2;

  GameObject* windObj = scene().CreateObject("wind");
  windObj->AddComponent<WindZone>()->windMain = 2;  // along +z
  ParticleSystem* blown = System("blown", 0, 10);
  blown->externalForces.enabled = true;
  // The push is wind 2 times multiplier 3 over 0.25 s: 1.5 units/s gained per frame.
  blown->externalForces.multiplier = 3;

  for (ParticleSystem* ps : {force, turned, modified, blown}) ps->Emit(1);
  StepBy(1);

  ExpectNear(World(*force)[0].velocity, {0, 1, 0});
  ExpectNear(World(*force)[0].position, {0, 0.25f, 0});
  ExpectNear(World(*turned)[0].position, {0, 0.25f, 0});
  ExpectNear(World(*modified)[0].velocity, {0, 0, 1});
  ExpectNear(World(*modified)[0].position, {0, 0, 0.5f});
  ExpectNear(World(*blown)[0].velocity, {0, 0, 1.5f});

  // Turning the wind turns the push; a disabled zone pushes nothing.
  windObj->transform().SetEulerAngles({0, 90, 0});  // forward is now +x
  StepBy(1);
  // The new push adds 1.5 along +x, and the 1.5 gained earlier along +z remains. With the zone
  // disabled, the next frame changes neither.
  ExpectNear(World(*blown)[0].velocity, {1.5f, 0, 1.5f});
  windObj->GetComponent<WindZone>()->SetEnabled(false);
  StepBy(1);
  ExpectNear(World(*blown)[0].velocity, {1.5f, 0, 1.5f});
}

TEST_F(ParticleSystemTest, ColourOverLifetimeTintsTheStartColour) {
  ParticleSystem* ps = System("ps", 0, 1);
  ps->main.startColor = Color(1, 0.5f, 1, 1);
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.start = Color(1, 1, 1, 1);
  ps->colorOverLifetime.end = Color(0, 0, 0, 0);
  ps->Emit(1);
  EXPECT_EQ(ps->particles()[0].color, Color(1, 0.5f, 1, 1));
  // A later start colour is for later particles only.
  ps->main.startColor = Color(0, 1, 0, 1);
  StepBy(2);
  // At half its life the particle's tint is halfway between the two ends, 0.5 in all four
  // channels. Multiplied by the start colour (1, 0.5, 1, 1), this gives (0.5, 0.25, 0.5, 0.5).
  EXPECT_EQ(ps->particles()[0].color, Color(0.5f, 0.25f, 0.5f, 0.5f));
}

// --- renderer settings and trails ---

TEST_F(ParticleSystemTest, RendererAndTrailSettingsStartAtTheirDefaults) {
  ParticleSystem* ps = System();
  EXPECT_EQ(ps->renderer.material, nullptr);  // the renderer's soft dot
  EXPECT_EQ(ps->renderer.renderMode, ParticleRenderMode::Billboard);
  EXPECT_EQ(ps->renderer.lengthScale, 0.05f);
  EXPECT_FALSE(ps->trails.enabled);
  EXPECT_EQ(ps->trails.lifetime, 0.12f);
  EXPECT_EQ(ps->trails.points, 6);
  EXPECT_EQ(ps->trails.widthScale, 1.0f);
  ps->Emit(1);
  // Eight places are more than the six default points, so the 0 below comes from trails being off
  // and not from a lack of room.
  std::array<TrailPoint, 8> out;
  EXPECT_EQ(ps->GetTrail(0, out), 0);  // trails off
}

// Trails sampled every 1/16 s (a quarter second over five points) and
// stepped at 1/16 s, so every sample lands on a frame.
class ParticleTrailTest : public ParticleSystemTest {
 protected:
  static constexpr float kTrailStep = 0.0625f;

  ParticleSystem* Trailed(const std::string& name = "trail", float speed = 4, float lifetime = 10,
                          ParticleSimulationSpace space = ParticleSimulationSpace::World) {
    ParticleSystem* ps = System(name, speed, lifetime, space);
    ps->trails.enabled = true;
    ps->trails.lifetime = 0.25f;
    ps->trails.points = 5;
    return ps;
  }
  std::vector<TrailPoint> Trail(const ParticleSystem& ps, int index = 0) {
    // Room for two points beyond the maximum, so a trail that is too long would show up in the
    // count. The vector is then cut to the number of points written.
    std::vector<TrailPoint> out(ParticleSystem::kMaxTrailPoints + 2);
    out.resize(static_cast<size_t>(ps.GetTrail(index, out)));
    return out;
  }
};

TEST_F(ParticleTrailTest, ATrailRunsBackAlongThePathTheParticleTookForItsLifetime) {
  ParticleSystem* ps = Trailed();
  // Pushed sideways: the path curves, and so must the trail.
  ps->forceOverLifetime.enabled = true;
  ps->forceOverLifetime.y = 16;
  ps->forceOverLifetime.space = ParticleSimulationSpace::World;
  ps->Emit(1);
  // The first entry is the birth position and each frame adds one, so the last entry is the
  // particle's present position.
  std::vector<Vec3> path{World(*ps)[0].position};
  for (int i = 0; i < 8; ++i) {
    StepBy(1, kTrailStep);
    path.push_back(World(*ps)[0].position);
  }
  const auto trail = Trail(*ps);
  ASSERT_EQ(trail.size(), 5u);
  for (size_t j = 0; j < trail.size(); ++j) {
    SCOPED_TRACE(j);
    EXPECT_NEAR(trail[j].behind, static_cast<float>(j) * kTrailStep, 1e-5f);
    // Trail points run from newest to oldest. After eight frames the path has nine entries:
    // trail[0] matches path[8], and trail[4], 0.25 s back, matches path[4].
    ExpectNear(trail[j].position, path[path.size() - 1 - j]);
  }
  // Not a straight streak: the middle point is off the line from tail to head.
  const Vec3 head = trail.front().position, tail = trail.back().position, mid = trail[2].position;
  // The cross product divided by the length of the line is the distance of the middle point from
  // that line.
  EXPECT_GT(glm::length(glm::cross(head - tail, mid - tail)) / glm::length(head - tail), 0.05f);

  // Between samples the tail is cut where the particle was a lifetime ago.
  StepBy(1, kTrailStep / 2);
  path.push_back(World(*ps)[0].position);
  const auto between = Trail(*ps);
  ASSERT_FALSE(between.empty());
  EXPECT_NEAR(between.back().behind, 0.25f, 1e-5f);
  const Vec3 a = path[path.size() - 6], b = path[path.size() - 5];  // 0.28125 and 0.21875 s back
  // A quarter second back lies midway between those two samples, so the cut must fall at their
  // average.
  ExpectNear(between.back().position, (a + b) * 0.5f);
}

TEST_F(ParticleTrailTest, AYoungParticlesTrailEndsWhereItWasBorn) {
  ParticleSystem* ps = Trailed();
  ps->transform().SetPosition({1, 2, 3});
  ps->Emit(1);
  EXPECT_EQ(Trail(*ps).size(), 1u);  // just the particle itself
  // Two frames at 4 units/s move the particle 0.5 units. The trail is the particle, one sample
  // between and the birth point, which makes three points rather than the full five.
  StepBy(2, kTrailStep);
  const auto trail = Trail(*ps);
  ASSERT_EQ(trail.size(), 3u);
  ExpectNear(trail.front().position, {1, 2, 3.5f});
  ExpectNear(trail.back().position, {1, 2, 3});
  EXPECT_NEAR(trail.back().behind, 2 * kTrailStep, 1e-6f);
}

TEST_F(ParticleTrailTest, ATrailStaysWithItsParticleWhenAnotherDies) {
  ParticleSystem* ps = Trailed("trail", 4, 0.25f);
  ps->Emit(1);  // dies after four frames
  // Settings are read at the moment of birth, so the first particle keeps its short life while the
  // second gets 10 s.
  ps->main.startLifetime = 10;
  ps->transform().SetPosition({5, 0, 0});
  StepBy(1, kTrailStep);
  ps->Emit(1);
  StepBy(6, kTrailStep);
  // Seven frames have passed: the first particle died after four, and the survivor is six frames
  // old, enough for a full trail.
  ASSERT_EQ(ps->particleCount(), 1);
  const auto trail = Trail(*ps);
  ASSERT_EQ(trail.size(), 5u);
  // The survivor was born at x = 5 and the dead one at x = 0, so any point taken from the wrong
  // history would show here.
  for (const TrailPoint& t : trail) EXPECT_NEAR(t.position.x, 5, 1e-5f);
}

TEST_F(ParticleTrailTest, ALocalTrailMovesWithTheSystem) {
  ParticleSystem* ps = Trailed("trail", 4, 10, ParticleSimulationSpace::Local);
  ps->Emit(1);
  StepBy(8, kTrailStep);
  const auto before = Trail(*ps);
  ps->transform().SetPosition({10, 0, 0});
  // No frame runs between the two reads, so the stored points must be placed by the system's
  // present transform when they are read.
  const auto after = Trail(*ps);
  ASSERT_EQ(before.size(), after.size());
  for (size_t j = 0; j < after.size(); ++j) ExpectNear(after[j].position, before[j].position + Vec3(10, 0, 0));
}

TEST_F(ParticleTrailTest, SwitchedOnLaterATrailStartsWhereTheParticleIs) {
  ParticleSystem* ps = Trailed();
  ps->trails.enabled = false;
  ps->Emit(1);
  // Four frames at 4 units/s bring the particle to z = 1 with no history kept.
  StepBy(4, kTrailStep);
  EXPECT_TRUE(Trail(*ps).empty());
  ps->trails.enabled = true;
  StepBy(1, kTrailStep);
  const auto trail = Trail(*ps);
  // The particle is five frames old, yet its trail has just the point where trails came on and the
  // present one.
  ASSERT_EQ(trail.size(), 2u);
  ExpectNear(trail.back().position, {0, 0, 1});  // where it was when trails came on
  ExpectNear(trail.front().position, {0, 0, 1.25f});
}

TEST_F(ParticleTrailTest, BadTrailSettingsAreClampedOrDrawNothing) {
  struct Case {
    int points;
    float lifetime;
    size_t expected;  // trail points after eight frames
    const char* warning;
  };
  const Case cases[] = {
      {1, 0.25f, 2, "ParticleSystem on \"trail\": trail points 1 is out of range 2..32; using 2"},
      {1000, 0.25f, 5, "ParticleSystem on \"trail\": trail points 1000 is out of range 2..32; using 32"},
      {5, 0, 0, nullptr},
      {5, -1, 0, nullptr},
      {5, NAN, 0, nullptr},
      {5, INFINITY, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    SCOPED_TRACE(c.lifetime);
    // The systems share a name, so messages left from an earlier case would spoil the count for
    // this one.
    capture->Clear();
    ParticleSystem* ps = Trailed();
    ps->trails.points = c.points;
    ps->trails.lifetime = c.lifetime;
    // Three particles have indices 0 to 2, so -1 and 3 below are the nearest ones out of range on
    // either side.
    ps->Emit(3);
    StepBy(8, kTrailStep);
    EXPECT_EQ(Trail(*ps).size(), c.expected);
    if (c.warning) EXPECT_EQ(Warnings(c.warning), 1);  // once, not per frame
    else EXPECT_EQ(capture->Count(LogLevel::Warning), 0);
    EXPECT_TRUE(Trail(*ps, -1).empty());
    EXPECT_TRUE(Trail(*ps, 3).empty());
    // A short buffer gets the newest points only.
    std::array<TrailPoint, 1> one;
    EXPECT_EQ(ps->GetTrail(0, one), c.expected > 0 ? 1 : 0);
    scene().Destroy(&ps->gameObject());
  }
}

TEST_F(ParticleSystemTest, ShapesEmitInsideTheirBoundsAndTheirDirections) {
  struct Case {
    ParticleShapeType type;
    std::function<void(const Particle&)> check;
  };
  const float r = 2;
  const Case cases[] = {
      {ParticleShapeType::Cone,
       [&](const Particle& p) {
         // Particles start on the flat disc at the cone's base, not throughout its volume.
         EXPECT_NEAR(p.position.z, 0, 1e-5f);
         EXPECT_LE(glm::length(p.position), r + 1e-4f);
         // Within 30 degrees of +z.
         EXPECT_GE(glm::normalize(p.velocity).z, std::cos(glm::radians(30.0f)) - 1e-4f);
       }},
      {ParticleShapeType::Sphere,
       [&](const Particle& p) {
         EXPECT_LE(glm::length(p.position), r + 1e-4f);
         EXPECT_NEAR(glm::length(p.velocity), 1, 1e-4f);
         EXPECT_GE(glm::dot(p.position, p.velocity), -1e-5f);  // outwards
       }},
      {ParticleShapeType::Circle,
       [&](const Particle& p) {
         EXPECT_NEAR(p.position.z, 0, 1e-5f);
         EXPECT_NEAR(p.velocity.z, 0, 1e-5f);
         EXPECT_LE(glm::length(p.position), r + 1e-4f);
       }},
      {ParticleShapeType::Box,
       [&](const Particle& p) {
         // The box is centred on the system, so the bounds are half of each side of {1, 2, 3}.
         EXPECT_LE(std::fabs(p.position.x), 0.5f);
         EXPECT_LE(std::fabs(p.position.y), 1.0f);
         EXPECT_LE(std::fabs(p.position.z), 1.5f);
         ExpectNear(p.velocity, {0, 0, 1});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Local space and no step: particles() then gives birth positions in the shape's own frame.
    ParticleSystem* ps = System("ps", 1, 10, ParticleSimulationSpace::Local);
    ps->shape.enabled = true;
    ps->shape.type = c.type;
    ps->shape.radius = r;
    ps->shape.angle = 30;
    ps->shape.boxSize = {1, 2, 3};
    ps->Emit(200);
    float spread = 0;
    for (const Particle& p : ps->particles()) {
      c.check(p);
      // Keeps the greatest distance from the centre. The upper bounds above would also hold if all
      // 200 particles were born at one point.
      spread = std::max(spread, glm::length(p.position));
    }
    EXPECT_GT(spread, 0.5f);  // not all at the centre
  }
}

TEST_F(ParticleSystemTest, TheSameSeedEmitsTheSameParticles) {
  auto run = [](uint64_t seed) {
    // Each run has an engine of its own instead of the fixture's, so the seed alone decides what
    // differs between runs.
    Engine e(seed);
    ParticleSystem* ps = nullptr;
    e.RegisterScene("S", [&](Scene& s) {
      ps = s.CreateObject("ps")->AddComponent<ParticleSystem>();
      ps->shape.type = ParticleShapeType::Sphere;
    });
    e.LoadScene("S");
    for (int i = 0; i < 30; ++i) e.Step(1.0f / 60.0f);
    std::vector<Vec3> out;
    // Positions are copied out because the system goes away with the local engine when the lambda
    // returns.
    for (const Particle& p : ps->particles()) out.push_back(p.position);
    return out;
  };
  const auto a = run(5);
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, run(5));
  // Shows that the seed really reaches the emission. Without this, a system that used no random
  // numbers would pass too.
  EXPECT_NE(a, run(6));
}

// --- collisions ---

class ParticleCollisionTest : public ParticleSystemTest {
 protected:
  // A system at the origin shooting particles along +z at 100 units/s:
  // 25 units per frame, far more than any collider here is thick.
  ParticleSystem* Gun(bool report = true) {
    ParticleSystem* ps = System("gun", 100, 10);
    ps->collision.enabled = true;
    ps->collision.sendCollisionMessages = report;
    // No bounce means a particle that strikes something stays there, so it cannot come back and
    // strike again.
    ps->collision.bounce = 0;
    // Names the latest gun's recorder: a test that makes several guns overwrites it each time.
    gunRecorder = ps->gameObject().AddComponent<CollisionRecorder>();
    return ps;
  }
  CollisionRecorder* Wall(const std::string& name, float z, float thickness = 0.01f) {
    GameObject* o = scene().CreateObject(name);
    o->transform().SetPosition({0, 0, z});
    // The box is centred on z, so the near face of a default wall at 5 is at 5 - 0.005 = 4.995.
    o->AddComponent<BoxCollider>()->size = {4, 4, thickness};
    return o->AddComponent<CollisionRecorder>();
  }

  CollisionRecorder* gunRecorder = nullptr;
};

TEST_F(ParticleCollisionTest, AFastParticleStrikesAThinColliderAndBothSidesHearThePoints) {
  ParticleSystem* gun = Gun();
  CollisionRecorder* wall = Wall("wall", 5);
  gun->Emit(3);
  // In this one frame the particles would go from z = 0 to z = 25. A check of end positions alone
  // would miss the wall, so the whole path must be tested.
  StepBy(1);

  ASSERT_EQ(wall->reports.size(), 1u);  // one report per struck object and step
  EXPECT_EQ(wall->reports[0].other, "gun");
  ASSERT_EQ(gunRecorder->reports.size(), 1u);
  EXPECT_EQ(gunRecorder->reports[0].other, "wall");
  ASSERT_EQ(wall->reports[0].events.size(), 3u);
  for (const ParticleCollisionEvent& e : wall->reports[0].events) {
    ExpectNear(e.intersection, {0, 0, 4.995f});
    ExpectNear(e.normal, {0, 0, -1});
    // This is the velocity on arrival. The particles themselves are stopped by the hit, since
    // bounce is 0.
    ExpectNear(e.velocity, {0, 0, 100});
  }
  // Stopped at the wall's face, not through it.
  for (const Particle& p : World(*gun)) EXPECT_LT(p.position.z, 4.995f);
}

TEST_F(ParticleCollisionTest, ResponsesFollowBounceAndLifetimeLoss) {
  struct Case {
    const char* name;
    float bounce, lifetimeLoss;
    Vec3 velocity;  // after the hit
    int alive;
  };
  const Case cases[] = {
      {"stick", 0, 0, {0, 0, 0}, 1},
      {"bounce", 0.5f, 0, {0, 0, -50}, 1},
      {"die", 1, 1, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* gun = Gun(false);
    gun->collision.bounce = c.bounce;
    gun->collision.lifetimeLoss = c.lifetimeLoss;
    CollisionRecorder* wall = Wall(c.name, 5);
    gun->Emit(1);
    StepBy(1);
    EXPECT_TRUE(wall->reports.empty());  // messages are off
    ASSERT_EQ(gun->particleCount(), c.alive);
    if (c.alive) ExpectNear(World(*gun)[0].velocity, c.velocity);
    scene().Destroy(&wall->gameObject());
    scene().Destroy(&gun->gameObject());
    // A zero-length step carries out both destructions without moving time on, so the next case
    // does not meet this wall.
    Step(1, 0);
  }
}

TEST_F(ParticleCollisionTest, SphereCollidersReportTheirSurfacePoint) {
  ParticleSystem* gun = Gun();
  gun->collision.radiusScale = 0;  // a point particle
  GameObject* ball = scene().CreateObject("ball");
  ball->transform().SetPosition({0, 0, 10});
  ball->AddComponent<SphereCollider>()->radius = 1;
  auto* rec = ball->AddComponent<CollisionRecorder>();
  gun->Emit(1);
  StepBy(1);
  ASSERT_EQ(rec->reports.size(), 1u);
  // The ball's centre is at 10 and its radius is 1, so a point particle coming along +z meets it
  // at z = 9, where the surface faces back along -z.
  ExpectNear(rec->reports[0].events[0].intersection, {0, 0, 9});
  ExpectNear(rec->reports[0].events[0].normal, {0, 0, -1});
}

TEST_F(ParticleCollisionTest, TheParticleSizeWidensItsReach) {
  // A ball of radius 1 whose centre passes 1.5 units from the path.
  struct Case {
    float size, radiusScale;
    size_t reports;
  };
  // A particle reaches out by half its size times the scale. With the ball's radius of 1 that is 1
  // + 1 = 2, beyond the 1.5 gap; then 0.2 + 1 = 1.2 and 0.25 + 1 = 1.25, both short of it.
  for (const Case& c : {Case{2, 1, 1}, Case{2, 0.2f, 0}, Case{0.5f, 1, 0}}) {
    SCOPED_TRACE(c.size * c.radiusScale);
    ParticleSystem* gun = Gun();
    gun->main.startSize = c.size;
    gun->collision.radiusScale = c.radiusScale;
    GameObject* ball = scene().CreateObject("ball");
    ball->transform().SetPosition({1.5f, 0, 10});
    ball->AddComponent<SphereCollider>()->radius = 1;
    auto* rec = ball->AddComponent<CollisionRecorder>();
    gun->Emit(1);
    StepBy(1);
    EXPECT_EQ(rec->reports.size(), c.reports);
    scene().Destroy(ball);
    scene().Destroy(&gun->gameObject());
    Step(1, 0);
  }
}

TEST_F(ParticleCollisionTest, EachStruckObjectGetsItsOwnReportAndOnlyActiveSolidCollidersCount) {
  ParticleSystem* gun = Gun();
  // Two walls side by side at x = -2 and x = +2, the particles aimed at each.
  CollisionRecorder* left = Wall("left", 5);
  left->transform().SetPosition({-2, 0, 5});
  CollisionRecorder* right = Wall("right", 5);
  right->transform().SetPosition({2, 0, 5});
  // The trigger and the disabled box stand nearer the gun than the walls, and their edges at x =
  // -2 and x = 2 lie on the two paths. If they counted, they would be struck first.
  CollisionRecorder* trigger = Wall("trigger", 2);
  trigger->GetComponent<BoxCollider>()->isTrigger = true;
  CollisionRecorder* off = Wall("off", 1);
  off->GetComponent<BoxCollider>()->SetEnabled(false);

  // Particles take the system's position when Emit is called and keep it in world space, so one
  // gun can aim at both walls before a single step.
  gun->transform().SetPosition({-2, 0, 0});
  gun->Emit(2);
  gun->transform().SetPosition({2, 0, 0});
  gun->Emit(3);
  StepBy(1);

  ASSERT_EQ(left->reports.size(), 1u);
  EXPECT_EQ(left->reports[0].events.size(), 2u);
  ASSERT_EQ(right->reports.size(), 1u);
  EXPECT_EQ(right->reports[0].events.size(), 3u);
  EXPECT_TRUE(trigger->reports.empty());
  EXPECT_TRUE(off->reports.empty());
  // The gun hears one report per struck object, not one report for the whole step.
  ASSERT_EQ(gunRecorder->reports.size(), 2u);
  EXPECT_EQ(gunRecorder->reports[0].other, "left");
  EXPECT_EQ(gunRecorder->reports[1].other, "right");
}

TEST_F(ParticleCollisionTest, AHandlerMayEmitDebrisAndDisabledComponentsHearNothing) {
  ParticleSystem* gun = Gun();
  ParticleSystem* debris = System("debris", 0, 10);
  CollisionRecorder* wall = Wall("wall", 5);
  CollisionRecorder* deaf = wall->gameObject().AddComponent<CollisionRecorder>();
  // It sits on the same object as the wall's own recorder, so the enabled flag is all that sets
  // the two apart.
  deaf->SetEnabled(false);
  // As a strike effect does: move the debris to each point and burst there.
  gunRecorder->onHit = [&](const ParticleCollision& c) {
    EXPECT_EQ(c.system, gun);
    for (const ParticleCollisionEvent& e : c) {
      debris->transform().SetPosition(e.intersection);
      // Emitting into another system from inside the callback must work: two hits with five
      // particles each give the ten counted below.
      debris->Emit(5);
    }
  };
  gun->Emit(2);
  StepBy(1);
  EXPECT_EQ(debris->particleCount(), 10);
  for (const Particle& p : World(*debris)) ExpectNear(p.position, {0, 0, 4.995f});
  EXPECT_EQ(wall->reports.size(), 1u);
  EXPECT_TRUE(deaf->reports.empty());
}

TEST_F(ParticleCollisionTest, AColliderOnTheSystemsOwnObjectHearsEachReportOnce) {
  ParticleSystem* gun = Gun();
  // Here the struck object and the system's object are the same, so the recorder is on both sides
  // of the collision. It must still hear one report, with both hits in it.
  auto* own = gun->gameObject().AddComponent<BoxCollider>();
  own->center = {0, 0, 5};
  own->size = {4, 4, 0.01f};
  gun->Emit(2);
  StepBy(1);
  ASSERT_EQ(gunRecorder->reports.size(), 1u);
  EXPECT_EQ(gunRecorder->reports[0].other, "gun");
  EXPECT_EQ(gunRecorder->reports[0].events.size(), 2u);
}

TEST_F(ParticleCollisionTest, ParticlesLeaveAColliderTheyStartInside) {
  ParticleSystem* gun = Gun();
  // Two units thick and centred on the gun, the block reaches from z = -1 to z = 1.
  CollisionRecorder* block = Wall("block", 0, 2);  // the gun sits inside it
  gun->Emit(1);
  StepBy(1);
  EXPECT_TRUE(block->reports.empty());
  // The particle covers its full 100 * 0.25 = 25 units, so the block it started in neither stops
  // nor slows it.
  EXPECT_NEAR(World(*gun)[0].position.z, 25, 1e-3f);
}

}  // namespace
}  // namespace nt::test
