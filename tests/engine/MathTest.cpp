// Numeric helpers and transforms against hand-computed values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Math.h"
#include "engine/Transform.h"
#include "support/EngineFixture.h"

namespace nt::test {
namespace {

// Allowed error for the vector checks, wide enough for float rounding through sines, cosines and
// square roots.
constexpr float kEps = 1e-4f;

// A macro, so a failure is reported at the line that uses it. The arguments are copied once into
// a_ and e_, because they are also printed and may be calls; the do-while makes it a single
// statement.
#define EXPECT_VEC_NEAR(actual, expected)                                         \
  do {                                                                            \
    const Vec3 a_ = (actual), e_ = (expected);                                    \
    EXPECT_TRUE(ApproxEqual(a_, e_, kEps)) << "got (" << a_.x << ", " << a_.y << ", " << a_.z \
                                           << "), want (" << e_.x << ", " << e_.y << ", " << e_.z << ")"; \
  } while (0)

// The factor is held to 0..1 before mixing, so Lerp(-5, -25, 1.5) ends at -25 and does not run on
// to -35. Vectors and colours follow the same rule.
TEST(MathTest, LerpClampsItsFactor) {
  struct Case {
    float a, b, u, want;
  } cases[] = {
      {0, 10, 0.25f, 2.5f}, {0, 10, -1, 0}, {0, 10, 2, 10}, {10, 0, 0.5f, 5}, {-5, -25, 1.5f, -25},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.u), c.want) << c.a << " " << c.b << " " << c.u;
  EXPECT_VEC_NEAR(Lerp(Vec3(0, 0, 0), Vec3(2, 4, 6), 3.0f), Vec3(2, 4, 6));
  EXPECT_EQ(Lerp(Color(0, 0, 0, 0), Color(1, 1, 1, 1), -0.5f), Color(0, 0, 0, 0));
  EXPECT_EQ(Lerp(Color(0, 0, 0, 0), Color(1, 0.5f, 0, 1), 0.5f), Color(0.5f, 0.25f, 0, 0.5f));
}

// One colour that looks as `top` drawn over `below` over any background.
TEST(MathTest, OverIsOneLayerForTwo) {
  const Color red{1, 0, 0, 0.5f}, shade{0, 0, 0, 0.5f};
  const Color both = Over(shade, red);
  // What the top layer leaves open is filled by the lower one: 0.5 + 0.5 * (1 - 0.5) = 0.75.
  EXPECT_FLOAT_EQ(both.a, 0.75f);
  // Over white: red then shade in turn, and the one layer.
  const float inTurn = (1 * 0.5f + 1 * 0.5f) * 0.5f, once = both.r * both.a + 1 * (1 - both.a);
  // Red over white keeps the red channel at 1, and the half shade takes it to 0.5. The single
  // layer has red 0.25 / 0.75 = 1/3, and 1/3 * 0.75 + 0.25 is 0.5 again.
  EXPECT_FLOAT_EQ(once, inTurn);
  // With both alphas zero there is no weight to divide by; the result must be plain zero and not
  // NaN.
  EXPECT_EQ(Over(Color{1, 1, 1, 0}, Color{1, 0, 0, 0}), Color(0, 0, 0, 0));
  EXPECT_EQ(Over(Color{0, 1, 0, 1}, red), Color(0, 1, 0, 1));
}

// A plain cast of a float outside the int range, or of NaN, is undefined in C++. The helper
// therefore has fixed answers: the nearest int limit for values too large or too small, infinity
// included, and 0 for NaN.
TEST(MathTest, TruncToIntGoesTowardsZeroAndSaturates) {
  struct Case {
    float v;
    int want;
  } cases[] = {
      {2.9f, 2},
      {-2.9f, -2},
      {0.5f, 0},
      {-0.5f, 0},
      {888.88f, 888},
      {1e20f, std::numeric_limits<int>::max()},
      {-1e20f, std::numeric_limits<int>::min()},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TruncToInt(c.v), c.want) << c.v;
}

TEST(MathTest, EulerTurnsAboutZThenXThenY) {
  struct Case {
    Vec3 euler, in, want;
  } cases[] = {
      // Single axes, right-handed turns.
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      // z before x: x would leave (1,0,0) alone if it came first.
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
      // z before y: y first would take (1,0,0) to (0,0,-1).
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
      // x before y.
      {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
      {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
      {{0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
      {{-90, 0, 0}, {0, 0, 1}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    // For {90, 90, 90} the vector goes from (1,0,0) to (0,1,0) by z, to (0,0,1) by x and back to
    // (1,0,0) by y.
    EXPECT_VEC_NEAR(EulerToQuat(c.euler) * c.in, c.want);
  }
}

TEST(MathTest, EulerRoundTripsInZeroTo360) {
  const Vec3 cases[] = {{0, 0, 0},    {10, 20, 30},   {350, 10, 200}, {45, 270, 90},
                        {80, 359, 1}, {300, 120, 60}, {0, 0, 180},    {89, 45, 45}};
  for (const Vec3& e : cases) {
    Vec3 back = QuatToEuler(EulerToQuat(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Same rotation (Euler triples are not unique, rotations are).
    Quat a = EulerToQuat(e), b = EulerToQuat(back);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
  }
  EXPECT_VEC_NEAR(QuatToEuler(EulerToQuat({10, 20, 30})), Vec3(10, 20, 30));
  // Negative angles come back in the 0 to 360 range: -10 becomes 350.
  EXPECT_VEC_NEAR(QuatToEuler(EulerToQuat({-10, -20, -30})), Vec3(350, 340, 330));
  // Straight up or down: the rotation survives even though z folds into y.
  for (const Vec3& e : {Vec3(90, 30, 20), Vec3(270, 30, 20)}) {
    // At x = 90 or 270 the y and z turns share one axis, so the triple itself cannot be recovered;
    // only the rotations are compared.
    Quat a = EulerToQuat(e), b = EulerToQuat(QuatToEuler(a));
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-4f);
  }
}

TEST(MathTest, LookRotationPointsForwardAndKeepsUp) {
  // The direction has length sqrt(2), so it must be normalised: each part becomes sqrt(0.5), about
  // 0.7071.
  Quat q = LookRotation(Vec3(1, 0, 1), Vec3(0, 1, 0));
  const float h = std::sqrt(0.5f);
  EXPECT_VEC_NEAR(q * Vec3(0, 0, 1), Vec3(h, 0, h));
  EXPECT_VEC_NEAR(q * Vec3(0, 1, 0), Vec3(0, 1, 0));
  // The right axis is up cross forward, (0,1,0) x (h,0,h) = (h,0,-h), which pins the handedness.
  EXPECT_VEC_NEAR(q * Vec3(1, 0, 0), Vec3(h, 0, -h));

  // Forward along up still gives a proper rotation looking that way.
  Quat up = LookRotation(Vec3(0, 5, 0), Vec3(0, 1, 0));
  // Up and forward are parallel here, so their cross product is zero and another side axis is
  // needed. Unit length shows that no NaN slipped in.
  EXPECT_VEC_NEAR(up * Vec3(0, 0, 1), Vec3(0, 1, 0));
  EXPECT_NEAR(glm::length(up), 1.0f, 1e-5f);

  // A zero direction leaves the identity.
  Quat none = LookRotation(Vec3(0, 0, 0));
  EXPECT_VEC_NEAR(none * Vec3(0, 0, 1), Vec3(0, 0, 1));
}

class TransformTest : public EngineFixture {
 protected:
  // The transforms need a live scene to be made in, so each test begins by loading a nearly empty
  // one.
  void SetUp() override {
    LoadNew("T", [](Scene& s) { s.CreateObject("root"); });
  }
  Transform& NewTransform(const char* name, Transform* parent = nullptr) {
    return scene().CreateObject(name, parent)->transform();
  }
};

TEST_F(TransformTest, RotateAroundMovesPositionAndOrientation) {
  Transform& t = NewTransform("t");
  t.SetPosition({0, 2, 0});
  t.RotateAround({0, 0, 0}, {0, 0, 1}, 90);
  // A quarter turn about z takes (0,2,0) to (-2,0,0). The object turns along with its position, so
  // its up axis goes to -x, while forward lies on the axis and stays.
  EXPECT_VEC_NEAR(t.position(), Vec3(-2, 0, 0));
  EXPECT_VEC_NEAR(t.up(), Vec3(-1, 0, 0));
  EXPECT_VEC_NEAR(t.forward(), Vec3(0, 0, 1));
  EXPECT_NEAR(t.eulerAngles().z, 90.0f, 1e-3f);

  // About a point off the origin, a full turn in four steps returns home.
  Transform& u = NewTransform("u");
  u.SetPosition({1, 0, 1});
  u.RotateAround({1, 0, 0}, {0, 1, 0}, 90);
  // The pivot is taken off first: (1,0,1) - (1,0,0) = (0,0,1), which turns to (1,0,0), and adding
  // the pivot back gives (2,0,0).
  EXPECT_VEC_NEAR(u.position(), Vec3(2, 0, 0));
  EXPECT_VEC_NEAR(u.forward(), Vec3(1, 0, 0));
  for (int i = 0; i < 3; ++i) u.RotateAround({1, 0, 0}, {0, 1, 0}, 90);
  EXPECT_VEC_NEAR(u.position(), Vec3(1, 0, 1));
  EXPECT_VEC_NEAR(u.forward(), Vec3(0, 0, 1));
}

// Pivot, axis and result are all in world space. The offset (2 up from the pivot) turns by -90 to
// 2 along x, giving (2,0,7); the parent's place and turn must cancel out.
TEST_F(TransformTest, RotateAroundOnAChildKeepsTheWorldResult) {
  Transform& parent = NewTransform("parent");
  parent.SetPosition({5, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  Transform& child = NewTransform("child", &parent);
  child.SetPosition({0, 2, 7});
  child.RotateAround({0, 0, 7}, {0, 0, 1}, -90);
  EXPECT_VEC_NEAR(child.position(), Vec3(2, 0, 7));
  EXPECT_VEC_NEAR(child.up(), Vec3(1, 0, 0));
}

TEST_F(TransformTest, LookAtFacesTheTargetFromAnyParent) {
  Transform& t = NewTransform("t");
  t.SetPosition({1, 1, 1});
  t.LookAt({1, 1, 11});
  EXPECT_VEC_NEAR(t.forward(), Vec3(0, 0, 1));
  t.LookAt({2, 1, 2});
  const float h = std::sqrt(0.5f);
  EXPECT_VEC_NEAR(t.forward(), Vec3(h, 0, h));
  EXPECT_VEC_NEAR(t.up(), Vec3(0, 1, 0));
  // From (1,1,1) to (2,1,2) the direction is (1,0,1), halfway between +z and +x.
  EXPECT_NEAR(t.eulerAngles().y, 45.0f, 1e-3f);

  Transform& parent = NewTransform("parent");
  parent.SetEulerAngles({30, 60, 10});
  parent.SetPosition({3, -2, 4});
  Transform& child = NewTransform("child", &parent);
  child.SetLocalPosition({1, 1, 1});
  Vec3 target(-4, 6, 0);
  child.LookAt(target);
  // The parent is turned on all three axes, so this fails if LookAt stores the world rotation as
  // the local one.
  EXPECT_VEC_NEAR(child.forward(), glm::normalize(target - child.position()));
  // Looking at itself changes nothing.
  Quat before = child.rotation();
  // The direction is zero and cannot be normalised, so the old rotation has to stay.
  child.LookAt(child.position());
  EXPECT_NEAR(std::fabs(glm::dot(before, child.rotation())), 1.0f, 1e-6f);
}

TEST_F(TransformTest, ChildPoseFollowsParentTranslationRotationScale) {
  Transform& parent = NewTransform("parent");
  parent.SetPosition({1, 2, 3});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  Transform& child = NewTransform("child", &parent);
  child.SetLocalPosition({1, 0, 0});
  // Scale comes first, then rotation, then translation: (1,0,0) doubles to (2,0,0), the y turn
  // makes it (0,0,-2), and adding (1,2,3) gives (1,2,1).
  EXPECT_VEC_NEAR(child.position(), Vec3(1, 2, 1));
  EXPECT_VEC_NEAR(child.forward(), Vec3(1, 0, 0));
  EXPECT_VEC_NEAR(child.lossyScale(), Vec3(2, 2, 2));
  EXPECT_VEC_NEAR(parent.InverseTransformPoint(child.position()), Vec3(1, 0, 0));

  child.SetPosition({0, 0, 0});
  EXPECT_VEC_NEAR(child.position(), Vec3(0, 0, 0));
  // SetPosition takes a world position and stores a local one; sending that back through the
  // parent must return the same point.
  EXPECT_VEC_NEAR(parent.TransformPoint(child.localPosition()), Vec3(0, 0, 0));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  Transform& a = NewTransform("a");
  a.SetPosition({10, 0, 0});
  a.SetEulerAngles({0, 0, 90});
  Transform& t = NewTransform("t");
  t.SetPosition({10, 3, 0});
  t.SetEulerAngles({0, 0, 90});

  // Passing true keeps the world pose and works out a new local one: the offset (0,3,0), turned
  // back by 90 about z, is (3,0,0). Both have the same rotation, so the local one is the identity.
  t.SetParent(&a, true);
  EXPECT_VEC_NEAR(t.position(), Vec3(10, 3, 0));
  EXPECT_VEC_NEAR(t.localPosition(), Vec3(3, 0, 0));
  EXPECT_VEC_NEAR(t.up(), Vec3(-1, 0, 0));
  EXPECT_NEAR(std::fabs(t.localRotation().w), 1.0f, 1e-5f);
  EXPECT_EQ(a.childCount(), 1);

  t.SetParent(nullptr, false);
  // Passing false keeps the local values instead, so the object jumps: local (3,0,0) is now its
  // world position.
  EXPECT_VEC_NEAR(t.position(), Vec3(3, 0, 0));
  EXPECT_EQ(a.childCount(), 0);
}

TEST_F(TransformTest, RotateInOwnSpaceTurnsAboutOwnAxes) {
  Transform& t = NewTransform("t");
  t.SetEulerAngles({0, 90, 0});  // forward now +x
  t.Rotate(Vec3(-90, 0, 0), Space::Self);  // pitch up about its own x (world -z)
  EXPECT_VEC_NEAR(t.forward(), Vec3(0, 1, 0));

  Transform& w = NewTransform("w");
  w.SetEulerAngles({0, 90, 0});
  w.Rotate(Vec3(-90, 0, 0), Space::World);  // about world x: forward +x stays
  EXPECT_VEC_NEAR(w.forward(), Vec3(1, 0, 0));

  Transform& m = NewTransform("m");
  m.SetEulerAngles({0, 90, 0});
  // A move in its own space follows the turned axes: 2 along its forward is 2 along world x. The
  // world move after it ignores the rotation and adds 2 to z.
  m.Translate({0, 0, 2}, Space::Self);
  EXPECT_VEC_NEAR(m.position(), Vec3(2, 0, 0));
  m.Translate({0, 0, 2}, Space::World);
  EXPECT_VEC_NEAR(m.position(), Vec3(2, 0, 2));
}

}  // namespace
}  // namespace nt::test
