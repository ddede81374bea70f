/*
 * Advances a phase each frame and writes the scaled |sin| of it to the label's alpha.
 */
#include "ui/AlphaPulser.h"

#include <cmath>

#include "engine/Time.h"

namespace nt::game {

void AlphaPulser::OnUpdate() {
  theta += time().deltaTime * 2;
  if (theta > 6.2831855f) theta = 0;
  addAlpha.a = std::fabs(std::sin(theta)) * alphaFactor_;
  if (Text) Text->color = addAlpha;
}

}  // namespace nt::game
