#include "spawn/ObstacleControllerTest.h"

#include <algorithm>

#include "core/EncryptedPrefs.h"
#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "player/CameraController.h"
#include "player/PlayerBreakController.h"
#include "player/PlayerController.h"
#include "services/Vibration.h"
#include "spawn/AudioManager.h"

namespace nt::game {

void ObstacleControllerTest::OnCreate() {
  // The setting only changes in the title's settings menu. Reading it here
  // (pooled obstacles are made at scene start) keeps the decryption off the
  // hit frame, which then allocates nothing.
  vibration_ = EncryptedPrefs::LoadBool(ENCRYPTED_PLAYER_SETTING_VIBRATION_KEY, true);
}

void ObstacleControllerTest::OnStart() {
  rb = GetComponent<Rigidbody>();
  lr = GetComponent<LineRenderer>();
  if (lr) {
    lr->startColor = Color(0, 0, 0, 0);
    lr->endColor = Color(0, 0, 0, 0);
  }
}

void ObstacleControllerTest::OnUpdate() {
  const Vec3 p = transform().position();
  laserStartPos = Vec3(1.49f * p.x, 1.49f * p.y, p.z);
  // Pale red (1, 0.667, 0.667) at the spawn depth, pure red at z = -5, and
  // green and blue fall on below 0 beyond (unclamped).
  obsLaserColor.g = (p.z + 5) / 30;
  obsLaserColor.b = (p.z + 5) / 30;
  if (lr) {
    lr->SetPosition(0, laserStartPos);
    lr->SetPosition(1, Vec3(1.49f * p.x, 1.49f * p.y, p.z - 30));
    lr->startColor = obsLaserColor;
    lr->endColor = obsLaserColor;
  }

  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (gm->deleteObstacleLaser) {
    // One shared width: every active obstacle takes its share each frame, so
    // it shrinks faster the more obstacles are in flight.
    gm->obstacleLaserWidth = std::max(gm->obstacleLaserWidth - 0.015f * time().deltaTime, 0.0f);
    laserWidth = gm->obstacleLaserWidth;
  } else {
    // 0 at the spawn depth, full width (0.15) from z = 10.5 on.
    laserWidth = std::min((p.z - 15) / -30, 0.15f);
  }
  if (lr) {
    lr->startWidth = laserWidth;
    lr->endWidth = laserWidth;
  }

  vec.z = gm->playerSpeed;
  if (rb) rb->SetVelocity(vec);

  if (p.z < -17) gameObject().SetActive(false);
  if (gm->deleteObject) gameObject().SetActive(false);
}

void ObstacleControllerTest::OnTriggerContact(Collider& other) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const GameObject& hit = other.gameObject();

  // Only a run being played can end. Once it is over the world stands still
  // with obstacles resting on the sphere; without this guard the sensor
  // coming back after the untouchable second would "hit" again every second
  // (and two obstacles in one step would both end the run).
  if (hit.CompareTag("PlayerObs") && !gm->playerGodMode && gm->gameState == 0) {
    // The sphere loses speed by its weight; at the slowest speed it keeps it.
    if (gm->playerSpeed < gm->minPlayerSpeed) {
      gm->playerSpeed += static_cast<float>(gm->decSpeedHit) / gm->playerWeight;
    }
    if (PlayerController* player = PlayerController::Instance()) player->nonHitTime = 1;
    if (auto* audio = AudioManager::Instance()) audio->PlayOneShotSEHit();
    if (vibration_) {
      Vibration::Vibrate(500);
      Vibration::VibrateIOS(0);
    }
    EndRunByHit(*gm);
    // The obstacle itself flies on.
  }

  // Dropped when it lands on a gem near the spawn depth; the gem stays.
  if (hit.CompareTag("Gem") && transform().position().z > 13) gameObject().SetActive(false);
}

void ObstacleControllerTest::EndRunByHit(GameManager& gm) {
  gm.gameState = 1;
  if (auto* cam = CameraController::Instance()) cam->ShakeCamera(0.5f, 0.5f, 0.2f);
  if (auto* brk = PlayerBreakController::Instance()) {
    brk->UpdateEmission();
    brk->breakPlayerFlag = true;
    brk->ResurrectionPlayerFlag = false;
    brk->t = 0;
    brk->PlayPlayerBreakEffect();
  }
  if (PlayerController* player = PlayerController::Instance()) player->StopPlayerAuraEffect();
}

}  // namespace nt::game
