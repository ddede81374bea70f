#include "spawn/GemControllerTest.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "player/PlayerController.h"
#include "player/PlayerEffectController.h"
#include "player/PlayerSphereController.h"
#include "spawn/AudioManager.h"
#include "spawn/ParticleControllerGemBreakFloor.h"
#include "spawn/ParticleControllerGemDebris1.h"
#include "spawn/ParticleControllerGemDebris2.h"
#include "spawn/ParticleControllerGemDebris2_copy.h"

namespace nt::game {

void GemControllerTest::OnStart() {
  rb = GetComponent<Rigidbody>();
  lr = GetComponent<LineRenderer>();
  renderer_ = GetComponent<MeshRenderer>();
  if (lr) {
    lr->startColor = Color(0, 0, 0, 0);
    lr->endColor = Color(0, 0, 0, 0);
  }
}

bool GemControllerTest::IsBonus() const {
  // A gem without a renderer has no colour to tell; it counts as normal.
  return renderer_ && renderer_->material().color() != objNormalColor;
}

void GemControllerTest::OnUpdate() {
  const Vec3 p = transform().position();
  // The laser runs 30 units towards the player, pushed out from the axis.
  laserStartPos = Vec3(1.49f * p.x, 1.49f * p.y, p.z);
  // Fades from 1 at the spawn depth to 0 at -15 and on below 0 (unclamped).
  gemLaserColor.a = (p.z + 15) / 30;
  if (lr) {
    lr->SetPosition(0, laserStartPos);
    lr->SetPosition(1, Vec3(1.49f * p.x, 1.49f * p.y, p.z - 30));
    lr->startColor = gemLaserColor;
    lr->endColor = gemLaserColor;
  }

  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  vec.z = gm->playerSpeed;
  if (rb) rb->SetVelocity(vec);

  if (p.z < -17) gameObject().SetActive(false);

  // A revive clears the bonus run: every bonus gem still in flight goes,
  // normal gems stay.
  if (gm->deleteBonus && IsBonus()) {
    gm->appearFlagBonus = false;
    gm->appearBonusGemsNum = 0;
    gameObject().SetActive(false);
  }
}

void GemControllerTest::OnTriggerContact(Collider& other) {
  if (!other.gameObject().CompareTag("PlayerGem")) return;
  GameManager* gm = GameManager::Instance();
  // Only a run being played scores: after the run ends the rig still turns
  // with the tilt and would sweep the catcher into resting gems.
  if (!gm || gm->gameState != 0) return;

  addScoreFinaly = gm->addScoreBreak;
  gm->addScoreTmp += addScoreFinaly;
  if (gm->playerHighScoreMode) gm->addScoreTmp += addScoreFinaly;
  gm->lerp = 0;
  gm->beforeScore = gm->score;
  gm->playerSpeed -= gm->addSpeedBreak;

  // The effects burst at the player's depth, at the gem's x and y.
  const Vec3 p = transform().position();
  const Vec3 at(p.x, p.y, -14);
  const bool bonus = IsBonus();
  if (auto* d1 = ParticleControllerGemDebris1::Instance()) d1->MakeGemDebris(at);
  if (auto* floor = ParticleControllerGemBreakFloor::Instance()) {
    floor->MakeGemDebris(Vec3(p.x, p.y, -13.8f), bonus ? objBonusColor : objNormalColor);
  }
  auto* d2 = ParticleControllerGemDebris2::Instance();
  auto* d2c = ParticleControllerGemDebris2_copy::Instance();
  if (bonus) {
    if (d2) d2->MakeGemDebrisBonus(at);
    if (d2c) d2c->MakeGemDebrisBonus(at);
  } else {
    if (d2) d2->MakeGemDebris(at);
    if (d2c) d2c->MakeGemDebris(at);
  }

  gameObject().SetActive(false);
  gm->breakGemCnt += 1;

  if (auto* audio = AudioManager::Instance()) {
    audio->PlayOneShotSEBreak();
    audio->PlayOneShotSEVacuum();
  }
  if (auto* effect = PlayerEffectController::Instance()) effect->t = 0;
  if (auto* player = PlayerController::Instance()) player->PlayBinaryVacuumEffect();
  if (auto* sphere = PlayerSphereController::Instance()) sphere->RotateSpeedUp(0.5f);
}

}  // namespace nt::game
