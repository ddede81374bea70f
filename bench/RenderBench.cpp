// Rendering cost on Mesa's llvmpipe with two threads (LP_NUM_THREADS=2, set
// here unless the caller set it): a frame of the "InGameTest" run scene
// rendered offscreen, with its 888 x 500 target shown 1:1 (screen 888 x 500)
// and scaled up to 1280 x 720 and 1920 x 1080, against a frame that only clears and
// presents at the same size; and, without GL, the same frame described by the
// engine and kept by the headless recording renderer. Reported per frame:
//   Time / CPU        wall and main-thread CPU time of render + finish
//   process_cpu_ms    CPU time of every thread (llvmpipe rasterises on its own)
//   allocs_per_frame  heap allocations of our code while rendering (expect 0)
//   draw_calls
// On a real window the swap adds the copy to the display server on top.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "AllocationCounter.h"
#include "BenchGame.h"
#include "BenchGl.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/RenderBackend.h"
#include "platform/FrontEnd.h"
#include "platform/GlesRenderer.h"
#include "platform/RecordingRenderer.h"
#include "scenes/GameAssets.h"
#include "scenes/SceneBuilders.h"

namespace {

using namespace nt;

// A run 300 frames in: tunnel, sphere, gems, lasers, particles, HUD.
struct RunScene {
  bench::BenchGame game;
  Engine& engine = game.engine;
  RunScene(int width, int height) {
    engine.screen().SetSize(width, height);
    game::GameAssets::Get().renderTextureInGame->SetSize(888, 500);
    engine.LoadScene(game::kInGameScene);
    for (int i = 0; i < 300; ++i) engine.Step(1.0f / 60);
  }
};

void Report(benchmark::State& state, double cpuMs, uint64_t allocations, int drawCalls) {
  const double n = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
  state.counters["process_cpu_ms"] = cpuMs / n;
  state.counters["allocs_per_frame"] = bench::PerIteration(state, allocations);
  state.counters["draw_calls"] = drawCalls;
}

void BM_RenderRunFrame(benchmark::State& state) {
  platform::FrontEnd* fe = bench::SharedOffscreenFrontEnd();
  if (!fe) {
    state.SkipWithError("no OpenGL ES 3 context");
    return;
  }
  RunScene run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // Warm-up: uploads, glyphs, buffers reach their working sizes.
  for (int i = 0; i < 3; ++i) {
    fe->Render(run.engine);
    fe->Present();
  }
  uint64_t allocations = 0;
  const double cpu0 = bench::ProcessCpuMs();
  for (auto _ : state) {
    const uint64_t before = bench::AllocationCount();
    bench::ArmAllocationTrap(true);
    fe->Render(run.engine);
    bench::ArmAllocationTrap(false);
    allocations += bench::AllocationCount() - before;
    fe->Present();
  }
  Report(state, bench::ProcessCpuMs() - cpu0, allocations, fe->renderer().stats().drawCalls);
  state.SetLabel(fe->glRenderer());
}

// The floor: a clear of the screen-sized framebuffer and the finish.
void BM_ClearAndPresent(benchmark::State& state) {
  platform::FrontEnd* fe = bench::SharedOffscreenFrontEnd();
  if (!fe) {
    state.SkipWithError("no OpenGL ES 3 context");
    return;
  }
  Engine engine(1);  // no scene: the renderer only clears the screen
  engine.screen().SetSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  fe->Render(engine);
  fe->Present();
  uint64_t allocations = 0;
  const double cpu0 = bench::ProcessCpuMs();
  for (auto _ : state) {
    const uint64_t before = bench::AllocationCount();
    fe->Render(engine);
    allocations += bench::AllocationCount() - before;
    fe->Present();
  }
  Report(state, bench::ProcessCpuMs() - cpu0, allocations, fe->renderer().stats().drawCalls);
}

// The engine's half of a frame: describing the run scene, and the headless
// backend copying what it asks for (a headless run renders every frame).
void BM_DescribeAndRecordRunFrame(benchmark::State& state) {
  RunScene run(1920, 1080);
  for (int i = 0; i < 3; ++i) run.engine.Render();
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = bench::AllocationCount();
    bench::ArmAllocationTrap(true);
    run.engine.Render();
    bench::ArmAllocationTrap(false);
    allocations += bench::AllocationCount() - before;
  }
  state.counters["allocs_per_frame"] = bench::PerIteration(state, allocations);
  auto* recorded = static_cast<platform::RecordingRenderer*>(run.engine.services().Get<RenderBackend>());
  state.counters["draws"] = static_cast<double>(recorded->draws().size());
}

BENCHMARK(BM_DescribeAndRecordRunFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearAndPresent)->Args({888, 500})->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderRunFrame)->Args({888, 500})->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
