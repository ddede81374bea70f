#pragma once
// Puts gems into the tunnel. Whenever the run state raises appearFlag, the
// next gem of a pool of 30 is placed by turning the previous gem's spawn
// position about the tunnel axis: a random walk for normal gems, a fixed step
// (a helix, or a straight row) for the gems of a bonus run. Every gem starts
// at radius 0.45 and depth 15; the first one of a run at the bottom.
//
// A gem's kind is the colour of its own material (the gem behaviour compares
// it with objNormalColor), so each pooled gem gets its own material at start.

#include <memory>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/SingletonComponent.h"
#include "spawn/ObjectPool.h"

namespace nt::game {

class GemManager : public SingletonComponent<GemManager> {
 public:
  static constexpr std::string_view kTypeName = "GemManager";
  static constexpr int poolNum = 30;

  GameObject* thisGemsParent = nullptr;  // scene: parent of the pooled gems
  GameObject* gem = nullptr;             // scene: the gem template
  ObjectPool pool;                       // built at start
  GameObject* instanceGem = nullptr;     // the gem placed most recently
  int random = 0;                        // last turn of a normal gem, degrees
  Vec3 beforeObjectsPos{0, -0.45f, 15};  // where the previous gem was placed
  Color objNormalColor{0.5f, 1, 0.3f, 1};
  Color objBonusColor{0.5f, 0.5f, 1, 1};
  bool atOnce = false;         // a bonus run has drawn its direction and length
  int bonusRandomForRot = 0;   // -1, 0 or 1
  int bonusRot = 0;            // turn per bonus gem, degrees
  std::shared_ptr<Mesh> normalGemMesh;  // scene
  std::shared_ptr<Mesh> bonusGemMesh;   // scene

  void OnStart() override;
  void OnUpdate() override;

 private:
  // Places instanceGem: from beforeObjectsPos, turned by degrees about the
  // tunnel axis, facing the axis, then tipped 90 degrees about its own x.
  void Place(float degrees);
  // Colour and mesh of instanceGem; records its position for the next one.
  void Dress(const Color& color, const std::shared_ptr<Mesh>& mesh);
};

}  // namespace nt::game
