/*
 * Moves a gem along the tunnel while turning it with the player's angle, and retires it by
 * deactivation, either past the player or on contact. OnStart caches the body and the line, and
 * either may be absent. Both ways out restore the laser's alpha, so a gem activated again starts
 * with a full laser.
 */
#include "spawn/GemController.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "spawn/ParticleControllerGemDebris1.h"

namespace nt::game {

void GemController::OnStart() {
  rb = GetComponent<Rigidbody>();
  lr = GetComponent<LineRenderer>();
}

void GemController::OnUpdate() {
  const Vec3 p = transform().position();
  laserFor = Vec3(p.x, p.y, -15);
  // A fixed fade per frame, not per second.
  if (gemLaserColor.a > 0) {
    // Starting from 1 with the default step of 0.02, the laser takes about 50 frames to vanish.
    gemLaserColor.a -= gemLaserDeleteWeight;
  } else {
    gemLaserColor.a = 0;
  }
  if (lr) {
    lr->SetPosition(0, p);
    lr->SetPosition(1, laserFor);
    lr->startColor = gemLaserColor;
    lr->endColor = gemLaserColor;
  }

  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  vec.z = gm->playerSpeed;
  if (rb) rb->SetVelocity(vec);
  transform().RotateAround(Vec3(0, 0, 0), axisZ, gm->playerAngle * 180);

  if (transform().position().z < -17) {
    gemLaserColor.a = 1;
    gameObject().SetActive(false);
  }
}

void GemController::OnTriggerContact(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  GameManager* gm = GameManager::Instance();
  // As with the newer gem: a run that is over scores nothing more.
  if (!gm || gm->gameState != 0) return;
  gm->addScoreTmp += gm->addScoreBreak;
  // Speed is negative towards the player, so subtracting makes the run faster: -10 less 0.5
  // becomes -10.5.
  gm->playerSpeed -= gm->addSpeedBreak;
  const Vec3 p = transform().position();
  if (auto* d1 = ParticleControllerGemDebris1::Instance()) d1->MakeGemDebris(Vec3(p.x, p.y, -14));
  gemLaserColor.a = 1;
  gameObject().SetActive(false);
}

}  // namespace nt::game
