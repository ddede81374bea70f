#pragma once
// A body moved by its velocity (world units per second) and angular velocity
// (degrees per second about a world axis) in the physics step. A sleeping or
// kinematic body is not integrated; setting a velocity wakes it.

#include "engine/Component.h"
#include "engine/Math.h"

namespace nt {

class Rigidbody : public Component {
 public:
  static constexpr std::string_view kTypeName = "Rigidbody";
  std::string_view typeName() const override { return kTypeName; }

  bool isKinematic = false;

  const Vec3& velocity() const { return velocity_; }
  void SetVelocity(const Vec3& v) {
    velocity_ = v;
    sleeping_ = false;
  }
  const Vec3& angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const Vec3& w) {
    angularVelocity_ = w;
    sleeping_ = false;
  }

  void Sleep() { sleeping_ = true; }
  void WakeUp() { sleeping_ = false; }
  bool IsSleeping() const { return sleeping_; }

  // World pose of the body. Setting it is a teleport: contacts are not swept
  // across the jump.
  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);

  // One physics step.
  void Integrate(float dt);

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  Vec3 velocity_{0, 0, 0};
  Vec3 angularVelocity_{0, 0, 0};
  bool sleeping_ = false;
};

}  // namespace nt
