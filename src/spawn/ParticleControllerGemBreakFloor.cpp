/*
 * One call colours, moves and fires the main system, then the filled secondary slots, then the
 * shock wave; a system that is absent is skipped without stopping the others.
 */
#include "spawn/ParticleControllerGemBreakFloor.h"

#include "core/GameManager.h"
#include "engine/Transform.h"

namespace nt::game {

void ParticleControllerGemBreakFloor::OnStart() {
  ps = GetComponent<ParticleSystem>();
  psm = ps ? &ps->main : nullptr;
}

void ParticleControllerGemBreakFloor::MakeGemDebris(const Vec3& position, const Color& color) {
  GameManager* gm = GameManager::Instance();
  if (ps) {
    // The colour is set before Emit so that this burst already carries it.
    psm->startColor = color;
    ps->transform().SetPosition(position);
    ps->Emit(1);
    // 1.1 s at the slowest speed, 0.7 s at -25.
    if (gm) psm->startLifetime = gm->playerSpeed * 0.02f + 1.2f;
  }
  for (ParticleSystem* sub : psSub) {
    if (!sub) continue;
    sub->main.startColor = color;
    sub->transform().SetPosition(position);
    sub->Emit(1);
    // Half the main system's slope: 0.95 s at -25, against 0.7 s there.
    if (gm) sub->main.startLifetime = gm->playerSpeed * 0.01f + 1.2f;
  }
  if (psShockWave) {
    psShockWave->transform().SetPosition(position);
    psShockWave->Emit(30);
  }
}

}  // namespace nt::game
