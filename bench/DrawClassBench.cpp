// Where a frame of play goes: the densest run ("InGameDense") drawn on
// llvmpipe with two threads, whole and then once without each class of
// draw (bench/FrameFilter.h: the tunnel, the glow shells, the rings, each
// particle system, the lines, the interface, the blit...). Per frame, in
// CPU milliseconds of every thread (llvmpipe rasterises on its own):
//   all_cpu_ms                     the whole frame (median)
//   <class>                        what removing the class saves (median)
// and a table, largest first, on stdout. Differences are paired within each
// frame and the median taken, so a busy machine shifts them less than it
// shifts the totals; for step-by-step decisions count instructions instead
// (bench/profile).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FrameFilter.h"
#include "BenchGame.h"
#include "BenchGl.h"
#include "engine/Engine.h"
#include "platform/FrontEnd.h"
#include "platform/GlesRenderer.h"
#include "scenes/GameAssets.h"
#include "scenes/SceneBuilders.h"

namespace {

using namespace nt;

void BM_FrameWithoutEachClass(benchmark::State& state) {
  platform::FrontEnd* fe = bench::SharedOffscreenFrontEnd();
  if (!fe) {
    state.SkipWithError("no OpenGL ES 3 context");
    return;
  }
  bench::BenchGame game;
  Engine& engine = game.engine;
  engine.screen().SetSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  game::GameAssets::Get().renderTextureInGame->SetSize(888, 500);
  engine.LoadScene(game::kInGameDenseScene);
  int64_t frame = 0;
  auto step = [&] {
    engine.input().SetAcceleration(bench::SteeringTilt(frame));
    engine.Step(1.0f / 60);
    ++frame;
  };
  // Past the stage-14 transition, pools and particles at their working sizes.
  for (int i = 0; i < 330; ++i) {
    step();
    fe->Render(engine);
    glFinish();
  }

  // Per class, what removing it saved in each frame (absent: nothing).
  std::map<std::string, std::vector<double>> savings;
  std::vector<double> all;
  RenderFrame filtered;
  for (auto _ : state) {
    state.PauseTiming();
    step();
    state.ResumeTiming();
    const double c0 = bench::ProcessCpuMs();
    fe->Render(engine);  // also binds the offscreen screen for the draws below
    glFinish();
    const double whole = bench::ProcessCpuMs() - c0;
    all.push_back(whole);
    state.PauseTiming();
    const RenderFrame& f = engine.DescribeFrame();
    for (const std::string& c : bench::FrameFilter::Classes(f)) {
      bench::FrameFilter::Copy(f, c, filtered);
      const double t0 = bench::ProcessCpuMs();
      fe->renderer().Render(filtered);
      glFinish();
      std::vector<double>& s = savings[c];
      s.resize(all.size() - 1, 0.0);  // frames it was missing from
      s.push_back(whole - (bench::ProcessCpuMs() - t0));
    }
    state.ResumeTiming();
  }
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double whole = median(all);
  state.counters["all_cpu_ms"] = whole;
  std::vector<std::pair<double, std::string>> rows;
  for (auto& [c, s] : savings) {
    s.resize(all.size(), 0.0);
    const double saved = median(s);
    state.counters[c] = saved;
    rows.emplace_back(saved, c);
  }
  std::sort(rows.rbegin(), rows.rend());
  std::printf("\n%dx%d: %.2f CPU ms a frame (median); removing each class saves\n", static_cast<int>(state.range(0)),
              static_cast<int>(state.range(1)), whole);
  for (const auto& [ms, c] : rows) std::printf("  %7.2f ms  %5.1f %%  %s\n", ms, 100 * ms / whole, c.c_str());
}
BENCHMARK(BM_FrameWithoutEachClass)
    ->Args({888, 500})
    ->Args({1280, 720})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

}  // namespace
