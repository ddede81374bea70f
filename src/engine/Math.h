#pragma once
// Vector and rotation helpers on GLM, in the game's conventions:
// - Euler angles are degrees, applied z first, then x, then y.
// - Lerp clamps its factor to 0..1; float-to-int conversions truncate towards zero.
// - +z is forward, +y up, +x right when looking along +z.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace nt {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979f;

// Red, green, blue, alpha. Components above 1 are legal (some lasers hold 255)
// and count as full when drawn.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  friend constexpr bool operator==(const Color&, const Color&) = default;
  Vec4 ToVec4() const { return {r, g, b, a}; }
};

float Clamp01(float v);
float Lerp(float a, float b, float u);
Vec3 Lerp(const Vec3& a, const Vec3& b, float u);
Color Lerp(const Color& a, const Color& b, float u);
// `top` blended over `below` as one colour: alpha 1 - (1 - a)(1 - b),
// premultiplied colour top.rgb top.a + below.rgb below.a (1 - top.a).
// Both clear: clear.
Color Over(const Color& top, const Color& below);

// Truncation towards zero, saturating at the int range (NaN gives 0), so a
// wild float can never be undefined behaviour.
int TruncToInt(float v);
int TruncToInt(double v);

// Rotation from Euler angles in degrees (z, then x, then y) and back. ToEuler
// returns each angle in [0, 360).
Quat EulerToQuat(const Vec3& degrees);
Vec3 QuatToEuler(const Quat& q);

Quat AngleAxis(float degrees, const Vec3& axis);

// Rotation whose +z points along forward and whose +y is as close to up as
// possible. A forward parallel to up falls back to another up axis.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

bool ApproxEqual(const Vec3& a, const Vec3& b, float eps = 1e-5f);

}  // namespace nt
