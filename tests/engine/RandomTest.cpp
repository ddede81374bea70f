// The one source of randomness: replayable and within its bounds.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/Engine.h"
#include "engine/Random.h"

namespace nt {
namespace {

TEST(RandomTest, SameSeedGivesSameDraws) {
  Random a(42), b(42), c(43);
  std::vector<uint32_t> da, db, dc;
  for (int i = 0; i < 1000; ++i) {
    da.push_back(a.NextU32());
    db.push_back(b.NextU32());
    dc.push_back(c.NextU32());
  }
  EXPECT_EQ(da, db);
  EXPECT_NE(da, dc);

  // Reseeding replays from the start; mixed kinds of draws replay too.
  a.Seed(42);
  EXPECT_EQ(a.NextU32(), da[0]);
  Random m1(7), m2(7);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(m1.Range(0, 30), m2.Range(0, 30));
    EXPECT_EQ(m1.Value(), m2.Value());
    EXPECT_EQ(m1.Range(-2.5f, 2.5f), m2.Range(-2.5f, 2.5f));
  }
}

TEST(RandomTest, EngineSeedDecidesItsDraws) {
  Engine e1(99);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(e1.random().Range(0, 1000));
  Engine e2(99);
  std::vector<int> second;
  for (int i = 0; i < 50; ++i) second.push_back(e2.random().Range(0, 1000));
  EXPECT_EQ(first, second);
}

TEST(RandomTest, EffectsDrawsLeaveThePlayDrawsAlone) {
  Engine quiet(99);
  Engine busy(99);
  std::vector<int> a, b, effects;
  for (int i = 0; i < 50; ++i) {
    a.push_back(quiet.random().Range(0, 1000));
    for (int k = 0; k < i % 4; ++k) effects.push_back(busy.effectsRandom().Range(0, 1000));
    b.push_back(busy.random().Range(0, 1000));
  }
  EXPECT_EQ(a, b);
  // Its own sequence, not a copy of the play stream's.
  effects.resize(a.size());
  EXPECT_NE(effects, a);
}

TEST(RandomTest, IntegerRangeExcludesItsUpperBoundAndReachesEveryValue) {
  Random r(5);
  struct Case {
    int lo, hi;
  } cases[] = {{0, 3}, {-2, 2}, {10, 11}, {-7, -4}};
  for (const auto& c : cases) {
    std::vector<int> hits(static_cast<size_t>(c.hi - c.lo), 0);
    for (int i = 0; i < 2000; ++i) {
      int v = r.Range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
      ++hits[static_cast<size_t>(v - c.lo)];
    }
    for (int h : hits) EXPECT_GT(h, 0) << c.lo << ".." << c.hi;
  }
  // An empty or reversed range gives its lower end.
  EXPECT_EQ(r.Range(4, 4), 4);
  EXPECT_EQ(r.Range(9, 3), 9);
  // The widest range is legal.
  int wide = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(RandomTest, ValueStaysInZeroToOneAndFloatRangeInItsBounds) {
  Random r(11);
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    float f = r.Range(-3.0f, 5.0f);
    ASSERT_GE(f, -3.0f);
    ASSERT_LE(f, 5.0f);
  }
  // Spread over the whole interval, not bunched.
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
}

}  // namespace
}  // namespace nt
