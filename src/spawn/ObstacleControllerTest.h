#pragma once
// The behaviour of every pooled obstacle: flies it at the run speed, draws its
// red laser (pale at the spawn depth, pure red at z = -5, widening as it
// approaches, or shrinking away together once the last colour stage asks for
// it), drops it once it has passed the player or while the run state clears
// the tunnel, and ends the run when the player's obstacle sensor
// ("PlayerObs") touches it outside god mode. An obstacle that lands on a
// freshly spawned gem near the spawn depth gives way.

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/LineRenderer.h"
#include "engine/Math.h"
#include "engine/Rigidbody.h"

namespace nt::game {

class GameManager;

class ObstacleControllerTest : public Component {
 public:
  std::string_view typeName() const override { return "ObstacleControllerTest"; }

  Rigidbody* rb = nullptr;     // found at start
  Vec3 vec{0, 0, 0};           // velocity; z follows the run speed
  LineRenderer* lr = nullptr;  // found at start: the laser
  // Red and alpha stay; green and blue are recomputed each frame.
  Color obsLaserColor{1, 0, 255, 1};
  Vec3 laserStartPos{0, 0, 0};
  float laserWidth = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerContact(Collider& other) override;

  // What a hit does to the run and the sphere: the run ends, the camera
  // shakes, the sphere breaks apart and its aura stops.
  static void EndRunByHit(GameManager& gm);

 private:
  bool vibration_ = true;  // the stored vibration setting, read at creation
};

}  // namespace nt::game
