/*
 * Fills the fixed archetype table, each row's values following PlayerParameter's order of
 * declaration.
 */
#include "core/PlayerSamples.h"

namespace nt::game {

void PlayerSamples::OnCreate() {
  Players = {{
      {0, 1, 0, -10, 2, 1, 0.25f},
      {1, 1, 0, -30, 1, 0.5f, 0.5f},
      {0, 1, 0, -15, 1, 1, 1},
      {0, 1, 0, -20, 0.75f, 2, 0.5f},
      {0, 1, 0, -20, 1.25f, 1, 0.3f},
  }};
}

}  // namespace nt::game
