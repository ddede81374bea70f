// The debug log: levels, counts and sinks.

#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"

namespace nt {
namespace {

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
  EXPECT_EQ(a->entries()[2].text, "code 7 at 2.2");
  EXPECT_EQ(a->entries()[3].text, "plain {} braces stay");
  EXPECT_EQ(b->entries().size(), 4u);

  log.RemoveSink(b.get());
  log.Info("after");
  EXPECT_EQ(a->Count(LogLevel::Info), 2);
  EXPECT_EQ(b->Count(LogLevel::Info), 1);
  EXPECT_TRUE(a->Contains("aft"));

  // Counting goes on with no sink at all.
  log.ClearSinks();
  log.Error("lost");
  EXPECT_EQ(log.count(LogLevel::Error), 2);
  log.ResetCounts();
  EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace nt
