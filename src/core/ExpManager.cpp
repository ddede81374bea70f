#include "core/ExpManager.h"

#include <limits>

namespace nt::game {

int ExpManager::GetExpTable(int playerLevel) {
  // The exact cube rounded once to single precision. A float pow may land a
  // float step off once the cube passes 2^24 (level 87 and up); the cube in
  // double is exact for every level whose table value fits an int.
  const double base = 3.0 * playerLevel;
  const float cubed = static_cast<float>(base * base * base);
  // Past level 430 (or below -430) the cube leaves the int range: saturate.
  constexpr float kIntRange = 2147483648.0f;
  if (cubed >= kIntRange) return std::numeric_limits<int>::max();
  if (cubed < -kIntRange) return std::numeric_limits<int>::min() + 3;
  // The largest float below 2^31 is 2^31 - 128, so adding 3 cannot overflow.
  return static_cast<int>(cubed) + 3;
}

}  // namespace nt::game
