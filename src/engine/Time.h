#pragma once
// Frame clock. deltaTime is the frame time multiplied by timeScale; every rate
// in the game is per second of it.

#include <cstdint>

namespace nt {

struct Time {
  float deltaTime = 0;          // scaled frame time, seconds
  float unscaledDeltaTime = 0;  // real (or fixed headless) frame time, seconds
  float timeScale = 1;          // 0 freezes game time; per-frame steps still run
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;
  int64_t frameCount = 0;       // frames completed
  int targetFrameRate = 60;     // the window loop caps at this rate
};

}  // namespace nt
