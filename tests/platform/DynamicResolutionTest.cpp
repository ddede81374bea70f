#include "platform/DynamicResolution.h"

#include <gtest/gtest.h>

#include <functional>

namespace nt::platform {
namespace {

constexpr float kPeriod = 1.0f / 60.0f;

// A display at 60 Hz in front of a renderer whose frame costs `cost(scale)`
// seconds: a frame that misses a refresh waits for the next one.
float Shown(float cost) {
  int periods = 1;
  while (cost > periods * kPeriod) ++periods;
  return periods * kPeriod;
}

struct Outcome {
  float finalScale;
  int changesInLastHalf;
};

Outcome Play(DynamicResolution& d, int frames, const std::function<float(float)>& cost) {
  Outcome r{1, 0};
  for (int i = 0; i < frames; ++i) {
    if (d.Frame(Shown(cost(d.scale()))) && i >= frames / 2) ++r.changesInLastHalf;
  }
  r.finalScale = d.scale();
  return r;
}

TEST(DynamicResolution, SettlesWhereTheFramesKeepUp) {
  struct Case {
    const char* what;
    float fullCost;  // seconds per frame at scale 1; cost goes with the pixels
    float low, high;  // where the scale must settle
  };
  const Case cases[] = {
      {"a fast device keeps every pixel", 0.008f, 1, 1},
      {"twice too slow: about 0.7 each way", 2 * kPeriod, 0.6f, 0.71f},
      {"hopelessly slow: the floor", 10 * kPeriod, DynamicResolution::kMinScale, DynamicResolution::kMinScale},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DynamicResolution d;
    const Outcome r = Play(d, 60 * 120, [&](float s) { return c.fullCost * s * s; });
    EXPECT_GE(r.finalScale, c.low - 1e-4f);
    EXPECT_LE(r.finalScale, c.high + 1e-4f);
    // Retrying the size above every kRetrySeconds is the most it moves.
    EXPECT_LE(r.changesInLastHalf, 2 * 60 / static_cast<int>(DynamicResolution::kRetrySeconds) + 1);
  }
}

TEST(DynamicResolution, ClimbsBackWhenTheLoadGoesAndIgnoresSingleLongFrames) {
  DynamicResolution d;
  Play(d, 60 * 10, [](float s) { return 3 * kPeriod * s * s; });
  EXPECT_LT(d.scale(), 0.7f);
  Play(d, 60 * 60, [](float) { return 0.005f; });
  EXPECT_EQ(d.scale(), 1.0f) << "back to every pixel once frames are cheap";

  // A scene load's long frame every second, smooth in between.
  for (int i = 0; i < 60 * 30; ++i) d.Frame(i % 60 == 0 ? 0.4f : kPeriod);
  EXPECT_EQ(d.scale(), 1.0f);

  d.Fix(0.1f);
  EXPECT_EQ(d.scale(), DynamicResolution::kMinScale) << "a fixed scale is clamped";
  Play(d, 600, [](float) { return 1.0f / 10; });
  EXPECT_EQ(d.scale(), DynamicResolution::kMinScale) << "and stays";
}

}  // namespace
}  // namespace nt::platform
