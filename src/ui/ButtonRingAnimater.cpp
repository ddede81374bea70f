/*
 * Rotates the ring every frame and uses t to time the fast spin, which starts when the subclass's
 * press flag is seen set.
 */
#include "ui/ButtonRingAnimater.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "ui/CanvasManager.h"

namespace nt::game {

void ButtonRingAnimater::OnStart() {
  circle = GetComponent<Image>();
  playAnimation = false;
  t = 0;
}

void ButtonRingAnimater::OnUpdate() {
  CanvasManager* canvas = CanvasManager::Instance();
  if (canvas && PressFlag(*canvas)) playAnimation = true;
  if (!playAnimation) {
    transform().Rotate(axisZ, stdSpeed);
    return;
  }
  transform().Rotate(axisZ, accSpeed);
  t += time().deltaTime;
  if (t >= 0.5f) {
    t = 0;
    // Cleared only at the end, so a press made during the fast spin neither prolongs nor repeats
    // it.
    if (canvas) PressFlag(*canvas) = false;
    playAnimation = false;
  }
}

}  // namespace nt::game
