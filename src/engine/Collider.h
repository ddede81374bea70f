#pragma once
// Sphere and box colliders, scaled with their transform. A trigger reports
// OnTriggerContact; two solid colliders report OnCollision. Contacts need a
// rigid body on at least one side, happen once per start of an overlap, and
// are swept over the frame, so fast objects never pass through each other.

#include "engine/Component.h"
#include "engine/Math.h"

namespace nt {

class Rigidbody;

enum class ColliderShape { Sphere, Box };

// A collider's shape in world space at one moment.
struct WorldShape {
  ColliderShape kind = ColliderShape::Sphere;
  Vec3 center{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 halfExtents{0, 0, 0};  // box
  float radius = 0;           // sphere
  // Axis-aligned bounds.
  Vec3 Min() const;
  Vec3 Max() const;
};

class Collider : public Component {
 public:
  bool isTrigger = false;

  virtual ColliderShape shape() const = 0;
  WorldShape worldShape() const;
  // The body on this object or the nearest ancestor, or null.
  Rigidbody* attachedRigidbody() const;

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  friend class PhysicsWorld;
  uint32_t id_ = 0;
  // Sweep bookkeeping of the physics world.
  WorldShape start_;
  WorldShape last_;
  Rigidbody* body_ = nullptr;  // attachedRigidbody(), found once per step
  Vec3 sweepMin_{0, 0, 0};     // bounds of the whole sweep of this step
  Vec3 sweepMax_{0, 0, 0};
  uint64_t lastStep_ = 0;
  uint64_t seenStamp_ = 0;
};

class SphereCollider final : public Collider {
 public:
  static constexpr std::string_view kTypeName = "SphereCollider";
  std::string_view typeName() const override { return kTypeName; }
  ColliderShape shape() const override { return ColliderShape::Sphere; }
  Vec3 center{0, 0, 0};
  float radius = 0.5f;
};

class BoxCollider final : public Collider {
 public:
  static constexpr std::string_view kTypeName = "BoxCollider";
  std::string_view typeName() const override { return kTypeName; }
  ColliderShape shape() const override { return ColliderShape::Box; }
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
};

// What a collision reports to each side.
struct Collision {
  Collider* collider = nullptr;      // the other side
  Collider* thisCollider = nullptr;  // this side
  Vec3 point{0, 0, 0};               // approximate contact point, world
  Vec3 relativeVelocity{0, 0, 0};
};

}  // namespace nt
