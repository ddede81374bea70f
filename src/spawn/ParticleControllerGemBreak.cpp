/*
 * Sets the effect's simulation speed from the run speed each frame, while MakeGemDebris replays
 * the effect on demand.
 */
#include "spawn/ParticleControllerGemBreak.h"

#include "core/GameManager.h"
#include "engine/Transform.h"

namespace nt::game {

void ParticleControllerGemBreak::OnStart() {
  ps = GetComponent<ParticleSystem>();
  psm = ps ? &ps->main : nullptr;
}

void ParticleControllerGemBreak::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !psm) return;
  // 10.5 at the slowest speed (-5), 12.5 at -25.
  psm->simulationSpeed = gm->playerSpeed * -0.1f + 10;
}

void ParticleControllerGemBreak::MakeGemDebris(const Vec3& position) {
  if (!ps) return;
  ps->transform().SetPosition(position);
  // Stop comes first because the effect of the previous gem may still be playing.
  ps->Stop();
  ps->Play();
}

}  // namespace nt::game
