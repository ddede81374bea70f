// The run at its densest: stage 14's spawn distances (a gem every 1.5 units,
// an obstacle every 3.5) at the top speed of -38, with the stage surfaces,
// scrollers and atmosphere of that stage. The sphere is untouchable here so
// the density holds for the whole measurement. Reported per frame: time and
// heap allocations (expected 0), for the simulated frame, for the frames of
// a climb through all sixteen stages (entries and transitions), and for the
// rendered frame on llvmpipe.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "AllocationCounter.h"
#include "core/GameManager.h"
#include "BenchGame.h"
#include "BenchGl.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "platform/FrontEnd.h"
#include "platform/GlesRenderer.h"
#include "scenes/GameAssets.h"
#include "scenes/SceneBuilders.h"
#include "stage/QuadColorController.h"

namespace {

using namespace nt;

constexpr float kDt = 1.0f / 60;

struct DenseRun {
  bench::BenchGame game;
  Engine& engine = game.engine;
  int64_t frame = 0;

  DenseRun(int width = 888, int height = 500) {
    engine.screen().SetSize(width, height);
    game::GameAssets::Get().renderTextureInGame->SetSize(888, 500);
    Restart();
  }

  game::GameManager* gm() { return engine.scene()->FindComponent<game::GameManager>(); }
  void Steer() {
    engine.input().SetAcceleration(bench::SteeringTilt(frame));
  }
  void Frame() {
    Steer();
    engine.Step(kDt);
    ++frame;
  }
  // A fresh scene walked up to stage 14, then held at the densest settings.
  void Restart() {
    engine.LoadScene(game::kInGameScene);
    Frame();
    game::GameManager* g = gm();
    g->playerGodMode = true;
    g->addScoreTmp = g->beforeScore = g->score = 250000;  // stage 14, short of 15
    while (g->colorState < 14 || engine.scene()->FindComponent<game::QuadColorController>()->changeColorFlag) Frame();
    Hold();
    for (int i = 0; i < 300; ++i) Frame();  // pools and particles at their working sizes
  }
  void Hold() {
    game::GameManager* g = gm();
    g->appearFreqCnt = 1.5f;
    g->appearFreqCntObs = 3.5f;
    g->maxPlayerSpeed = -38;
    g->playerSpeed = -38;
    g->playerGodMode = true;
    // Caught gems would carry the score into stage 15 (and its thinner lasers).
    g->addScoreTmp = g->beforeScore = g->score = 250000;
  }
};

void BM_DenseStageFrame(benchmark::State& state) {
  DenseRun run;
  uint64_t allocations = 0;
  for (auto _ : state) {
    run.Hold();
    const uint64_t before = bench::AllocationCount();
    bench::ArmAllocationTrap(true);
    run.Frame();
    bench::ArmAllocationTrap(false);
    allocations += bench::AllocationCount() - before;
  }
  state.counters["allocs_per_frame"] = bench::PerIteration(state, allocations);
  state.counters["speed"] = run.gm()->playerSpeed;
  state.counters["colorState"] = run.gm()->colorState;
}
BENCHMARK(BM_DenseStageFrame)->Unit(benchmark::kMicrosecond);

// Frames of a run whose score is far ahead: every stage entry (sound, aura,
// flash, pulse, debug line) and every transition, from stage 0 to 15.
void BM_StageClimbFrame(benchmark::State& state) {
  bench::BenchGame game;
  Engine& engine = game.engine;
  auto start = [&] {
    engine.LoadScene(game::kInGameScene);
    engine.Step(kDt);
    auto* g = engine.scene()->FindComponent<game::GameManager>();
    g->playerGodMode = true;
    g->addScoreTmp = g->beforeScore = g->score = 400000;
  };
  start();
  uint64_t allocations = 0;
  int64_t entries = 0;
  for (auto _ : state) {
    auto* g = engine.scene()->FindComponent<game::GameManager>();
    if (g->colorState == 15) {
      state.PauseTiming();
      start();
      state.ResumeTiming();
      g = engine.scene()->FindComponent<game::GameManager>();
    }
    const int stage = g->colorState;
    const uint64_t before = bench::AllocationCount();
    bench::ArmAllocationTrap(true);
    engine.Step(kDt);
    bench::ArmAllocationTrap(false);
    allocations += bench::AllocationCount() - before;
    entries += g->colorState != stage;
  }
  state.counters["allocs_per_frame"] = bench::PerIteration(state, allocations);
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_StageClimbFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// The dense frame drawn: its 888 x 500 target scaled to the screen.
void BM_RenderDenseStageFrame(benchmark::State& state) {
  platform::FrontEnd* fe = bench::SharedOffscreenFrontEnd();
  if (!fe) {
    state.SkipWithError("no OpenGL ES 3 context");
    return;
  }
  DenseRun run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (int i = 0; i < 3; ++i) {
    fe->Render(run.engine);
    fe->Present();
  }
  uint64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    run.Hold();
    run.Frame();  // a moving picture, but only the drawing is timed
    state.ResumeTiming();
    const uint64_t before = bench::AllocationCount();
    bench::ArmAllocationTrap(true);
    fe->Render(run.engine);
    bench::ArmAllocationTrap(false);
    allocations += bench::AllocationCount() - before;
    fe->Present();
  }
  state.counters["allocs_per_frame"] = bench::PerIteration(state, allocations);
  state.counters["draw_calls"] = fe->renderer().stats().drawCalls;
  state.SetLabel(fe->glRenderer());
}
BENCHMARK(BM_RenderDenseStageFrame)->Args({888, 500})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
