/*
 * Checks the ring of spawn positions that is computed from a count: a circle of radius 0.41 at
 * depth 15, walked clockwise from the top. Each test builds a scene with a chosen count and reads
 * the resulting positions through the component's static instance.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "spawn/CalcDefaultPos.h"
#include "support/EngineFixture.h"

namespace nt::test {
namespace {

using game::CalcDefaultPos;

class CalcDefaultPosTest : public EngineFixture {
 protected:
  CalcDefaultPos* Build(int div) {
    // div is assigned after AddComponent returns, yet the ring must reflect it without any frame
    // being stepped.
    LoadNew("Ring", [div](Scene& s) { s.CreateObject("Ring")->AddComponent<CalcDefaultPos>()->div = div; });
    return CalcDefaultPos::Instance();
  }
};

TEST_F(CalcDefaultPosTest, EightPositionsClockwiseFromTheTopAtTheSpawnDepth) {
  // The diagonal offset is 0.41 times the cosine of 45 degrees: 0.41 * 0.707107 = 0.289914.
  const float d = 0.289914f;
  const Vec3 expected[] = {{0, 0.41f, 15}, {d, d, 15},   {0.41f, 0, 15},  {d, -d, 15},
                           {0, -0.41f, 15}, {-d, -d, 15}, {-0.41f, 0, 15}, {-d, d, 15}};
  CalcDefaultPos* ring = Build(8);
  ASSERT_EQ(ring->pos.size(), 8u);
  for (size_t k = 0; k < 8; ++k) {
    EXPECT_NEAR(ring->pos[k].x, expected[k].x, 1e-6) << k;
    EXPECT_NEAR(ring->pos[k].y, expected[k].y, 1e-6) << k;
    EXPECT_EQ(ring->pos[k].z, 15) << k;
  }
}

TEST_F(CalcDefaultPosTest, QuarterTurnsSitExactlyOnTheAxes) {
  CalcDefaultPos* ring = Build(8);
  // The float remainders of sin and cos are snapped to exact zeros.
  EXPECT_EQ(ring->pos[0].x, 0.0f);
  // Exact comparison on purpose: a tiny remainder would pass the tolerance used in the test above.
  EXPECT_EQ(ring->pos[2].y, 0.0f);
  EXPECT_EQ(ring->pos[4].x, 0.0f);
  EXPECT_EQ(ring->pos[6].y, 0.0f);
  EXPECT_EQ(ring->pos[2].x, 0.41f);
  EXPECT_EQ(ring->pos[4].y, -0.41f);
}

TEST_F(CalcDefaultPosTest, TheStepStaysFortyFiveDegreesWhateverTheCount) {
  CalcDefaultPos* ring = Build(10);
  ASSERT_EQ(ring->pos.size(), 10u);
  // Index 8 comes round to the top again, index 9 repeats index 1.
  EXPECT_NEAR(ring->pos[8].y, 0.41f, 1e-6);
  // The snapping to zero must also hold after a full turn, at 8 * 45 = 360 degrees.
  EXPECT_EQ(ring->pos[8].x, 0.0f);
  EXPECT_NEAR(ring->pos[9].x, ring->pos[1].x, 1e-6);
}

TEST_F(CalcDefaultPosTest, ANegativeCountGivesAnEmptyRing) {
  CalcDefaultPos* ring = Build(-3);
  EXPECT_TRUE(ring->pos.empty());
  EXPECT_TRUE(capture->Contains("div -3 is negative"));
}

}  // namespace
}  // namespace nt::test
