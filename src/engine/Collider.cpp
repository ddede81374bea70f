/*
 * Turns a collider's local shape and its transform into a world-space sphere or rotated box, and
 * encloses that shape in axis-aligned bounds.
 */
#include "engine/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "engine/Scene.h"

namespace nt {

Vec3 WorldShape::Min() const {
  if (kind == ColliderShape::Sphere) return center - Vec3(radius);
  glm::mat3 m = glm::mat3_cast(rotation);
  Vec3 e(0);
  // Each matrix column is a box axis in world space, so the absolute columns weighted by the half
  // extents add up to the reach along each world axis. Half extents of 0.5 turned 45 degrees about
  // z reach 0.354 + 0.354 = 0.707 in x and y.
  for (int i = 0; i < 3; ++i) e += glm::abs(m[i]) * halfExtents[i];
  return center - e;
}

Vec3 WorldShape::Max() const {
  if (kind == ColliderShape::Sphere) return center + Vec3(radius);
  glm::mat3 m = glm::mat3_cast(rotation);
  Vec3 e(0);
  for (int i = 0; i < 3; ++i) e += glm::abs(m[i]) * halfExtents[i];
  return center + e;
}

WorldShape Collider::worldShape() const {
  WorldShape s;
  const Transform& t = transform();
  Vec3 scale = glm::abs(t.lossyScale());
  s.kind = shape();
  s.rotation = t.rotation();
  if (s.kind == ColliderShape::Sphere) {
    const auto& sc = static_cast<const SphereCollider&>(*this);
    s.center = t.TransformPoint(sc.center);
    // The largest axis scale wins, so the shape stays a sphere: radius 0.5 under scale (1, 2, 3)
    // becomes 1.5.
    s.radius = sc.radius * std::max({scale.x, scale.y, scale.z});
  } else {
    const auto& bc = static_cast<const BoxCollider&>(*this);
    s.center = t.TransformPoint(bc.center);
    s.halfExtents = 0.5f * glm::abs(bc.size) * scale;
  }
  return s;
}

Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (auto* rb = t->gameObject().GetComponent<Rigidbody>()) return rb;
  }
  return nullptr;
}

void Collider::OnAttach() { scene().physics().Add(this); }
void Collider::OnDetach() { scene().physics().Remove(this); }

}  // namespace nt
