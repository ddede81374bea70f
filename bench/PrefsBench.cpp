// The preference store with a large save: reading its text, writing it back,
// and opening the data folder as a run does (read, parse, and the move aside
// of a file past the size limit). The time should grow with the entries, no
// faster.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/PrefsStore.h"

namespace {

using namespace nt;

std::string LargeText(int entries, size_t valueLength) {
  PrefsStore store;
  const std::string value(valueLength, 'v');
  for (int i = 0; i < entries; ++i) {
    if (i % 2) {
      store.SetString(fmt::format("key{:06d}", i), value);
    } else {
      store.SetInt(fmt::format("key{:06d}", i), i);
    }
  }
  return store.ToText();
}

void BM_PrefsFromText(benchmark::State& state) {
  const std::string text = LargeText(static_cast<int>(state.range(0)), 10);
  PrefsStore store;
  for (auto _ : state) benchmark::DoNotOptimize(store.FromText(text));
  state.SetComplexityN(state.range(0));
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_PrefsFromText)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_PrefsToText(benchmark::State& state) {
  PrefsStore store;
  store.FromText(LargeText(static_cast<int>(state.range(0)), 10));
  for (auto _ : state) benchmark::DoNotOptimize(store.ToText());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrefsToText)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond)->Complexity();

std::filesystem::path BenchDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / fmt::format("nt-bench-{}-{}", name, ::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Opening a folder whose prefs.json holds 60,000 entries.
void BM_PrefsOpenLarge(benchmark::State& state) {
  const auto dir = BenchDir("open");
  const std::string text = LargeText(60000, 10);
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(dir / PrefsStore::kFileName, std::ios::binary) << text;
    state.ResumeTiming();
    PrefsStore store(dir);
    benchmark::DoNotOptimize(store.size());
  }
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsOpenLarge)->Unit(benchmark::kMillisecond);

// Opening a folder whose prefs.json is 50 MB: refused unread and moved aside.
void BM_PrefsOpenOversized(benchmark::State& state) {
  const auto dir = BenchDir("oversized");
  const std::string text = LargeText(50 * 1000 * 1000 / 60, 20);
  GlobalLog().ClearSinks();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / PrefsStore::kFileName, std::ios::binary) << text;
    state.ResumeTiming();
    PrefsStore store(dir);
    benchmark::DoNotOptimize(store.size());
  }
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsOpenOversized)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
