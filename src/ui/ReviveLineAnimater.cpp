/*
 * Moves the line only while animateReviveButton is set; if that flag drops before the sweep is
 * complete, the line stays where it is.
 */
#include "ui/ReviveLineAnimater.h"

#include <cmath>

#include "core/GameManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace nt::game {

void ReviveLineAnimater::OnStart() { image = GetComponent<Image>(); }

void ReviveLineAnimater::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->animateReviveButton || !animate) return;
  t += time().deltaTime * speed;
  if (t >= 3.1415927f) {
    t = 0;
    animate = false;
    transform().SetLocalPosition(standartPos);
  }
  // In the closing frame t is already 0, so this writes standartPos again.
  transform().SetLocalPosition(Lerp(standartPos, animatedPos, std::sin(t)));
}

}  // namespace nt::game
