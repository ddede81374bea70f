#pragma once
// The first gem behaviour, kept for templates that still carry it: the gem
// turns with the steering, its laser fades by a fixed step per frame, a touch
// of the player ("Player") only scores, speeds up and bursts the debris.

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/LineRenderer.h"
#include "engine/Math.h"
#include "engine/Rigidbody.h"

namespace nt::game {

class GemController : public Component {
 public:
  std::string_view typeName() const override { return "GemController"; }

  Rigidbody* rb = nullptr;     // found at start
  Vec3 vec{0, 0, 0};           // velocity; z follows the run speed
  LineRenderer* lr = nullptr;  // found at start: the laser
  Color gemLaserColor{255, 248, 0, 1};  // 255 and 248 count as full
  Vec3 axisZ{0, 0, 1};                  // the tunnel axis, through the origin
  float gemLaserDeleteWeight = 0.02f;   // laser alpha lost per frame
  Vec3 laserFor{0, 0, 0};               // second laser point

  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerContact(Collider& other) override;
};

}  // namespace nt::game
