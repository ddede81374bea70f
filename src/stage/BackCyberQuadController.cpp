/*
 * Advances a phase by the frame time and maps its sine from -1..1 to 0..1 for the blue channel.
 */
#include "stage/BackCyberQuadController.h"

#include <cmath>

#include "engine/Time.h"

namespace nt::game {

void BackCyberQuadController::OnStart() {
  rend = GetComponent<Renderer>();
  if (rend) rend->material();  // the own copy, made before play
}

void BackCyberQuadController::OnUpdate() {
  constexpr float kTwoPi = 6.2831855f;
  const float next = r + time().deltaTime;
  // Restarting at 0 drops an overshoot of at most one frame's time.
  r = next >= kTwoPi ? 0 : next;
  cyberColorB = (std::sin(r) + 1) * 0.5f;
  cyberColor.b = cyberColorB;
  if (rend) rend->material().SetColor(cyberColor);
}

}  // namespace nt::game
