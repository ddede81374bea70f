#include "app/SteeringPlanner.h"

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace nt::app {

namespace {

constexpr float kBinWidth = 2 * kPi / SteeringPlanner::kBins;

// Angle difference folded into [-pi, pi].
float Wrap(float a) {
  a = std::fmod(a + kPi, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  return a - kPi;
}

// Whole bins the sphere can turn through in `seconds`.
int Reach(float turnRate, float seconds, const SteeringPlanner::Settings& s) {
  const float bins = turnRate * s.turnMargin * std::max(seconds, 0.0f) / kBinWidth;
  return bins >= SteeringPlanner::kBins ? SteeringPlanner::kBins : static_cast<int>(bins);
}

}  // namespace

int SteeringPlanner::BinOf(float angle) {
  int b = static_cast<int>(std::floor((Wrap(angle) + kPi) / kBinWidth));
  return ((b % kBins) + kBins) % kBins;
}

float SteeringPlanner::AngleOf(int bin) { return -kPi + (static_cast<float>(bin) + 0.5f) * kBinWidth; }

void SteeringPlanner::Add(Kind kind, float angle, float seconds) {
  if (!std::isfinite(angle) || !std::isfinite(seconds)) return;
  seconds = std::max(seconds, 0.0f);
  if (count_ == kMaxThings) {
    if (things_[kMaxThings - 1].seconds <= seconds) return;
    --count_;
  }
  // Kept in arrival order (a few dozen things: insertion is enough).
  int i = count_++;
  while (i > 0 && things_[static_cast<size_t>(i - 1)].seconds > seconds) {
    things_[static_cast<size_t>(i)] = things_[static_cast<size_t>(i - 1)];
    --i;
  }
  things_[static_cast<size_t>(i)] = {angle, seconds, kind};
}

float SteeringPlanner::RewardAt(const Thing& thing, float angle, const Settings& s) {
  const float d = std::fabs(Wrap(angle - thing.angle));
  if (thing.kind == Kind::Gem) {
    // The middle of the catch counts a little more: the sphere then has
    // room on both sides when the plan is off.
    const float worth = 1.0f / (1.0f + s.fade * thing.seconds);
    return d <= s.gemReach ? worth * (1.0f - 0.2f * d / s.gemReach) : 0.0f;
  }
  if (d <= s.laserReach) return kLaserHit;
  if (d < s.laserCaution) return -s.cautionCost * (s.laserCaution - d) / (s.laserCaution - s.laserReach);
  return 0;
}

void SteeringPlanner::AddReward(const Thing& thing, const Settings& s, Row& row) const {
  for (int b = 0; b < kBins; ++b) row[static_cast<size_t>(b)] += RewardAt(thing, AngleOf(b), s);
}

void SteeringPlanner::WindowMax(const Row& in, int radius, Row& out) {
  if (radius <= 0) {
    out = in;
    return;
  }
  if (2 * radius + 1 >= kBins) {
    const float best = *std::max_element(in.begin(), in.end());
    out.fill(best);
    return;
  }
  // van Herk / Gil-Werman: blocks as wide as the window, maxima from each
  // block's start and from its end; any window spans one block boundary.
  const int w = 2 * radius + 1;
  const int n = kBins + 2 * radius;
  for (int j = 0; j < n; ++j) line_[static_cast<size_t>(j)] = in[static_cast<size_t>((j - radius + kBins) % kBins)];
  for (int j = 0; j < n; ++j) {
    const size_t u = static_cast<size_t>(j);
    prefix_[u] = (j % w == 0) ? line_[u] : std::max(prefix_[u - 1], line_[u]);
  }
  for (int j = n - 1; j >= 0; --j) {
    const size_t u = static_cast<size_t>(j);
    suffix_[u] = (j == n - 1 || (j + 1) % w == 0) ? line_[u] : std::max(suffix_[u + 1], line_[u]);
  }
  for (int b = 0; b < kBins; ++b) {
    out[static_cast<size_t>(b)] = std::max(suffix_[static_cast<size_t>(b)], prefix_[static_cast<size_t>(b + w - 1)]);
  }
}

SteeringPlanner::Decision SteeringPlanner::Decide(float sphereAngle, float turnRate, float frameSeconds,
                                                  const Settings& s) {
  Decision d;
  d.target = sphereAngle;
  turnRate = std::max(turnRate, 1e-3f);
  const float dt = std::max(frameSeconds, 1e-4f);
  // The frames ahead: this frame's contacts meet the sphere where it is
  // (the tilt turns it after them); in the next frame's contacts it sweeps
  // from here to where this frame's tilt takes it; what comes later is
  // reached through the plan.
  int next = 0;
  while (next < count_ && things_[static_cast<size_t>(next)].seconds < dt) ++next;
  int later = next;
  while (later < count_ && things_[static_cast<size_t>(later)].seconds < 2 * dt) ++later;
  int n = later;
  while (n < count_ && things_[static_cast<size_t>(n)].seconds <= s.horizonSeconds) ++n;
  if (n == next) return d;

  // Backwards from the last arrival: cur_ is the best total from each bin at
  // arrival i, counting arrival i itself. spread_: the best total from each
  // bin at the end of the next frame.
  spread_.fill(0);
  if (later < n) {
    next_.fill(0);
    for (int i = n - 1; i >= later; --i) {
      const Thing& t = things_[static_cast<size_t>(i)];
      if (i == n - 1) {
        cur_.fill(0);
      } else {
        WindowMax(next_, Reach(turnRate, things_[static_cast<size_t>(i + 1)].seconds - t.seconds, s), cur_);
      }
      AddReward(t, s, cur_);
      next_ = cur_;
    }
    WindowMax(next_, Reach(turnRate, things_[static_cast<size_t>(later)].seconds - 2 * dt, s), spread_);
  }

  // Where the plan heads: of the best bins at the first later arrival that
  // can be reached, the nearest. Among equally good turns now, the one that
  // glides there by then (a hand that moves early, not at the last moment).
  const float step = turnRate * dt;
  const int from = BinOf(sphereAngle);
  const int reach = std::min(static_cast<int>(step / kBinWidth) + 1, kBins / 2);
  float glide = 0;
  if (later < n) {
    const float arrival = things_[static_cast<size_t>(later)].seconds;
    const int far = std::min(reach + Reach(turnRate, arrival - 2 * dt, s), kBins / 2);
    int goal = from;
    for (int off = 1; off <= far; ++off) {
      for (int sign : {1, -1}) {
        const int b = ((from + sign * off) % kBins + kBins) % kBins;
        if (next_[static_cast<size_t>(b)] > next_[static_cast<size_t>(goal)] + 1e-4f) goal = b;
      }
    }
    if (goal != from) glide = Wrap(AngleOf(goal) - sphereAngle) * std::min(1.0f, dt / (arrival - dt));
  }

  // Every angle this frame's tilt can reach, judged by the next frame's
  // arrivals along the sweep there and by the plan from there.
  // The middles of the bins in reach, a full tilt either way, and the glide.
  int options = 0;
  for (int off = 0; off <= reach + 2; ++off) {
    for (int sign : {1, -1}) {
      if (off == 0 && sign < 0) continue;
      if (off == reach + 2 && sign < 0) continue;
      const float move = off == 0            ? 0.0f
                         : off == reach + 1 ? static_cast<float>(sign) * step
                         : off == reach + 2 ? glide
                                            : Wrap(AngleOf(from + sign * off) - sphereAngle);
      if (std::fabs(move) > step) continue;
      float v = spread_[static_cast<size_t>(BinOf(sphereAngle + move))];
      for (int i = next; i < later; ++i) {
        const Thing& t = things_[static_cast<size_t>(i)];
        v += RewardAt(t, sphereAngle + move * (t.seconds - dt) / dt, s);
      }
      moves_[static_cast<size_t>(options)] = move;
      values_[static_cast<size_t>(options)] = v;
      ++options;
    }
  }
  const float bestValue = *std::max_element(values_.begin(), values_.begin() + options);
  float bestMove = 0;
  float bestMiss = 1e9f;
  for (int i = 0; i < options; ++i) {
    const float miss = std::fabs(moves_[static_cast<size_t>(i)] - glide);
    if (values_[static_cast<size_t>(i)] >= bestValue - 1e-3f && miss < bestMiss) {
      bestMiss = miss;
      bestMove = moves_[static_cast<size_t>(i)];
    }
  }
  d.value = bestValue;
  d.clear = bestValue > kLaserHit / 2;
  d.target = sphereAngle + bestMove;
  // The turn follows the tilt exactly: this tilt puts the sphere there.
  d.tilt = std::clamp(bestMove / step, -1.0f, 1.0f);
  return d;
}

}  // namespace nt::app
