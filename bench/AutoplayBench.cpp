// Frames of a run played by the autoplayer, headless: its reading of the
// scene and its plan each frame on top of the run itself. Reports the heap
// allocations per frame of play (expected 0) and the time per frame.

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "AllocationCounter.h"
#include "app/Autoplayer.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "scenes/SceneBuilders.h"

namespace {

using namespace nt;

void BM_AutoplayFrame(benchmark::State& state) {
  bench::BenchGame game;
  Engine& engine = game.engine;
  app::Autoplayer autoplayer(1);
  engine.LoadScene(game::kInGameScene);
  auto frame = [&] {
    {
      Engine::EventScope events(engine);
      autoplayer.BeforeFrame(engine);
    }
    engine.Step(1.0f / 60);
  };
  // Past the scene's first frames and into the stages with lasers.
  for (int i = 0; i < 1200; ++i) frame();
  uint64_t allocations = 0;
  int64_t played = 0;
  size_t loads = engine.sceneHistory().size();
  for (auto _ : state) {
    auto* gm = engine.scene()->FindComponent<game::GameManager>();
    // A new scene's first frame starts its components (the run replays the
    // stored aura from the encrypted store): part of the load, not of play.
    const bool fresh = engine.sceneHistory().size() != loads;
    loads = engine.sceneHistory().size();
    const bool playing = gm && gm->gameState == 0 && !fresh;
    const uint64_t before = bench::AllocationCount();
    bench::ArmAllocationTrap(playing);
    frame();
    bench::ArmAllocationTrap(false);
    // Only frames of play count; a run's end, the results and a restart are events.
    if (playing && gm == engine.scene()->FindComponent<game::GameManager>() && gm->gameState == 0) {
      allocations += bench::AllocationCount() - before;
      ++played;
    }
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(played ? static_cast<double>(allocations) / played : 0);
  state.counters["frames_played"] = benchmark::Counter(static_cast<double>(played));
}
BENCHMARK(BM_AutoplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
