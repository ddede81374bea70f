#include "engine/Scene.h"
#include "scenes/SceneBuilders.h"

namespace nt::game {

void BuildBoot(Scene& scene) {
  // The boot scene proper (render targets, sign-in, loading label) arrives
  // with the boot components; until then it is one empty root.
  scene.CreateObject("Boot");
}

}  // namespace nt::game
