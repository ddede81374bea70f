#include "engine/ParticleWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/PhysicsWorld.h"
#include "engine/Scene.h"
#include "engine/WindZone.h"

namespace nt {

namespace {

// Earliest entry of a moving ball's centre (a + t d, t in [0, 1]) into a
// sphere of radius r around c. A start inside is no entry.
bool SegmentSphere(const Vec3& a, const Vec3& d, const Vec3& c, float r, float& t) {
  const Vec3 m = a - c;
  const float cc = glm::dot(m, m) - r * r;
  if (cc <= 0) return false;
  const float b = glm::dot(m, d);
  if (b >= 0) return false;  // moving away
  const float dd = glm::dot(d, d);
  const float disc = b * b - dd * cc;
  if (disc < 0) return false;
  t = (-b - std::sqrt(disc)) / dd;
  return t >= 0 && t <= 1;
}

// Earliest entry of a + t d into the axis-aligned box |p_i| <= h_i (box
// frame). axis/sign name the face entered. A start inside is no entry.
bool SegmentBox(const Vec3& a, const Vec3& d, const Vec3& h, float& t, int& axis, float& sign) {
  if (std::fabs(a.x) < h.x && std::fabs(a.y) < h.y && std::fabs(a.z) < h.z) return false;
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  axis = -1;
  sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(a[i]) > h[i]) return false;  // parallel and outside this slab
      continue;
    }
    float t0 = (-h[i] - a[i]) / d[i];
    float t1 = (h[i] - a[i]) / d[i];
    float s = -1;  // entering through the -h face
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      sign = s;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  if (axis < 0 || enter < 0 || enter > 1) return false;
  t = enter;
  return true;
}

}  // namespace

ParticleWorld::ParticleWorld(Scene& scene) : SceneSystem(scene) {
  systems_.reserve(64);
  windZones_.reserve(8);
  shapes_.reserve(256);
}

void ParticleWorld::Add(ParticleSystem* system) { systems_.push_back(system); }

void ParticleWorld::Remove(ParticleSystem* system) {
  if (stepping_) {
    // The step walks the list by index; compact when it is done.
    std::replace(systems_.begin(), systems_.end(), system, static_cast<ParticleSystem*>(nullptr));
    removedWhileStepping_ = true;
    return;
  }
  std::erase(systems_, system);
}

void ParticleWorld::Add(WindZone* zone) { windZones_.push_back(zone); }
void ParticleWorld::Remove(WindZone* zone) { std::erase(windZones_, zone); }

void ParticleWorld::AfterRoutines(float deltaTime) {
  wind_ = Vec3(0);
  for (WindZone* z : windZones_) {
    if (z->isActiveAndEnabled()) wind_ += z->force();
  }
  shapesGathered_ = false;

  stepping_ = true;
  // Index loop: a collision handler may add systems; they step this frame.
  for (size_t i = 0; i < systems_.size(); ++i) {
    ParticleSystem* ps = systems_[i];
    if (!ps || !ps->isActiveAndEnabled()) continue;
    recordCount_ = 0;
    struckN_ = 0;
    ps->Simulate(deltaTime * ps->main.simulationSpeed, *this);
    if (recordCount_ > 0) Deliver(*ps);
  }
  stepping_ = false;
  if (removedWhileStepping_) {
    removedWhileStepping_ = false;
    std::erase(systems_, static_cast<ParticleSystem*>(nullptr));
  }
}

void ParticleWorld::GatherColliders() {
  shapesGathered_ = true;
  shapes_.clear();
  // Grows only when the scene holds more colliders than ever before.
  const auto& colliders = scene().physics().colliders();
  if (shapes_.capacity() < colliders.size()) shapes_.reserve(colliders.size());
  for (Collider* c : colliders) {
    if (c->isTrigger || !c->isActiveAndEnabled()) continue;
    WorldShape s = c->worldShape();
    shapes_.push_back({c, s, s.Min(), s.Max()});
  }
}

