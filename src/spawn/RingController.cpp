#include "spawn/RingController.h"

#include "core/GameManager.h"

namespace nt::game {

void RingController::OnStart() { rb = GetComponent<Rigidbody>(); }

void RingController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !rb) return;
  vec.z = gm->playerSpeed;
  rb->SetVelocity(vec);
  const float z = rb->position().z;
  if (z < -15) {
    initPos.z = z + initPosZ;
    rb->SetPosition(initPos);
  }
}

}  // namespace nt::game
