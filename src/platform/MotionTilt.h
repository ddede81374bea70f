#pragma once
// A browser's device motion as the engine's device acceleration, held the way
// a player holds a phone.
//
// The page reports accelerationIncludingGravity in m/s² on the device's own
// axes (x to the right of the upright screen, y to its top, z out of it: a
// phone lying face up reads +9.81 on z) and the screen's rotation from upright,
// counter-clockwise in degrees (screen.orientation.angle, window.orientation).
// The engine wants g on the screen's axes as shown, with a phone lying face up
// at z = -1 and the right edge tipped down as +x (SDL's sensors give the same).
//
// Calibration: nobody plays with the phone flat on a table. Calibrate() takes
// the latest reading as the held position: from then on its pitch (the tip
// about the screen's left-right axis) reads as lying flat, so the steering
// (the sideways tilt) is measured from the way the phone is held. Sideways
// tilt is never calibrated away: level stays level. Some browsers report the
// opposite sign; a phone whose screen faces the player points its top or its
// screen upwards, so a held position that reads otherwise flips the sign.

#include "engine/Math.h"

namespace nt::platform {

class MotionTilt {
 public:
  static constexpr float kGravity = 9.80665f;  // m/s² per g

  void SetReading(const Vec3& deviceMetresPerSecond2, int screenAngleDegrees);
  bool hasReading() const { return hasReading_; }
  // The latest reading becomes the held position (ignored while the phone
  // lies on its side, where there is no pitch to learn).
  void Calibrate();
  bool calibrated() const { return calibrated_; }
  bool flipped() const { return flip_; }

  // The engine's device acceleration in g, calibrated.
  Vec3 acceleration() const;

 private:
  Vec3 screen_{0, 0, 0};  // reading on the screen's axes, m/s², the page's sign
  bool hasReading_ = false;
  bool calibrated_ = false;
  bool flip_ = false;
  // The pitch that takes the held position to lying flat: y' = c*y + s*z,
  // z' = -s*y + c*z on engine axes. Identity: held flat.
  float c_ = 1, s_ = 0;
};

}  // namespace nt::platform
