/*
 * Sizes the shared reduced-resolution target from the screen at start, shrinking but not enlarging
 * it.
 */
#include "render/ResolutionCamera.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Screen.h"

namespace nt::game {

void ResolutionCamera::OnStart() {
  const Screen& screen = engine().screen();
  screenRate = screen.height() > 0 ? std::min(540.0f / static_cast<float>(screen.height()), 1.0f) : 1.0f;
  width = TruncToInt(static_cast<float>(screen.width()) * screenRate);
  height = TruncToInt(static_cast<float>(screen.height()) * screenRate);
  // Must be set before SetResolution, which multiplies it by the weight.
  RESOLUTION = {static_cast<float>(height), static_cast<float>(width)};
  SetResolution(_resolutionWeight);
}

}  // namespace nt::game
