/*
 * Gathers the scene's buttons, keeps those that can be pressed and sit on a shown canvas, and
 * presses the one left if it is alone.
 */
#include "platform/ButtonPress.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace nt::platform {

namespace {

// The nearest canvas, starting at the button's own object, decides alone; canvases further up are
// not asked. A button under no canvas counts as not shown.
bool OnShownCanvas(const Button& b) {
  for (const Transform* t = &b.transform(); t; t = t->parent()) {
    if (const auto* c = t->gameObject().GetComponent<Canvas>()) return c->isActiveAndEnabled();
  }
  return false;
}

}  // namespace

bool PressOnlyButton(Scene& scene, std::vector<Button*>& scratch) {
  scratch.clear();
  scene.FindComponents<Button>(scratch);
  Button* only = nullptr;
  for (Button* b : scratch) {
    if (!b->canPress() || !OnShownCanvas(*b)) continue;
    if (only) return false;
    only = b;
  }
  if (!only) return false;
  only->Press();
  return true;
}

}  // namespace nt::platform
