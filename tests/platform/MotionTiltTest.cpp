/*
 * Feeds MotionTilt made-up gravity readings and checks the acceleration it gives back. Reading
 * builds the input for a chosen grip, tilt and screen angle, and SetReading takes the first usable
 * one as the held position. Pitch is then measured against that grip until Calibrate learns a new
 * one, so the order of readings matters.
 */
#include "platform/MotionTilt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nt::platform {
namespace {

constexpr float kDeg = kPi / 180.0f;

// What the page reports for a phone held with its top raised by `pitch`
// degrees and its right edge tipped down by `tilt`, the screen turned by
// `screenAngle`: the reaction to gravity on the device's axes, with the sign
// some browsers flip.
Vec3 Reading(float pitch, float tilt, int screenAngle, bool flippedBrowser) {
  const float p = pitch * kDeg, b = tilt * kDeg;
  const Vec3 up{-std::sin(b), std::cos(b) * std::sin(p), std::cos(b) * std::cos(p)};  // screen axes
  Vec3 device;
  // A C++ remainder keeps its sign, so 360 is added before the second one: -90 becomes 270 and
  // takes the default branch.
  switch ((screenAngle % 360 + 360) % 360) {
    case 0: device = {up.x, up.y, up.z}; break;
    case 90: device = {up.y, -up.x, up.z}; break;
    case 180: device = {-up.x, -up.y, up.z}; break;
    default: device = {-up.y, up.x, up.z}; break;
  }
  return device * (flippedBrowser ? -MotionTilt::kGravity : MotionTilt::kGravity);
}

void ExpectNear(const Vec3& got, const Vec3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST(MotionTilt, SteeringIsMeasuredFromTheHeldPositionInEveryOrientation) {
  struct Case {
    float pitch;
    int screenAngle;
    bool flippedBrowser;
  };
  const Case cases[] = {
      {0, 0, false},  {40, 0, false},  {90, 0, false},  {60, 90, false}, {30, 180, false},
      {50, 270, false}, {50, -90, false}, {40, 0, true}, {75, 90, true},  {20, 270, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", screen " << c.screenAngle
                                    << (c.flippedBrowser ? ", flipped sign" : ""));
    MotionTilt t;
    t.SetReading(Reading(c.pitch, 0, c.screenAngle, c.flippedBrowser), c.screenAngle);
    ASSERT_TRUE(t.calibrated()) << "the first reading is the held position";
    // At pitch 90 the up vector has next to nothing on z, so the sign cannot be told from z alone.
    EXPECT_EQ(t.flipped(), c.flippedBrowser);
    ExpectNear(t.acceleration(), {0, 0, -1}, "held still reads as lying flat");
    for (float tilt : {15.0f, -30.0f}) {
      t.SetReading(Reading(c.pitch, tilt, c.screenAngle, c.flippedBrowser), c.screenAngle);
      // The result is the up vector negated with the held pitch taken out: a tilt of 15 gives
      // about (0.26, 0, -0.97) at any pitch.
      ExpectNear(t.acceleration(), {std::sin(tilt * kDeg), 0, -std::cos(tilt * kDeg)},
                 tilt > 0 ? "right edge down steers right" : "left edge down steers left");
    }
  }
}

TEST(MotionTilt, RecalibratingFollowsTheNewGripAndIgnoresAPhoneOnItsSide) {
  MotionTilt t;
  EXPECT_FALSE(t.hasReading());
  ExpectNear(t.acceleration(), {0, 0, 0}, "nothing before the first reading");
  t.SetReading(Reading(10, 0, 0, false), 0);
  t.SetReading(Reading(70, 0, 0, false), 0);
  // Held at 10 and now at 70, the phone is 60 degrees off its grip, which makes y about 0.87 in
  // size.
  EXPECT_GT(std::fabs(t.acceleration().y), 0.5f) << "a new grip reads as pitch until calibrated";
  t.Calibrate();
  ExpectNear(t.acceleration(), {0, 0, -1}, "after calibrating to the new grip");

  // On its side the up vector is all x: no pitch to learn, the old one stays.
  t.SetReading({-MotionTilt::kGravity, 0, 0}, 0);
  t.Calibrate();
  t.SetReading(Reading(70, 0, 0, false), 0);
  ExpectNear(t.acceleration(), {0, 0, -1}, "the grip learned before");

  MotionTilt fresh;
  fresh.SetReading({0, 0, 0}, 0);
  EXPECT_FALSE(fresh.calibrated()) << "an empty first reading has no pitch";
  // The zero reading must not use up the automatic calibration, or these 45 degrees would show as
  // pitch.
  fresh.SetReading(Reading(45, 0, 0, false), 0);
  ExpectNear(fresh.acceleration(), {0, 0, -1}, "the first reading with a pitch is the held position");

  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The flat result expected here is the one left by the 70 degree reading.
  t.SetReading({nan, 0, 0}, 0);
  ExpectNear(t.acceleration(), {0, 0, -1}, "a broken reading is dropped");
}

}  // namespace
}  // namespace nt::platform
