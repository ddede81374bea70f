#pragma once
// The behaviour of every pooled gem: flies it towards the player at the run
// speed, draws its fading laser, drops it once it has passed the player, drops
// bonus gems while a revive clears them, and scores it when the player's gem
// catcher ("PlayerGem") touches it: score, speed, break particles, sounds and
// the player's break feedback.
//
// A gem is a bonus gem when its own material colour differs from
// objNormalColor (the spawner sets the colour at every placement).

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/LineRenderer.h"
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Rigidbody.h"

namespace nt::game {

class GemControllerTest : public Component {
 public:
  std::string_view typeName() const override { return "GemControllerTest"; }

  Rigidbody* rb = nullptr;  // found at start
  Vec3 vec{0, 0, 0};        // velocity; z follows the run speed
  LineRenderer* lr = nullptr;  // found at start: the laser
  // Laser colour; 255 and 248 count as full. Alpha is recomputed each frame.
  Color gemLaserColor{255, 248, 0, 1};
  Vec3 laserStartPos{0, 0, 0};
  int addScoreFinaly = 0;  // score the last break of this gem added
  Color objNormalColor{0.5f, 1, 0.3f, 1};
  Color objBonusColor{0.5f, 0.5f, 1, 1};

  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerContact(Collider& other) override;

  bool IsBonus() const;

 private:
  MeshRenderer* renderer_ = nullptr;
};

}  // namespace nt::game
