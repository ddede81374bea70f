/*
 * Keeps the body registered with the scene's physics world while attached, and moves it by its
 * velocities; the pose itself is stored in the transform.
 */
#include "engine/Rigidbody.h"

#include <cmath>

#include "engine/PhysicsWorld.h"
#include "engine/Scene.h"

namespace nt {

void Rigidbody::OnAttach() { scene().physics().Add(this); }
void Rigidbody::OnDetach() { scene().physics().Remove(this); }

Vec3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::SetPosition(const Vec3& p) { transform().SetPosition(p); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::SetRotation(const Quat& q) { transform().SetRotation(q); }

void Rigidbody::Integrate(float dt) {
  if (isKinematic || sleeping_ || dt == 0.0f) return;
  Transform& t = transform();
  Vec3 p = t.position() + velocity_ * dt;
  Quat r = t.rotation();
  float w = glm::length(angularVelocity_);
  // The check avoids dividing by zero. At 90 degrees per second, a step of 0.02 turns 1.8 degrees.
  if (w > 0.0f) r = AngleAxis(w * dt, angularVelocity_ / w) * r;
  t.SetWorldPoseFromPhysics(p, r);
}

}  // namespace nt
