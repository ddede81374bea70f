/*
 * Fills the shared slots with rings made from one template and empties them on destruction,
 * guarded by an ownership mark.
 */
#include "spawn/RingManager.h"

#include "engine/Scene.h"

namespace nt::game {

void RingManager::OnStart() {
  rings.fill(nullptr);
  filledBy_ = this;
  if (!ring) {
    log().Warning("RingManager: no ring template; no rings");
    return;
  }
  const Quat none(1, 0, 0, 0);
  rings[0] = scene().Instantiate(*ring, Vec3(0, 0, 15), none);
  rings[2] = scene().Instantiate(*ring, Vec3(0, 0, 5), none);
  rings[4] = scene().Instantiate(*ring, Vec3(0, 0, -5), none);
}

void RingManager::OnDestroyed() {
  // If a newer RingManager has already refilled the slots, its rings must stay.
  if (filledBy_ != this) return;
  rings.fill(nullptr);
  filledBy_ = nullptr;
}

}  // namespace nt::game
