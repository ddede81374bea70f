#pragma once
// The game's source of randomness: PCG32, seeded once per process, so the
// same seed and inputs replay the same run on every platform. The engine
// keeps two of them (Engine::random, Engine::effectsRandom).

#include <cstdint>

namespace nt {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextU32();
  // Uniform integer in [minInclusive, maxExclusive); min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [0, 1], both ends included.
  float Value();
  // Uniform float in [min, max], both ends included.
  float Range(float min, float max);

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace nt
