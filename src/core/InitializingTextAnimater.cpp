/*
 * Pulses a label's opacity along the first half of a sine wave.
 */
#include "core/InitializingTextAnimater.h"

#include <cmath>

#include "engine/Time.h"

namespace nt::game {

void InitializingTextAnimater::OnStart() { text = GetComponent<Text>(); }

void InitializingTextAnimater::OnUpdate() {
  t += time().deltaTime * animationSpeed;
  // Past π the sine is negative, so t restarts at 0.
  if (t >= 3.1415927f) t = 0;
  float alpha = Lerp(0.0f, 1.0f, std::sin(t));
  if (text) text->color = {color.r, color.g, color.b, alpha};
}

}  // namespace nt::game
