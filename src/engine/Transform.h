#pragma once
// Position, rotation and scale of a scene object, local to its parent, plus the
// hierarchy. World values are derived from the parent chain on demand.

#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace nt {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Local pose, relative to the parent.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

  // Turns the object about a world point and axis: both its position and its
  // orientation move.
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  // Points +z at the target, +y as close to worldUp as possible.
  void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
  // Euler rotation (z, x, y order) about the object's own axes or the world's.
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void Translate(const Vec3& delta, Space space = Space::Self);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // worldPositionStays keeps the world pose; otherwise the local values stay
  // and the world pose follows the new parent.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
  // Direct child by object name, or null.
  Transform* Find(std::string_view name) const;
  bool IsChildOf(const Transform& ancestor) const;

  // Bumped by every explicit placement of this object (the Set* calls and
  // SetParent), not by continuous motion (physics integration, RotateAround,
  // Translate). Physics treats a bump as a teleport: no sweep across it.
  uint32_t teleportStamp() const { return teleportStamp_; }

  // Continuous motion (physics integration, turns) that is not a teleport.
  void SetWorldPoseFromPhysics(const Vec3& position, const Quat& rotation);

 private:
  friend class Scene;
  void DetachFromParent();
  void Moved() { ++teleportStamp_; }

  GameObject* owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint32_t teleportStamp_ = 0;
};

}  // namespace nt
