/*
 * Implements the engine's interpolation, colour blending, saturating conversion and rotation
 * helpers as stateless functions. EulerToQuat and QuatToEuler must agree on one rotation order,
 * since the second reads its angles from matrix entries that hold only for that order.
 */
#include "engine/Math.h"

#include <cmath>
#include <limits>

namespace nt {

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

float Lerp(float a, float b, float u) { return a + (b - a) * Clamp01(u); }

Vec3 Lerp(const Vec3& a, const Vec3& b, float u) { return a + (b - a) * Clamp01(u); }

Color Lerp(const Color& a, const Color& b, float u) {
  float t = Clamp01(u);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Over(const Color& top, const Color& below) {
  const float alpha = 1 - (1 - top.a) * (1 - below.a);
  // Both colours are clear, and the divisions below would be by zero. Otherwise, half-opaque over
  // opaque gives alpha 1 and k 0.5, an even mix.
  if (alpha <= 0) return {0, 0, 0, 0};
  const float k = below.a * (1 - top.a);
  return {(top.r * top.a + below.r * k) / alpha, (top.g * top.a + below.g * k) / alpha,
          (top.b * top.a + below.b * k) / alpha, alpha};
}

int TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  // Limits are tested before the cast, because converting an out-of-range double to int is
  // undefined.
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

int TruncToInt(float v) { return TruncToInt(static_cast<double>(v)); }

Quat AngleAxis(float degrees, const Vec3& axis) {
  float len = glm::length(axis);
  if (len <= 0.0f) return Quat(1, 0, 0, 0);
  return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat EulerToQuat(const Vec3& d) {
  // Applied to a vector: z first, then x, then y.
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

static float Wrap360(float deg) {
  // fmod keeps the sign, so -90 stays -90 and becomes 270 on the next line.
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
  if (w >= 360.0f) w -= 360.0f;
  return w;
}

Vec3 QuatToEuler(const Quat& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto R = [&](int row, int col) { return m[col][row]; };
  // In this order R(1, 2) is -sin x. Rounding can push it just past 1, where asin would give NaN,
  // hence the clamp.
  float sx = -R(1, 2);
  sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {
    // Gimbal lock: z folds into y.
    z = 0;
    // With z taken as 0, R(2, 0) is -sin y and R(0, 0) is cos y.
    y = std::atan2(-R(2, 0), R(0, 0));
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  float flen = glm::length(forward);
  if (flen <= 1e-12f) return Quat(1, 0, 0, 0);
  Vec3 f = forward / flen;
  Vec3 u = up;
  Vec3 r = glm::cross(u, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight along up: keep +z (or +x) as the reference instead.
    u = std::fabs(f.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    r = glm::cross(u, f);
  }
  r = glm::normalize(r);
  // Already unit length, as f and r are perpendicular unit vectors.
  Vec3 u2 = glm::cross(f, r);
  glm::mat3 m(r, u2, f);  // columns: local x, y, z in world space
  return glm::normalize(glm::quat_cast(m));
}

bool ApproxEqual(const Vec3& a, const Vec3& b, float eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

}  // namespace nt
