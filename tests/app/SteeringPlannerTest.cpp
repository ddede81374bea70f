// The autoplayer's steering plan: which way it tilts for the gems and lasers
// in flight, the frame it cannot change any more, the seam of the circle, and
// the window maximum the plan is built on.

#include "app/SteeringPlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>
#include <string>

#include "engine/Math.h"

namespace nt::app {
namespace {

using Kind = SteeringPlanner::Kind;

constexpr float kDt = 1.0f / 60;
constexpr float kRate = 10;  // radians per second at full tilt: 0.167 a frame

struct Arrival {
  Kind kind;
  float angle;
  float seconds;
};

float Wrap(float a) { return std::remainder(a, 2 * kPi); }

TEST(SteeringPlannerTest, TiltsTowardsGemsAndAwayFromLasers) {
  struct Case {
    const char* name;
    float sphere;
    std::initializer_list<Arrival> things;
    float low, high;  // the tilt lies within
  };
  const SteeringPlanner::Settings s;
  const Case cases[] = {
      {"nothing in flight", 0, {}, 0, 0},
      // It glides towards a gem ahead rather than waiting for the last frame.
      {"a gem up the circle", 0, {{Kind::Gem, 0.8f, 0.5f}}, 0.1f, 0.5f},
      {"a gem down the circle", 0, {{Kind::Gem, -0.8f, 0.5f}}, -0.5f, -0.1f},
      {"a gem about to arrive", 0, {{Kind::Gem, 0.3f, 2.5f * kDt}}, 0.9f, 1},
      {"a gem already in reach", 0, {{Kind::Gem, 0.02f, 0.5f}}, -0.05f, 0.05f},
      // The short way round crosses the seam at pi.
      {"a gem across the seam", 3.0f, {{Kind::Gem, -2.8f, 0.5f}}, 0.02f, 0.5f},
      {"a laser far off", 0, {{Kind::Laser, 0, 0.5f}}, -1, 1},
      // Safe where it is, deadly where the gem is: it keeps off.
      {"a gem behind a laser", 0, {{Kind::Gem, 0.5f, 0.10f}, {Kind::Laser, 0.5f, 0.11f}}, -1, 0},
      // Arriving within this frame: this frame's tilt turns the sphere only
      // after, so nothing is gained by turning.
      {"a laser within this frame", 0, {{Kind::Laser, 0, 0.5f * kDt}}, 0, 0},
      // Arriving late in the next frame: the sweep there is nearly all of
      // this frame's turn, and only about a full tilt clears it.
      {"a laser late in the next frame", 0, {{Kind::Laser, 0.3f, 1.9f * kDt}}, -1, -0.9f},
      // Two gems, one each way: the sooner one first.
      {"the sooner gem first", 0, {{Kind::Gem, -0.7f, 0.25f}, {Kind::Gem, 0.7f, 0.6f}}, -1, -0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SteeringPlanner planner;
    for (const Arrival& a : c.things) planner.Add(a.kind, a.angle, a.seconds);
    const SteeringPlanner::Decision d = planner.Decide(c.sphere, kRate, kDt, s);
    EXPECT_TRUE(d.clear);
    EXPECT_GE(d.tilt, c.low);
    EXPECT_LE(d.tilt, c.high);
    // The target is where the tilt takes the sphere in one frame.
    EXPECT_NEAR(Wrap(d.target - c.sphere), d.tilt * kRate * kDt, 1e-4f);
  }
}

// Followed frame by frame as the game would follow it (the turn after the
// frame's contacts), the plan clears a row of lasers and catches the gem
// between them.
TEST(SteeringPlannerTest, FollowedFrameByFrameItMeetsNoLaserAndCatchesTheGem) {
  const SteeringPlanner::Settings s;
  const float speed = 20;  // units a second; things start 15 units off
  struct Thing {
    Kind kind;
    float angle;
    float depth;
  };
  // Lasers at every eighth of the circle but one, the gem in the gap, and the
  // sphere starting half a circle away.
  std::vector<Thing> things;
  for (int k = 0; k < 8; ++k) {
    if (k != 3) things.push_back({Kind::Laser, Wrap(0.7854f * static_cast<float>(k)), 15});
  }
  things.push_back({Kind::Gem, Wrap(0.7854f * 3), 15.2f});
  float sphere = Wrap(0.7854f * 3 + kPi);
  float before = sphere;
  bool caught = false;
  SteeringPlanner planner;
  for (int frame = 0; frame < 120; ++frame) {
    planner.Clear();
    for (const Thing& t : things) {
      if (t.depth > -0.2f) planner.Add(t.kind, t.angle, t.depth / speed);
    }
    const SteeringPlanner::Decision d = planner.Decide(sphere, kRate, kDt, s);
    // This frame's contacts: things crossing depth 0 meet the sphere on its
    // sweep from where it was to where it is.
    for (Thing& t : things) {
      const float next = t.depth - speed * kDt;
      if (t.depth >= 0 && next < 0) {
        const float u = t.depth / (t.depth - next);
        const float at = before + u * Wrap(sphere - before);
        const float off = std::fabs(Wrap(at - t.angle));
        if (t.kind == Kind::Laser) {
          EXPECT_GT(off, 0.37f) << "hit at frame " << frame;
        }
        if (t.kind == Kind::Gem && off < 0.45f) caught = true;
      }
      t.depth = next;
    }
    before = sphere;
    sphere = Wrap(sphere + d.tilt * kRate * kDt);
  }
  EXPECT_TRUE(caught);
}

TEST(SteeringPlannerTest, KeepsTheSoonestWhenFull) {
  SteeringPlanner planner;
  // Gems where the sphere is, later than a laser there that arrives late in
  // the next frame: the laser must still count when the list is full.
  for (int i = 0; i < SteeringPlanner::kMaxThings + 10; ++i) {
    planner.Add(Kind::Gem, 0, 2.0f - 0.01f * static_cast<float>(i));
  }
  planner.Add(Kind::Laser, 0, 1.9f * kDt);
  EXPECT_EQ(planner.count(), SteeringPlanner::kMaxThings);
  const SteeringPlanner::Decision d = planner.Decide(0, 30, kDt, SteeringPlanner::Settings{});
  EXPECT_TRUE(d.clear);
  EXPECT_GT(std::fabs(d.tilt), 0.9f);
}

TEST(SteeringPlannerTest, BinsCoverTheCircle) {
  for (int b = 0; b < SteeringPlanner::kBins; ++b) {
    EXPECT_EQ(SteeringPlanner::BinOf(SteeringPlanner::AngleOf(b)), b);
    EXPECT_EQ(SteeringPlanner::BinOf(SteeringPlanner::AngleOf(b) + 2 * kPi), b);
  }
  EXPECT_EQ(SteeringPlanner::BinOf(kPi), SteeringPlanner::BinOf(-kPi));
}

TEST(SteeringPlannerTest, WindowMaximumMatchesTheStraightSearch) {
  constexpr int n = SteeringPlanner::kBins;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> value(-10, 10);
  SteeringPlanner planner;
  for (int trial = 0; trial < 20; ++trial) {
    SteeringPlanner::Row in{}, out{};
    for (float& v : in) v = value(rng);
    for (int radius = 0; radius <= n; ++radius) {
      planner.WindowMax(in, radius, out);
      for (int b = 0; b < n; ++b) {
        float best = in[static_cast<size_t>(b)];
        for (int o = -std::min(radius, n); o <= std::min(radius, n); ++o) {
          best = std::max(best, in[static_cast<size_t>(((b + o) % n + n) % n)]);
        }
        ASSERT_EQ(out[static_cast<size_t>(b)], best) << "radius " << radius << " bin " << b;
      }
    }
  }
}

}  // namespace
}  // namespace nt::app
