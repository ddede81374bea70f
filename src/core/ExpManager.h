#pragma once
// The experience table: points needed to pass each level.

#include "engine/SingletonComponent.h"

namespace nt::game {

class ExpManager : public SingletonComponent<ExpManager> {
 public:
  static constexpr std::string_view kTypeName = "ExpManager";

  // (3 × level)³ in single precision, truncated, plus 3: 30, 219, 732, ...
  // Saturates at the int range, reached past level 430.
  static int GetExpTable(int playerLevel);
};

}  // namespace nt::game
