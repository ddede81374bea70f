// Frames of a real run of the "InGameTest" scene, headless: gems and
// obstacles spawning, flying, being caught and hitting, with every
// component, contact and particle system of the scene. Reports the heap
// allocations per frame of play (expected 0) and the time per frame.

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "AllocationCounter.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "scenes/SceneBuilders.h"

namespace {

using namespace nt;

void BM_RunFrame(benchmark::State& state) {
  bench::BenchGame game;
  Engine& engine = game.engine;
  engine.LoadScene(game::kInGameScene);
  // Steer gently from side to side so the run lasts and catches gems; warm up
  // past the first obstacles.
  auto steer = [&](int64_t frame) {
    engine.input().SetAcceleration(bench::SteeringTilt(frame));
  };
  int64_t frame = 0;
  for (; frame < 600; ++frame) {
    steer(frame);
    engine.Step(1.0f / 60);
  }
  uint64_t allocations = 0, endAllocations = 0;
  int64_t played = 0, ends = 0;
  for (auto _ : state) {
    auto* gm = engine.scene()->FindComponent<game::GameManager>();
    if (gm && gm->gameState != 0) {
      // A finished run restarts in a fresh scene; that load is not a frame of play.
      state.PauseTiming();
      engine.LoadScene(game::kInGameScene);
      for (int i = 0; i < 600; ++i, ++frame) {
        steer(frame);
        engine.Step(1.0f / 60);
      }
      state.ResumeTiming();
      gm = engine.scene()->FindComponent<game::GameManager>();
    }
    steer(frame++);
    const uint64_t before = bench::AllocationCount();
    bench::ArmAllocationTrap(!gm || gm->gameState == 0);
    engine.Step(1.0f / 60);
    bench::ArmAllocationTrap(false);
    // The frame a laser ends the run stores and reports the result: an
    // event, counted on its own.
    if (gm && gm->gameState != 0) {
      endAllocations += bench::AllocationCount() - before;
      ++ends;
    } else {
      allocations += bench::AllocationCount() - before;
      ++played;
    }
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(played ? static_cast<double>(allocations) / played : 0);
  state.counters["allocs_per_run_end"] = benchmark::Counter(ends ? static_cast<double>(endAllocations) / ends : 0);
}
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond);

// Frames of a paused run with the keyboard focus on the resume button: the
// UI checks every frame that the focus can still be reached and moves its
// highlight.
void BM_PausedFrameWithFocus(benchmark::State& state) {
  bench::BenchGame game;
  Engine& engine = game.engine;
  engine.LoadScene(game::kInGameScene);
  for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60);
  for (Key k : {Key::P, Key::Tab}) {
    engine.input().SetKey(k, true);
    engine.Step(1.0f / 60);
    engine.input().SetKey(k, false);
    engine.Step(1.0f / 60);
  }
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = bench::AllocationCount();
    bench::ArmAllocationTrap(true);
    engine.Step(1.0f / 60);
    bench::ArmAllocationTrap(false);
    allocations += bench::AllocationCount() - before;
  }
  auto* gm = engine.scene()->FindComponent<game::GameManager>();
  if (!gm || gm->gameState != 1000) state.SkipWithError("the run is not paused");
  state.counters["allocs_per_frame"] = bench::PerIteration(state, allocations);
}
BENCHMARK(BM_PausedFrameWithFocus)->Unit(benchmark::kMicrosecond);

}  // namespace
