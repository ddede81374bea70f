// One frame of ten particle systems of 1000 live particles each, with the
// settings the game drives (shapes, forces, wind, colour over lifetime, both
// simulation spaces, collisions with reports), and a frame of running camera
// shakes. Each reports the heap allocations per frame, which must be 0.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "AllocationCounter.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/ParticleCollision.h"
#include "engine/ParticleSystem.h"
#include "engine/ParticleWorld.h"
#include "engine/Scene.h"
#include "engine/TweenSystem.h"
#include "engine/WindZone.h"

namespace {

using namespace nt;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSystems = 10;
constexpr int kParticles = 1000;

// Reads every report, as a strike effect does.
class HitCounter : public Component {
 public:
  int events = 0;
  void OnParticleCollision(const ParticleCollision& c) override { events += c.count; }
};

void BuildParticleScene(Scene& s) {
  const ParticleShapeType shapes[] = {ParticleShapeType::Cone, ParticleShapeType::Sphere,
                                      ParticleShapeType::Circle, ParticleShapeType::Box};
  for (int i = 0; i < kSystems; ++i) {
    GameObject* o = s.CreateObject(fmt::format("ps{}", i));
    o->transform().SetPosition({static_cast<float>(i) - 4.5f, 0, 0});
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.maxParticles = kParticles;
    // 600 per second for 2 s would be 1200: the buffer stays full, and
    // particles die and are born every frame.
    ps->main.startLifetime = 2;
    ps->emission.rateOverTime = 600;
    ps->main.startSpeed = 3;
    ps->main.simulationSpace = i % 2 ? ParticleSimulationSpace::World : ParticleSimulationSpace::Local;
    ps->shape.type = shapes[i % 4];
    ps->forceOverLifetime.enabled = true;
    ps->forceOverLifetime.y = 1;
    ps->forceOverLifetime.z = -2;
    ps->externalForces.enabled = true;
    ps->velocityOverLifetime.enabled = true;
    ps->velocityOverLifetime.speedModifier = 1.5f;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.end = Color(1, 1, 1, 0);
    if (i < 3) {
      ps->collision.enabled = true;
      ps->collision.sendCollisionMessages = true;
      ps->collision.bounce = 0.5f;
      o->AddComponent<HitCounter>();
    }
  }
  s.CreateObject("wind")->AddComponent<WindZone>()->windMain = 0.5f;
  // Walls and balls the sparks strike.
  for (int i = 0; i < 6; ++i) {
    GameObject* wall = s.CreateObject(fmt::format("wall{}", i));
    wall->transform().SetPosition({static_cast<float>(i) * 2 - 5, 0, 3});
    wall->AddComponent<BoxCollider>()->size = {1.5f, 6, 0.1f};
    wall->AddComponent<HitCounter>();
    GameObject* ball = s.CreateObject(fmt::format("ball{}", i));
    ball->transform().SetPosition({static_cast<float>(i) * 2 - 5, 2, 1.5f});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
  }
}

void BM_TenParticleSystemsOneFrame(benchmark::State& state) {
  Engine engine(1);
  engine.RegisterScene("Particles", BuildParticleScene);
  engine.LoadScene("Particles");
  // Fill the buffers and reach the steady state.
  for (int i = 0; i < 180; ++i) engine.Step(kDt);

  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = nt::bench::AllocationCount();
    engine.Step(kDt);
    allocations += nt::bench::AllocationCount() - before;
  }

  int live = 0;
  for (const ParticleSystem* ps : engine.scene()->GetSystem<ParticleWorld>().systems()) live += ps->particleCount();
  state.counters["allocs_per_frame"] = nt::bench::PerIteration(state, allocations);
  state.counters["particles"] = live;
}
BENCHMARK(BM_TenParticleSystemsOneFrame);

void BM_CameraShakesOneFrame(benchmark::State& state) {
  Engine engine(1);
  Transform* targets[8] = {};
  engine.RegisterScene("Shakes", [&](Scene& s) {
    for (auto*& t : targets) t = &s.CreateObject("cam")->transform();
  });
  engine.LoadScene("Shakes");
  TweenSystem& tweens = engine.scene()->GetSystem<TweenSystem>();
  for (Transform* t : targets) tweens.Prepare(*t);

  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = nt::bench::AllocationCount();
    // Overlapping shakes restart as they end, as repeated obstacle hits do.
    for (Transform* t : targets) {
      if (!tweens.IsShaking(*t)) {
        tweens.ShakePosition(*t, {0.5f, 0.5f}, 0.2f);
        tweens.ShakePosition(*t, {0.1f, 0.1f}, 0.5f);
      }
    }
    engine.Step(kDt);
    allocations += nt::bench::AllocationCount() - before;
  }
  state.counters["allocs_per_frame"] = nt::bench::PerIteration(state, allocations);
}
BENCHMARK(BM_CameraShakesOneFrame);

}  // namespace