bool ParticleWorld::Sweep(const Vec3& from, const Vec3& to, float radius, Hit& hit) {
  if (!shapesGathered_) GatherColliders();
  if (shapes_.empty()) return false;
  radius = std::max(radius, 0.0f);
  const Vec3 d = to - from;
  const Vec3 segMin = glm::min(from, to) - Vec3(radius);
  const Vec3 segMax = glm::max(from, to) + Vec3(radius);
  bool found = false;
  float best = 2;
  for (const ShapeEntry& e : shapes_) {
    if (segMax.x < e.min.x || e.max.x < segMin.x || segMax.y < e.min.y || e.max.y < segMin.y ||
        segMax.z < e.min.z || e.max.z < segMin.z)
      continue;
    // A handler of an earlier system may have switched this collider off.
    if (!e.collider->isActiveAndEnabled()) continue;
    const WorldShape& s = e.shape;
    float t = 0;
    if (s.kind == ColliderShape::Sphere) {
      if (!SegmentSphere(from, d, s.center, s.radius + radius, t) || t >= best) continue;
      const Vec3 center = from + d * t;
      Vec3 n = center - s.center;
      const float len = glm::length(n);
      n = len > 0 ? n / len : Vec3(0, 0, -1);
      hit = {t, center, s.center + n * s.radius, n, e.collider};
    } else {
      // In the box's frame the ball's centre meets a box grown by the radius
      // (its corners square rather than rounded: close enough for sparks).
      const Quat inv = glm::inverse(s.rotation);
      const Vec3 a = inv * (from - s.center);
      const Vec3 dl = inv * d;
      int axis = 0;
      float sign = 0;
      if (!SegmentBox(a, dl, s.halfExtents + Vec3(radius), t, axis, sign) || t >= best) continue;
      Vec3 nl(0);
      nl[axis] = sign;
      const Vec3 local = a + dl * t;
      const Vec3 surface = glm::clamp(local - nl * radius, -s.halfExtents, s.halfExtents);
      hit = {t, from + d * t, s.center + s.rotation * surface, s.rotation * nl, e.collider};
    }
    best = t;
    found = true;
  }
  return found;
}

void ParticleWorld::Report(GameObject& struck, const ParticleCollisionEvent& event) {
  if (recordCount_ >= kMaxEventsPerStep) return;
  int k = 0;
  while (k < struckN_ && struck_[static_cast<size_t>(k)] != &struck) ++k;
  if (k == struckN_) {
    if (struckN_ >= kMaxStruckPerStep) return;
    struck_[static_cast<size_t>(struckN_)] = &struck;
    struckCount_[static_cast<size_t>(struckN_)] = 0;
    ++struckN_;
  }
  ++struckCount_[static_cast<size_t>(k)];
  records_[static_cast<size_t>(recordCount_++)] = {k, event};
}

namespace {
void Send(GameObject& to, const ParticleCollision& collision) {
  // Index loop: a handler may add components to the object.
  const auto& comps = to.components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->isActiveAndEnabled()) c->OnParticleCollision(collision);
  }
}
}  // namespace

void ParticleWorld::Deliver(ParticleSystem& system) {
  // Group the step's events by struck object, each group in hit order.
  std::array<int, kMaxStruckPerStep> start{};
  int offset = 0;
  for (int k = 0; k < struckN_; ++k) {
    start[static_cast<size_t>(k)] = offset;
    offset += struckCount_[static_cast<size_t>(k)];
  }
  std::array<int, kMaxStruckPerStep> fill = start;
  for (int r = 0; r < recordCount_; ++r) {
    const HitRecord& rec = records_[static_cast<size_t>(r)];
    grouped_[static_cast<size_t>(fill[static_cast<size_t>(rec.struck)]++)] = rec.event;
  }
  recordCount_ = 0;

  GameObject& self = system.gameObject();
  for (int k = 0; k < struckN_; ++k) {
    GameObject* other = struck_[static_cast<size_t>(k)];
    const ParticleCollisionEvent* events = &grouped_[static_cast<size_t>(start[static_cast<size_t>(k)])];
    const int count = struckCount_[static_cast<size_t>(k)];
    // Handlers may deactivate or destroy either side between the reports;
    // isActiveAndEnabled in Send keeps a gone component from hearing more.
    Send(self, ParticleCollision{&system, other, events, count});
    // A collider on the system's own object hears it once, not twice.
    if (other != &self) Send(*other, ParticleCollision{&system, &self, events, count});
  }
  struckN_ = 0;
}

}  // namespace nt
