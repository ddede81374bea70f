#include "spawn/ObstacleManager.h"

#include "core/GameManager.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "spawn/CalcDefaultPos.h"

namespace nt::game {

void ObstacleManager::OnStart() {
  pool = ObjectPool(poolNum, Vec3(0, -0.37f, 15), Vec3(0.3f, 0.3f, 0.3f));
  pool.Pool(thisGemsParent, gem, poolNum);
}

void ObstacleManager::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;

  if (gm->appearFlagObs && !gm->appearFlagBonus && !gm->deleteObject) {
    gm->appearFlagObs = false;
    instanceGem = pool.Instantiate();
    random = Component::random().Range(0, 8);
    if (instanceGem) {
      Transform& t = instanceGem->transform();
      CalcDefaultPos* ring = CalcDefaultPos::Instance();
      const int count = ring ? static_cast<int>(ring->pos.size()) : 0;
      // A ring shorter than eight positions would be read past its end; wrap
      // around it instead. Without a ring the obstacle stays at the pool's
      // origin, the bottom of the tunnel.
      if (count > 0) t.SetPosition(ring->pos[static_cast<size_t>(random % count)]);
      t.LookAt(Vec3(0, 0, t.position().z));
    }
  }

  if (gm->deleteObject) gm->distanceValObs = 0;
}

}  // namespace nt::game
