// What the local services cost when the game calls them (on presses and run
// ends, never per frame): a score report, which rewrites leaderboard.json
// atomically with two syncs; an analytics event, one appended line; and
// reading a full board back, as at every launch.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "platform/LeaderboardFile.h"
#include "platform/LocalAnalyticsService.h"
#include "platform/LocalGamesService.h"

namespace {

using namespace nt;
namespace fs = std::filesystem;

fs::path MakeDir() {
  std::string tmpl = (fs::temp_directory_path() / "nt-bench-services-XXXXXX").string();
  return ::mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::path();
}

void BM_ReportScoreToAFullBoard(benchmark::State& state) {
  const fs::path dir = MakeDir();
  Engine engine(1);
  platform::LocalGamesService games(engine, dir, false);
  for (int64_t s = 1; s <= 100; ++s) games.ReportScore(s * 1000, "board", nullptr);
  int64_t score = 1000 * 100;
  for (auto _ : state) games.ReportScore(++score, "board", nullptr);  // each one new and on the board
  fs::remove_all(dir);
}
BENCHMARK(BM_ReportScoreToAFullBoard)->Unit(benchmark::kMicrosecond);

void BM_AnalyticsEvent(benchmark::State& state) {
  const fs::path dir = MakeDir();
  Engine engine(1);
  auto analytics = std::make_shared<platform::LocalAnalyticsService>(engine, dir, false);
  bool ready = false;
  analytics->CheckAndFixDependenciesAsync([&](game::DependencyStatus) { ready = true; });
  while (!ready) engine.Step(1.0f / 60);
  analytics->SetAnalyticsCollectionEnabled(true);
  const game::AnalyticsParameter params[] = {{"content_type", std::string("high_score")},
                                             {"item_id", int64_t{7}},
                                             {"value", int64_t{123456}}};
  for (auto _ : state) analytics->LogEvent("select_content", params);
  analytics.reset();
  fs::remove_all(dir);
}
BENCHMARK(BM_AnalyticsEvent)->Unit(benchmark::kMicrosecond);

void BM_ParseFullBoard(benchmark::State& state) {
  platform::LeaderboardFile f;
  for (int64_t s = 1; s <= 100; ++s) f.AddScore("board", s * 1000, "2024-05-01T12:34:56.789Z");
  const std::string text = f.ToText();
  for (auto _ : state) benchmark::DoNotOptimize(platform::LeaderboardFile::Parse(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
