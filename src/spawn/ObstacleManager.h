#pragma once
// Puts obstacles into the tunnel: when the run state raises appearFlagObs and
// neither a bonus run nor a clearing is under way, the next obstacle of a pool
// of 10 is placed on a random position of the spawn ring (CalcDefaultPos),
// facing the tunnel axis. A raised flag that meets a bonus run or a clearing
// waits for both to end. During a clearing the obstacle counter is held at 0.

#include "engine/GameObject.h"
#include "engine/SingletonComponent.h"
#include "spawn/ObjectPool.h"

namespace nt::game {

class ObstacleManager : public SingletonComponent<ObstacleManager> {
 public:
  static constexpr std::string_view kTypeName = "ObstacleManager";
  static constexpr int poolNum = 10;

  GameObject* thisGemsParent = nullptr;  // scene: parent of the pooled obstacles
  GameObject* gem = nullptr;             // scene: the obstacle template
  ObjectPool pool;                       // built at start
  GameObject* instanceGem = nullptr;     // the obstacle placed most recently
  int random = 0;                        // ring index used last

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace nt::game
