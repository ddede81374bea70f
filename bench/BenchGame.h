#pragma once
// A game as the benchmarks run it: preferences of its own, active while it
// lives; an engine on the headless backends with the game installed. And the
// steering the window benchmark's input script plays.

#include <cstdint>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/PrefsStore.h"
#include "scenes/GameSession.h"

namespace nt::bench {

struct BenchGame {
  BenchGame();
  ~BenchGame();
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  PrefsStore prefs;
  Engine engine{1};
  game::GameSession session;
};

// The device's tilt at this frame: left and right in turn every 90 frames,
// which keeps a seed-1 run going.
Vec3 SteeringTilt(int64_t frame);

}  // namespace nt::bench
