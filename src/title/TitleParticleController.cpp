/*
 * Turns a collision report on the sphere into feedback: debris for each contact, but one flash,
 * one sound and one count for the whole report. Three contacts emit 150 particles and add 1 to the
 * count.
 */
#include "title/TitleParticleController.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "title/TitleBreakCntController.h"
#include "title/TitlePlayerController.h"

namespace nt::game {

void TitleParticleController::OnStart() { ps = GetComponent<ParticleSystem>(); }

void TitleParticleController::OnParticleCollision(const ParticleCollision& collision) {
  // Both sides of a strike are told; only this system's own hits on the
  // sphere count.
  if (!collision.other || !collision.other->CompareTag("Player")) return;
  // Without a system of its own, this accepts reports from any system.
  if (ps && collision.system != ps) return;
  ce.assign(collision.begin(), collision.end());
  for (const ParticleCollisionEvent& e : ce) {
    pos = e.intersection;
    if (debris) {
      debris->transform().SetPosition(pos);
      debris->Emit(kDebrisPerStrike);
    }
  }
  if (auto* player = TitlePlayerController::Instance()) {
    player->flushFlag = true;
    // Rewinds a flash already under way; otherwise it would go on from its current phase.
    player->t = 0;
  }
  if (SEBinaryBreak) SEBinaryBreak->PlayOneShot(1.0f);
  if (auto* count = TitleBreakCntController::Instance()) {
    // Counting comes before saving so that the stored number includes this strike.
    count->UpdateBreakCnt();
    count->SaveBreakCnt();
  }
}

}  // namespace nt::game
