// Frames of the run scene after a run has ended, headless: the revive offer
// counting down, the revive charging and holding, and the final results
// with their spinning rings, gliding hint and easing panel. Reports the heap
// allocations per frame (expected 0) and the time per frame. The frames
// that change phase (the run's end, a press, the grant) are events and are
// not measured.

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "AllocationCounter.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UISystem.h"
#include "scenes/SceneBuilders.h"
#include "ui/ReviveController.h"

namespace {

using namespace nt;

enum Phase { kOffer, kCharge, kResults };

struct ResultsRun {
  Engine& engine;
  game::GameManager* gm = nullptr;
  game::ReviveController* revive = nullptr;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60);
  }
  // A fresh run scene, ended as an obstacle ends it, brought to the phase.
  void Enter(Phase phase) {
    engine.LoadScene(game::kInGameScene);
    Step(120);
    gm = engine.scene()->FindComponent<game::GameManager>();
    revive = engine.scene()->FindComponent<game::ReviveController>();
    gm->addScoreTmp = 4200;
    gm->gameState = 1;
    Step(3);
    UISystem& ui = engine.scene()->GetSystem<UISystem>();
    if (phase == kCharge) ui.PressByName("buttonRevive");
    if (phase == kResults) ui.PressByName("buttonReviveSkip");
    Step(3);
  }
  // The next frame would change phase.
  bool Spent(Phase phase) const {
    switch (phase) {
      case kOffer: return revive->t > 7.9f;
      case kCharge: return !revive->reviveAnimation || revive->waitRevive > 0.95f;  // the grant is next
      case kResults: return false;
    }
    return true;
  }
};

void BM_ResultsFrame(benchmark::State& state) {
  const auto phase = static_cast<Phase>(state.range(0));
  bench::BenchGame game;
  Engine& engine = game.engine;
  ResultsRun run{engine};
  run.Enter(phase);
  uint64_t allocations = 0;
  for (auto _ : state) {
    if (run.Spent(phase)) {
      state.PauseTiming();
      run.Enter(phase);
      state.ResumeTiming();
    }
    const uint64_t before = bench::AllocationCount();
    bench::ArmAllocationTrap(true);
    engine.Step(1.0f / 60);
    bench::ArmAllocationTrap(false);
    allocations += bench::AllocationCount() - before;
  }
  if (run.gm->gameState != 1) state.SkipWithError("the run is not over");
  state.counters["allocs_per_frame"] = bench::PerIteration(state, allocations);
  state.SetLabel(phase == kOffer ? "revive offer" : phase == kCharge ? "revive charge" : "final results");
}
BENCHMARK(BM_ResultsFrame)->Arg(kOffer)->Arg(kCharge)->Arg(kResults)->Unit(benchmark::kMicrosecond);

}  // namespace
