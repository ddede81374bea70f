/*
 * Draws the laser from the obstacle's position at the start of the frame, then hands the run speed
 * to the body and turns the obstacle about the tunnel axis. Passing z = -17 or touching the player
 * or a gem ends in Retire, which deactivates the object rather than destroying it.
 */
#include "spawn/ObstacleController.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace nt::game {

void ObstacleController::OnStart() {
  rb = GetComponent<Rigidbody>();
  lr = GetComponent<LineRenderer>();
}

void ObstacleController::OnUpdate() {
  const Vec3 p = transform().position();
  laserFor = Vec3(p.x, p.y, -15);
  // With the default step, alpha falls from 1 to 0 in about 50 frames; a last step that lands
  // below 0 is set to 0 on the next frame.
  if (obsLaserColor.a > 0) {
    obsLaserColor.a -= obsLaserDeleteWeight;
  } else {
    obsLaserColor.a = 0;
  }
  if (lr) {
    lr->SetPosition(0, p);
    lr->SetPosition(1, laserFor);
    lr->startColor = obsLaserColor;
    lr->endColor = obsLaserColor;
  }

  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  vec.z = gm->playerSpeed;
  if (rb) rb->SetVelocity(vec);
  transform().RotateAround(Vec3(0, 0, 0), axisZ, gm->playerAngle * 180);

  if (transform().position().z < -17) Retire();
}

void ObstacleController::OnTriggerContact(Collider& other) {
  const GameObject& hit = other.gameObject();
  if (hit.CompareTag("Player")) {
    if (GameManager* gm = GameManager::Instance()) {
      gm->addScoreTmp -= gm->decScoreHit;
      // Run speeds are negative, so "less than" here means faster than the slowest speed.
      if (gm->playerSpeed < gm->minPlayerSpeed) gm->playerSpeed += static_cast<float>(gm->decSpeedHit);
      gm->playerLife -= 100;
    }
    Retire();
  }
  if (hit.CompareTag("Gem")) Retire();
}

void ObstacleController::Retire() {
  // Full alpha again, so that a reactivated obstacle starts with its laser visible.
  obsLaserColor.a = 1;
  gameObject().SetActive(false);
}

}  // namespace nt::game
