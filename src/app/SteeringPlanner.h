#pragma once
// The autoplayer's steering: where the sphere should be when each gem and
// laser in flight reaches it, and the tilt that takes it there.
//
// The sphere turns about the tunnel axis at up to turnRate radians a second
// (at full tilt). A gem that passes the sphere's depth while the sphere's
// angle is within gemReach of its own is caught; a laser within laserReach
// hits. The plan runs backwards over the things in the order they arrive,
// with the angle in fixed bins: the best total from each bin at each arrival
// is what that arrival gives plus the best of the bins the sphere can turn
// to before the next. Fixed arrays throughout: planning never allocates.

#include <array>
#include <cstdint>

namespace nt::app {

class SteeringPlanner {
 public:
  static constexpr int kBins = 120;        // 3 degrees each
  static constexpr int kMaxThings = 64;    // the pools hold 30 gems and 10 lasers (two arrivals each)
  static constexpr float kLaserHit = -1000;

  enum class Kind : uint8_t { Gem, Laser };

  struct Settings {
    float gemReach = 0.30f;       // radians each side; the catcher reaches about 0.45
    float laserReach = 0.44f;     // radians each side; a laser hits within about 0.37
    float laserCaution = 0.60f;   // kept clear of when nothing is lost by it
    float cautionCost = 2.0f;     // at laserReach, falling to 0 at laserCaution
    float turnMargin = 0.85f;     // of the full turn rate a plan counts on
    float horizonSeconds = 3.0f;  // things further off wait
    float fade = 0.35f;           // a gem t seconds off is worth 1 / (1 + fade t)
  };

  void Clear() { count_ = 0; }
  // A thing at `angle` (radians, atan2(y, x) about the tunnel axis) that
  // reaches the sphere's depth in `seconds`. Beyond kMaxThings the furthest
  // off is left out; so is anything beyond the horizon.
  void Add(Kind kind, float angle, float seconds);
  int count() const { return count_; }

  struct Decision {
    float tilt = 0;      // -1..1; positive turns the sphere's angle up
    float target = 0;    // where this frame's tilt takes the sphere
    float value = 0;     // the plan's total: gems caught, less lasers met
    bool clear = true;   // no laser on the chosen path
  };
  // turnRate: radians per second at full tilt (positive); frameSeconds: the
  // time the tilt will hold for.
  Decision Decide(float sphereAngle, float turnRate, float frameSeconds, const Settings& settings);

  // Bin of an angle, and the angle of a bin's middle.
  static int BinOf(float angle);
  static float AngleOf(int bin);

  using Row = std::array<float, kBins>;
  // out[b] = the largest of in[] within `radius` bins of b, around the circle.
  void WindowMax(const Row& in, int radius, Row& out);

 private:
  struct Thing {
    float angle = 0;
    float seconds = 0;
    Kind kind = Kind::Gem;
  };
  static float RewardAt(const Thing& thing, float angle, const Settings& s);
  void AddReward(const Thing& thing, const Settings& s, Row& row) const;

  std::array<Thing, kMaxThings> things_{};
  int count_ = 0;
  Row next_{}, cur_{}, spread_{};
  std::array<float, kBins + 8> moves_{}, values_{};  // this frame's choices
  // Scratch of the window maximum: the row laid out with its wrap on both sides.
  std::array<float, 3 * kBins> line_{}, prefix_{}, suffix_{};
};

}  // namespace nt::app
