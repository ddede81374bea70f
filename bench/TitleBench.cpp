// Frames of the title scene, headless: the sphere spinning, the planes
// scrolling, the logo flickering, the digits streaming. Reports the heap
// allocations per frame: 0 on every frame but those where a digit strikes
// the sphere, whose count goes to the encrypted store at once (counted
// apart as strike_frames and allocs_per_strike).

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "scenes/SceneBuilders.h"
#include "title/TitleBreakCntController.h"

namespace {

using namespace nt;

void BM_TitleFrame(benchmark::State& state) {
  bench::BenchGame game;
  Engine& engine = game.engine;
  engine.LoadScene(game::kTitleScene);
  engine.input().SetAcceleration({0.2f, 0, -0.95f});
  for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60);
  auto* count = engine.scene()->FindComponent<game::TitleBreakCntController>();
  uint64_t allocations = 0, strikeAllocations = 0, strikes = 0;
  for (auto _ : state) {
    const int strikesBefore = count ? count->breakNum : 0;
    const uint64_t before = bench::AllocationCount();
    engine.Step(1.0f / 60);
    const uint64_t made = bench::AllocationCount() - before;
    if (count && count->breakNum != strikesBefore) {
      strikeAllocations += made;
      ++strikes;
    } else {
      allocations += made;
    }
  }
  state.counters["allocs_per_frame"] = bench::PerIteration(state, allocations);
  state.counters["strike_frames"] = static_cast<double>(strikes);
  state.counters["allocs_per_strike"] = strikes ? static_cast<double>(strikeAllocations) / strikes : 0.0;
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
