/*
 * Turns the current screen size into a display-mode request at start.
 */
#include "render/SetupResolution.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace nt::game {

DisplayModeRequest SetupResolution::Request(int screenWidth, int screenHeight) {
  // The cap at 1 leaves smaller screens their size: 1536 x 2048 gives 0.5 and so 768 x 1024, while
  // 800 lines stay 800.
  const float s = screenHeight > 0 ? std::min(1024.0f / static_cast<float>(screenHeight), 1.0f) : 1.0f;
  DisplayModeRequest r;
  r.width = TruncToInt(static_cast<float>(screenWidth) * s);
  r.height = TruncToInt(static_cast<float>(screenHeight) * s);
  r.fullScreen = true;
  r.refreshRate = 15;
  return r;
}

void SetupResolution::OnStart() {
  Screen& screen = engine().screen();
  screen.RequestDisplayMode(Request(screen.width(), screen.height()));
}

}  // namespace nt::game
