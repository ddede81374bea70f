#include "spawn/GemManager.h"

#include "core/GameManager.h"
#include "engine/MeshFilter.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"

namespace nt::game {

void GemManager::OnStart() {
  pool = ObjectPool(poolNum, Vec3(0, -0.45f, 15), Vec3(8, 8, 8));
  pool.Pool(thisGemsParent, gem, poolNum);
  // Each gem's own material is made now rather than at its first hand-out,
  // and holds its colour slot, so placing a gem allocates nothing.
  for (GameObject* o : pool.pool) {
    if (auto* r = o->GetComponent<MeshRenderer>()) r->material().SetColor(objNormalColor);
  }
}

void GemManager::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->appearFlag) return;

  if (!gm->appearFlagBonus) {
    gm->appearFlag = false;
    instanceGem = pool.Instantiate();
    random = Component::random().Range(-gm->spawnTransInterval, gm->spawnTransInterval);
    if (!instanceGem) return;
    Place(static_cast<float>(random));
    Dress(objNormalColor, normalGemMesh);
    atOnce = false;
    return;
  }

  if (!atOnce) {
    // The first gem of a bonus run fixes its direction, its length and the
    // distance to the next bonus run.
    atOnce = true;
    bonusRandomForRot = Component::random().Range(-1, 2);
    bonusRot = 30 * bonusRandomForRot;
    const int speed = TruncToInt(-gm->playerSpeed);
    gm->maxBonusGems = speed;
    if (gm->score > 99999) gm->maxBonusGems += 15;
    gm->appearFreqCntBonus = static_cast<float>(speed * 10 + 50);
  }
  gm->appearFlag = false;
  instanceGem = pool.Instantiate();
  if (!instanceGem) return;
  Place(static_cast<float>(bonusRot));
  Dress(objBonusColor, bonusGemMesh);
  gm->appearBonusGemsNum += 1;
}

void GemManager::Place(float degrees) {
  Transform& t = instanceGem->transform();
  t.SetPosition(beforeObjectsPos);
  t.RotateAround(Vec3(0, 0, 0), Vec3(0, 0, 1), degrees);
  const Vec3 p = t.position();
  t.LookAt(Vec3(0, 0, p.z));
  t.Rotate(Vec3(1, 0, 0), 90, Space::Self);
}

void GemManager::Dress(const Color& color, const std::shared_ptr<Mesh>& mesh) {
  if (auto* r = instanceGem->GetComponent<MeshRenderer>()) r->material().SetColor(color);
  beforeObjectsPos = instanceGem->transform().position();
  if (auto* f = instanceGem->GetComponent<MeshFilter>()) f->mesh = mesh;
}

}  // namespace nt::game
