/*
 * The phase advances in every frame, whatever the run state, but the position is written only in
 * gameState 1, so the glide can start anywhere in its swing.
 */
#include "ui/RestartAnimater.h"

#include <cmath>

#include "core/GameManager.h"
#include "engine/Time.h"

namespace nt::game {

void RestartAnimater::OnStart() { rt = GetComponent<RectTransform>(); }

void RestartAnimater::OnUpdate() {
  t += time().deltaTime * speed;
  if (t > 3.14159265f) t = 0;
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != 1) return;
  const float x = startPosX + (1 - std::sin(t)) * distance;
  transform().SetLocalPosition({x, position.y, position.z});
  position.x = x;
}

}  // namespace nt::game
