#include "spawn/CalcDefaultPos.h"

#include <cmath>

namespace nt::game {

void CalcDefaultPos::OnStart() {
  int n = div;
  if (n < 0) {
    log().Warning("CalcDefaultPos: div {} is negative; the ring is empty", div);
    n = 0;
  }
  pos.assign(static_cast<size_t>(n), Vec3(0));
  for (int k = 0; k < n; ++k) {
    // Single precision on purpose: the positions must match the float table.
    const float angle = static_cast<float>(k) * 0.7853982f;
    float x = radius * std::sin(angle);
    float y = radius * std::cos(angle);
    // sin and cos leave tiny remainders at the quarter turns; snap them so the
    // top, bottom, left and right positions sit exactly on the axes.
    if (x > -0.01f && x < 0.01f) x = 0;
    if (y > -0.01f && y < 0.01f) y = 0;
    pos[static_cast<size_t>(k)] = Vec3(x, y, 15);
  }
}

}  // namespace nt::game
