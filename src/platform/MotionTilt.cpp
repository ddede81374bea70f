#include "platform/MotionTilt.h"

#include <cmath>

namespace nt::platform {

namespace {

// Below this share of g in the screen's up-and-out plane the phone stands on
// its side (or falls): the pitch is not known.
constexpr float kMinPitchShare = 0.35f;

}  // namespace

void MotionTilt::SetReading(const Vec3& d, int screenAngleDegrees) {
  if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z)) return;
  // Device axes to the screen's: the screen turned counter-clockwise by the
  // angle shows the device's -y as its right and +x as its up at 90 degrees.
  const int quarter = ((screenAngleDegrees % 360 + 360) % 360 + 45) / 90 % 4;
  switch (quarter) {
    case 0: screen_ = {d.x, d.y, d.z}; break;
    case 1: screen_ = {-d.y, d.x, d.z}; break;
    case 2: screen_ = {-d.x, -d.y, d.z}; break;
    default: screen_ = {d.y, -d.x, d.z}; break;
  }
  hasReading_ = true;
  // The first reading with a pitch to learn is the held position until the
  // player shows another (browsers may start with an empty one).
  if (!calibrated_) Calibrate();
}

void MotionTilt::Calibrate() {
  if (!hasReading_) return;
  const float y = screen_.y / kGravity, z = screen_.z / kGravity;
  const float r = std::sqrt(y * y + z * z);
  if (r < kMinPitchShare) return;
  // A screen facing the player reads up (top or face) as positive.
  flip_ = y + z < 0;
  const float sign = flip_ ? 1.0f : -1.0f;  // the page's sign to the engine's
  const float uy = sign * y / r, uz = sign * z / r;
  // Rotates (uy, uz) onto (0, -1), lying flat.
  c_ = -uz;
  s_ = uy;
  calibrated_ = true;
}

Vec3 MotionTilt::acceleration() const {
  if (!hasReading_) return {0, 0, 0};
  const float sign = flip_ ? 1.0f : -1.0f;
  const Vec3 e = screen_ * (sign / kGravity);
  return {e.x, c_ * e.y + s_ * e.z, -s_ * e.y + c_ * e.z};
}

}  // namespace nt::platform
