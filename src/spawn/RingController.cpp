/*
 * Sets the ring's velocity each frame, wraps the ring once it is behind the player, then picks a
 * mesh by camera distance.
 */
#include "spawn/RingController.h"

#include "core/GameManager.h"

namespace nt::game {

void RingController::OnStart() {
  rb = GetComponent<Rigidbody>();
  filter = GetComponent<MeshFilter>();
}

void RingController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !rb) return;
  vec.z = gm->playerSpeed;
  rb->SetVelocity(vec);
  const float z = rb->position().z;
  if (z < -15) {
    // Adding to the current z keeps the overshoot: a ring at -15.2 goes to 14.8.
    initPos.z = z + initPosZ;
    rb->SetPosition(initPos);
  }
  if (!filter || !camera) return;
  const float distance = glm::length(rb->position() - camera->position());
  const Detail* pick = nullptr;
  for (const Detail& d : details) {
    // Later entries override earlier ones, so details must be ordered by rising fromDistance.
    if (d.mesh && distance >= d.fromDistance) pick = &d;
  }
  if (pick && filter->mesh != pick->mesh) filter->mesh = pick->mesh;
}

}  // namespace nt::game
