/*
 * Drives the glow with half a sine wave: restarting the phase at pi keeps sin(t) from going
 * negative.
 */
#include "ui/ButtonTextGlowAnimater.h"

#include <cmath>

#include "engine/Time.h"

namespace nt::game {

namespace {
const int kGlowColor = PropertyId("_GlowColor");
}

void ButtonTextGlowAnimater::OnUpdate() {
  t += time().deltaTime * 4;
  if (t >= 3.14159265f) t = 0;
  color.a = Lerp(0.0f, 0.5f, std::sin(t));
  if (material) material->SetColor(kGlowColor, color);
}

}  // namespace nt::game
