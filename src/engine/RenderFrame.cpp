/*
 * Empties a frame description for refilling; the vectors keep their capacity for reuse, and
 * frameCount keeps its value.
 */
#include "engine/RenderFrame.h"

namespace nt {

void RenderFrame::Clear() {
  screenWidth = screenHeight = 0;
  cameras.clear();
  draws.clear();
  lines.clear();
  particleSystems.clear();
  particles.clear();
  trails.clear();
  trailPoints.clear();
  blits.clear();
  ui.clear();
  fallback = nullptr;
  screenReached = false;
  shaders = nullptr;
  sceneShaders = nullptr;
  sceneShadersVersion = 0;
  meshes = nullptr;
}

}  // namespace nt
