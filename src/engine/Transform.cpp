/*
 * Stores each pose relative to its parent and works out world values by recursing up the parent
 * chain on every call, with nothing cached. World setters go the other way, converting into the
 * parent's frame before they store. The Set* calls, both Rotate overloads and SetParent bump the
 * teleport stamp through Moved(), while RotateAround and Translate store through
 * SetWorldPoseFromPhysics, which does not.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"

namespace nt {

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Moved();
}

void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  Moved();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Moved();
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  return parent_->rotation() * localRotation_;
}

// Multiplies axis by axis and ignores rotation: with a parent scale of (2, 1, 1) and a child
// turned 90 degrees about z, x reads 2 although the child's x axis is really stretched by 1.
Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  return parent_->lossyScale() * localScale_;
}

void Transform::SetPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Moved();
}

void Transform::SetRotation(const Quat& q) {
  // World rotation is parent * local, so the parent's inverse has to go on the left.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
  Moved();
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& local) const {
  // Scale, rotate, translate, the same order as localToWorldMatrix: scale 2, a 90 degree turn
  // about z and position (5, 0, 0) take (1, 0, 0) to (2, 0, 0), (0, 2, 0), then (5, 2, 0).
  Vec3 p = localRotation_ * (localScale_ * local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 q = glm::inverse(localRotation_) * (p - localPosition_);
  // An axis scaled to 0 has no inverse; 0 replaces the infinity or NaN a division would give.
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(q.x, localScale_.x), safeDiv(q.y, localScale_.y), safeDiv(q.z, localScale_.z)};
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  // A turn is continuous motion, not a jump: contacts are still swept across it.
  Quat q = AngleAxis(degrees, axis);
  SetWorldPoseFromPhysics(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 dir = target - position();
  if (glm::length(dir) <= 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
  Quat q = EulerToQuat(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
  Quat q = AngleAxis(degrees, axis);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Translate(const Vec3& delta, Space space) {
  Vec3 d = space == Space::Self ? rotation() * delta : delta;
  SetWorldPoseFromPhysics(position() + d, rotation());
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A transform may not become its own ancestor.
  for (Transform* p = parent; p; p = p->parent_) {
    // The walk starts at the new parent itself, so self-parenting is caught too; with asserts
    // compiled out, the return still refuses before anything has changed.
    assert(p != this && "SetParent would create a cycle");
    if (p == this) return;
  }
  // Read while the old parent is still linked; after the detach these would return the local
  // values.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * wr) : wr;
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
  }
  Moved();
  owner_->HierarchyChanged();
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->gameObject().name() == name) return c;
  }
  return nullptr;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* p = this; p; p = p->parent_) {
    if (p == &ancestor) return true;
  }
  return false;
}

void Transform::SetWorldPoseFromPhysics(const Vec3& p, const Quat& q) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
}

}  // namespace nt
