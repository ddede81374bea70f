/*
 * Registers the zone with the scene's ParticleWorld while it is attached, and gives its push as
 * forward axis times windMain.
 */
#include "engine/WindZone.h"

#include "engine/ParticleWorld.h"
#include "engine/Scene.h"

namespace nt {

Vec3 WindZone::force() const { return transform().forward() * windMain; }

void WindZone::OnAttach() {
  world_ = &scene().GetSystem<ParticleWorld>();
  world_->Add(this);
}

void WindZone::OnDetach() {
  if (world_) world_->Remove(this);
  world_ = nullptr;
}

}  // namespace nt
