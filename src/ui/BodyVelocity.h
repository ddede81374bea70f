#pragma once
// The motion of one rigid body, saved when a Pausable freezes it.

#include "engine/Math.h"
#include "engine/Rigidbody.h"

namespace nt::game {

struct BodyVelocity {
  BodyVelocity() = default;
  explicit BodyVelocity(const Rigidbody& body) : velocity(body.velocity()), angularVeloccity(body.angularVelocity()) {}

  Vec3 velocity{0, 0, 0};          // world units per second
  Vec3 angularVeloccity{0, 0, 0};  // as the body keeps it
};

}  // namespace nt::game
