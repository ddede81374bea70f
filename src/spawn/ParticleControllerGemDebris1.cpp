/*
 * Keeps the particles' start speed in step with the run speed each frame, and bursts them on
 * request.
 */
#include "spawn/ParticleControllerGemDebris1.h"

#include "core/GameManager.h"
#include "engine/Transform.h"

namespace nt::game {

void ParticleControllerGemDebris1::OnStart() {
  ps = GetComponent<ParticleSystem>();
  psm = ps ? &ps->main : nullptr;
}

void ParticleControllerGemDebris1::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !psm) return;
  // 2.5 at the slowest speed (-5), 4.5 at -25.
  psm->startSpeed = gm->playerSpeed * -0.1f + 2;
}

void ParticleControllerGemDebris1::MakeGemDebris(const Vec3& position) {
  if (!ps) return;
  // The move precedes the burst so that the particles leave from the new point.
  ps->transform().SetPosition(position);
  ps->Emit(15);
}

}  // namespace nt::game
