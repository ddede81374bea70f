#include "core/ExpManager.h"

#include <cmath>

#include "engine/Math.h"

namespace nt::game {

int ExpManager::GetExpTable(int playerLevel) {
  float base = 3.0f * static_cast<float>(playerLevel);
  float cubed = std::pow(base, 3.0f);
  int table = TruncToInt(cubed);
  // Saturate rather than overflow for absurd stored levels.
  return table > 2147483644 ? 2147483647 : table + 3;
}

}  // namespace nt::game
