// The debug log: levels, counts and sinks.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "support/TempDir.h"

namespace nt {
namespace {

// Checks that a Log keeps its counts by level whether or not sinks are attached, and passes each
// entry to the sinks attached at that moment. The first test does so on one thread, the second
// with four threads writing to a shared log. Captured entries are read through the tests' own
// shared pointers, so they outlive the sink's removal from the log.
TEST(LogTest, CountsEveryLevelAndFeedsEverySink) {
  Log log;
  auto a = std::make_shared<CaptureLogSink>();
  auto b = std::make_shared<CaptureLogSink>();
  log.AddSink(a);
  log.AddSink(b);
  log.Info("ready");
  log.Warning("{}is nothing", "GameManager");
  log.Error("code {} at {:.1f}", 7, 2.25);
  log.Warning("plain {} braces stay");  // no arguments: written as is

  EXPECT_EQ(log.count(LogLevel::Info), 1);
  EXPECT_EQ(log.count(LogLevel::Warning), 2);
  EXPECT_EQ(log.count(LogLevel::Error), 1);
  ASSERT_EQ(a->entries().size(), 4u);
  EXPECT_EQ(a->entries()[1].text, "GameManageris nothing");
  EXPECT_EQ(a->entries()[1].level, LogLevel::Warning);
  // 2.25 is exact in binary and lies halfway, so rounding to even gives 2.2, not 2.3.
  EXPECT_EQ(a->entries()[2].text, "code 7 at 2.2");
  EXPECT_EQ(a->entries()[3].text, "plain {} braces stay");
  EXPECT_EQ(b->entries().size(), 4u);

  log.RemoveSink(b.get());
  log.Info("after");
  EXPECT_EQ(a->Count(LogLevel::Info), 2);
  // b keeps only "ready", while a has both "ready" and "after".
  EXPECT_EQ(b->Count(LogLevel::Info), 1);
  EXPECT_TRUE(a->Contains("aft"));

  // Counting goes on with no sink at all.
  log.ClearSinks();
  log.Error("lost");
  EXPECT_EQ(log.count(LogLevel::Error), 2);
  log.ResetCounts();
  EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// A worker thread (the analytics check) writes while the main thread does:
// every line arrives whole, once, and is counted.
TEST(LogTest, LinesFromSeveralThreadsArriveWholeAndCounted) {
  Log log;
  auto capture = std::make_shared<CaptureLogSink>();
  log.AddSink(capture);
  const test::TempDir tmp("nt-log-threads");
  const auto path = tmp / "threads.log";
  log.AddSink(std::make_shared<FileLogSink>(path.string()));

  constexpr int kThreads = 4;
  // Must stay even: each thread writes 250 lines of each level, which makes the 1000 per level
  // expected below.
  constexpr int kLines = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The log is shared by reference, but t is copied because the loop changes it while the
    // threads run.
    threads.emplace_back([&log, t] {
      for (int i = 0; i < kLines; ++i) {
        if (i % 2 == 0) {
          log.Info("thread {} line {} of a reasonably long text", t, i);
        } else {
          log.Warning("thread {} line {} of a reasonably long text", t, i);
        }
      }
    });
  }
  // All writers must be finished before the counts and the entries are read.
  for (auto& th : threads) th.join();

  EXPECT_EQ(log.count(LogLevel::Info), kThreads * kLines / 2);
  EXPECT_EQ(log.count(LogLevel::Warning), kThreads * kLines / 2);
  ASSERT_EQ(capture->entries().size(), static_cast<size_t>(kThreads * kLines));
  // Holds the next line number expected from each thread. Threads may interleave freely, but a
  // lost, repeated or reordered line breaks its own thread's sequence.
  std::vector<int> next(kThreads, 0);
  for (const auto& e : capture->entries()) {
    int t = -1, i = -1;
    ASSERT_EQ(std::sscanf(e.text.c_str(), "thread %d line %d of", &t, &i), 2) << e.text;
    // Guards the index into next.
    ASSERT_TRUE(t >= 0 && t < kThreads);
    EXPECT_EQ(i, next[static_cast<size_t>(t)]++) << "each thread's lines keep their order";
  }

  // The log holds the only pointer to the file sink, so clearing destroys it and its output is
  // complete before the file is read back.
  log.ClearSinks();  // closes the file
  std::ifstream in(path);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    // Checking both the start and the end of each line catches two threads' text mixed into one.
    EXPECT_TRUE(line.starts_with("[info] thread ") || line.starts_with("[warning] thread ")) << line;
    EXPECT_TRUE(line.ends_with(" of a reasonably long text")) << line;
  }
  EXPECT_EQ(lines, kThreads * kLines);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace nt
