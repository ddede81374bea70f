#pragma once
// The first obstacle behaviour, kept for templates that still carry it: the
// obstacle turns with the steering and its laser fades by a fixed step per
// frame. A touch of the player ("Player") costs score, speed and life and
// removes the obstacle; the run ends only through the life running out.
// Every gem contact removes it.

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/LineRenderer.h"
#include "engine/Math.h"
#include "engine/Rigidbody.h"

namespace nt::game {

class ObstacleController : public Component {
 public:
  std::string_view typeName() const override { return "ObstacleController"; }

  Rigidbody* rb = nullptr;     // found at start
  Vec3 vec{0, 0, 0};           // velocity; z follows the run speed
  LineRenderer* lr = nullptr;  // found at start: the laser
  Color obsLaserColor{241, 0, 255, 1};  // components above 1 count as full
  Vec3 axisZ{0, 0, 1};                  // the tunnel axis, through the origin
  float obsLaserDeleteWeight = 0.02f;   // laser alpha lost per frame
  Vec3 laserFor{0, 0, 0};               // second laser point

  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerContact(Collider& other) override;

 private:
  void Retire();
};

}  // namespace nt::game
