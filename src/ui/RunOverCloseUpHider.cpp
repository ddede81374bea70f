/*
 * Decides each frame whether the object may be drawn and touches a renderer only when its enabled
 * state differs.
 */
#include "ui/RunOverCloseUpHider.h"

#include "core/GameManager.h"

namespace nt::game {

void RunOverCloseUpHider::OnStart() {
  mesh_ = GetComponent<MeshRenderer>();
  laser_ = GetComponent<LineRenderer>();
}

void RunOverCloseUpHider::OnUpdate() {
  const GameManager* gm = GameManager::Instance();
  const bool over = gm && (gm->gameState == 1 || gm->gameState == 2);
  // With the default -11, an object at z = -12 is hidden, one at exactly -11 still drawn.
  const bool shown = !(over && transform().position().z < hideBelowZ);
  if (mesh_ && mesh_->enabled() != shown) mesh_->SetEnabled(shown);
  if (laser_ && laser_->enabled() != shown) laser_->SetEnabled(shown);
}

}  // namespace nt::game
