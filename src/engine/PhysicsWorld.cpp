/*
 * Finds which colliders meet during a step and tells their game objects about it once, when the
 * contact begins. Step records where each active collider starts, integrates the bodies, then
 * sweeps each pair whose bounds meet through SweptOverlap, which picks a test by shape kinds.
 * Touching pairs are gathered first and reported afterwards, so handlers run when detection is
 * over. The sorted key lists previous_ and current_ carry the memory from one step to the next: a
 * pair is reported only if its key was absent last time.
 */
#include "engine/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Rigidbody.h"

namespace nt {

namespace {

// Closest approach of two points moving linearly, t in [0, 1].
float ClosestApproachT(const Vec3& d0, const Vec3& d1) {
  // The squared distance |d0 + v*t|^2 is smallest at t = -(d0.v)/(v.v). For d0 = (-2,1,0) and d1 =
  // (2,1,0), v is (4,0,0) and t = 8/16 = 0.5.
  Vec3 v = d1 - d0;
  float vv = glm::dot(v, v);
  // Without relative motion every t is equally close, and the division below would be by almost
  // zero.
  if (vv <= 1e-20f) return 0.0f;
  return Clamp01(-glm::dot(d0, v) / vv);
}

WorldShape LerpShape(const WorldShape& a, const WorldShape& b, float t) {
  // Kind, radius and extents come from the end shape; only centre and rotation are interpolated,
  // so a size change within the step is not swept.
  WorldShape s = b;
  s.center = a.center + (b.center - a.center) * t;
  s.rotation = glm::slerp(a.rotation, b.rotation, t);
  return s;
}

// Separating-axis test over 15 axes: three face normals of each box and nine edge cross products.
// One axis with a gap proves the boxes apart; boxes that exactly touch count as overlapping.
bool ObbOverlap(const WorldShape& a, const WorldShape& b) {
  glm::mat3 A = glm::mat3_cast(a.rotation);
  glm::mat3 B = glm::mat3_cast(b.rotation);
  Vec3 d = b.center - a.center;
  float R[3][3], AbsR[3][3];
  const float eps = 1e-6f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = glm::dot(A[i], B[j]);
      // Nearly parallel edges give a cross product close to zero, where rounding could fake a gap;
      // the small addition widens the radii to prevent that.
      AbsR[i][j] = std::fabs(R[i][j]) + eps;
    }
  Vec3 t(glm::dot(d, A[0]), glm::dot(d, A[1]), glm::dot(d, A[2]));
  const Vec3& ea = a.halfExtents;
  const Vec3& eb = b.halfExtents;
  for (int i = 0; i < 3; ++i) {
    float ra = ea[i];
    float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
    float rb = eb[j];
    float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    if (std::fabs(tj) > ra + rb) return false;
  }
  // The axis here is A[i] x B[j], written out in a's frame, so no cross product has to be built or
  // normalised.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
      float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
      float tt = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
      if (tt > ra + rb) return false;
    }
  }
  return true;
}

// Sphere against box, sweeping the sphere's centre relative to the box in the
// box's final frame. Distance to a box along a line is convex in t, so a
// golden-section search finds the closest approach.
bool SweptSphereBox(const WorldShape& s0, const WorldShape& s1, const WorldShape& b0, const WorldShape& b1,
                    Vec3* point) {
  // Both offsets are turned by the final rotation, so the box's spin during the step is not swept.
  Quat inv = glm::inverse(b1.rotation);
  Vec3 q0 = inv * (s0.center - b0.center);
  Vec3 q1 = inv * (s1.center - b1.center);
  const Vec3 h = b1.halfExtents;
  auto dist = [&](float t) {
    Vec3 q = q0 + (q1 - q0) * t;
    // Clamping yields the box point nearest to q; a centre inside the box is its own nearest
    // point, giving distance 0.
    Vec3 c = glm::clamp(q, -h, h);
    return glm::length(q - c);
  };
  const float r = s1.radius;
  float lo = 0, hi = 1;
  // With this ratio one of the two probes lands where the next round needs it, so each round costs
  // one new distance. The bracket shrinks to 0.618 of its width each time and passes 1e-6 after 29
  // rounds.
  const float g = 0.6180339887f;
  float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  float f1 = dist(x1), f2 = dist(x2);
  for (int i = 0; i < 48 && hi - lo > 1e-6f; ++i) {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - g * (hi - lo);
      f1 = dist(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + g * (hi - lo);
      f2 = dist(x2);
    }
  }
  float best = 0.5f * (lo + hi);
  float fb = dist(best);
  // The search only closes in on the ends without sampling them, so a closest approach exactly at
  // the start or end is compared separately.
  float f0 = dist(0), fe = dist(1);
  if (f0 < fb) { best = 0; fb = f0; }
  if (fe < fb) { best = 1; fb = fe; }
  if (fb > r) return false;
  if (point) {
    Vec3 q = q0 + (q1 - q0) * best;
    Vec3 c = glm::clamp(q, -h, h);
    WorldShape b = LerpShape(b0, b1, best);
    *point = b.center + b1.rotation * c;
  }
  return true;
}

}  // namespace

float DistancePointBox(const Vec3& p, const WorldShape& box) {
  Vec3 q = glm::inverse(box.rotation) * (p - box.center);
  Vec3 c = glm::clamp(q, -box.halfExtents, box.halfExtents);
  return glm::length(q - c);
}

// Using each pose as both start and end removes all motion, which turns the sweep into a static
// test.
bool Overlap(const WorldShape& a, const WorldShape& b) { return SweptOverlap(a, a, b, b); }

bool SweptOverlap(const WorldShape& a0, const WorldShape& a1, const WorldShape& b0, const WorldShape& b1,
                  Vec3* point) {
  using K = ColliderShape;
  if (a1.kind == K::Sphere && b1.kind == K::Sphere) {
    Vec3 d0 = b0.center - a0.center;
    Vec3 d1 = b1.center - a1.center;
    float t = ClosestApproachT(d0, d1);
    Vec3 d = d0 + (d1 - d0) * t;
    float r = a1.radius + b1.radius;
    if (glm::dot(d, d) > r * r) return false;
    if (point) {
      // The contact point lies on a's surface towards b; coincident centres have no direction, so
      // a's centre is used.
      Vec3 ca = a0.center + (a1.center - a0.center) * t;
      float len = glm::length(d);
      *point = len > 0 ? ca + d * (a1.radius / len) : ca;
    }
    return true;
  }
  if (a1.kind == K::Sphere && b1.kind == K::Box) return SweptSphereBox(a0, a1, b0, b1, point);
  if (a1.kind == K::Box && b1.kind == K::Sphere) return SweptSphereBox(b0, b1, a0, a1, point);
  // Box against box: sub-steps fine enough that neither box can skip over
  // the other between two samples.
  Vec3 rel = (b1.center - a1.center) - (b0.center - a0.center);
  float minHalf = std::min({a1.halfExtents.x, a1.halfExtents.y, a1.halfExtents.z, b1.halfExtents.x,
                            b1.halfExtents.y, b1.halfExtents.z});
  // A flat box would otherwise make the step length zero and the division below invalid.
  minHalf = std::max(minHalf, 1e-4f);
  // A relative move of 3 with a smallest half extent of 0.5 gives 6 steps, sampled at 7 values of
  // t including both ends.
  int steps = static_cast<int>(std::ceil(glm::length(rel) / minHalf));
  steps = std::clamp(steps, 1, 256);
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    WorldShape a = LerpShape(a0, a1, t);
    WorldShape b = LerpShape(b0, b1, t);
    if (ObbOverlap(a, b)) {
      if (point) *point = 0.5f * (a.center + b.center);
      return true;
    }
  }
  return false;
}

PhysicsWorld::PhysicsWorld() {
  colliders_.reserve(256);
  bodies_.reserve(256);
  active_.reserve(256);
  touching_.reserve(kPairCapacity);
  previous_.reserve(kPairCapacity);
  current_.reserve(kPairCapacity);
}

void PhysicsWorld::Add(Collider* c) {
  c->id_ = nextId_++;
  c->lastStep_ = 0;
  colliders_.push_back(c);
}

void PhysicsWorld::Remove(Collider* c) { std::erase(colliders_, c); }
void PhysicsWorld::Add(Rigidbody* b) { bodies_.push_back(b); }
void PhysicsWorld::Remove(Rigidbody* b) { std::erase(bodies_, b); }

uint64_t PhysicsWorld::Key(const Collider* a, const Collider* b) {
  uint64_t x = a->id_, y = b->id_;
  // Ordering the ids makes the key independent of argument order: ids 7 and 3 give (3 << 32) | 7
  // either way.
  if (x > y) std::swap(x, y);
  return (x << 32) | y;
}

// A body on another object adds its stamp in the upper half, so teleporting either the collider or
// its body changes the sum and breaks the sweep.
static uint64_t TeleportStamp(const Collider& c, const Rigidbody* rb) {
  uint64_t s = c.transform().teleportStamp();
  if (rb && &rb->gameObject() != &c.gameObject()) s += uint64_t(rb->transform().teleportStamp()) << 32;
  return s;
}

void PhysicsWorld::Step(float dt) {
  ++step_;
  // Where each active collider starts its sweep.
  active_.clear();
  for (Collider* c : colliders_) {
    if (!c->isActiveAndEnabled()) continue;
    c->body_ = c->attachedRigidbody();
    uint64_t stamp = TeleportStamp(*c, c->body_);
    // lastStep_ 0: never stepped (new, or the world's first step), so there
    // is no earlier shape to sweep from.
    bool continuous = c->lastStep_ != 0 && c->lastStep_ + 1 == step_ && c->seenStamp_ == stamp;
    // A collider that skipped a step also starts afresh: last stepped in 5 and back in 7, it fails
    // the check because 5 + 1 is not 7.
    c->start_ = continuous ? c->last_ : c->worldShape();
    active_.push_back(c);
  }

  // Bodies move only after all start shapes are taken, since worldShape() is read again below for
  // the end of the sweep.
  for (Rigidbody* b : bodies_) {
    if (b->isActiveAndEnabled()) b->Integrate(dt);
  }

  for (Collider* c : active_) {
    c->last_ = c->worldShape();
    c->lastStep_ = step_;
    // Read again after integration, so a stamp change made by Integrate itself is not mistaken for
    // a teleport next step.
    c->seenStamp_ = TeleportStamp(*c, c->body_);
    c->sweepMin_ = glm::min(c->start_.Min(), c->last_.Min());
    c->sweepMax_ = glm::max(c->start_.Max(), c->last_.Max());
  }

  // Pairs touching during this step.
  touching_.clear();
  current_.clear();
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    Collider* a = active_[i];
    Rigidbody* ra = a->body_;
    const Vec3& aMin = a->sweepMin_;
    const Vec3& aMax = a->sweepMax_;
    for (size_t j = i + 1; j < n; ++j) {
      Collider* b = active_[j];
      Rigidbody* rbb = b->body_;
      // A pair needs at least one body, and colliders sharing a body never contact each other.
      if (!ra && !rbb) continue;
      if (ra && ra == rbb) continue;
      const Vec3& bMin = b->sweepMin_;
      const Vec3& bMax = b->sweepMax_;
      if (aMax.x < bMin.x || bMax.x < aMin.x || aMax.y < bMin.y || bMax.y < aMin.y || aMax.z < bMin.z ||
          bMax.z < aMin.z)
        continue;
      Vec3 point;
      if (!SweptOverlap(a->start_, a->last_, b->start_, b->last_, &point)) continue;
      // Pairs past the capacity are dropped, which keeps both lists within their reserved storage.
      if (current_.size() >= kPairCapacity) continue;
      uint64_t key = Key(a, b);
      current_.push_back(key);
      touching_.push_back({key, a, b, point});
    }
  }
  // The binary searches need sorted keys, both below and next step, when this list has become
  // previous_.
  std::sort(current_.begin(), current_.end());

  // Report the pairs that were not touching in the last step.
  contactsLastStep_ = 0;
  for (const Candidate& c : touching_) {
    if (std::binary_search(previous_.begin(), previous_.end(), c.key)) continue;
    // A handler earlier in this step may have switched a side off; its
    // overlap then ends here, and a later reactivation reports afresh.
    if (!c.a->isActiveAndEnabled() || !c.b->isActiveAndEnabled()) {
      auto it = std::lower_bound(current_.begin(), current_.end(), c.key);
      if (it != current_.end() && *it == c.key) current_.erase(it);
      continue;
    }
    ++contactsLastStep_;
    Report(c);
  }
  // Pairs that parted are missing from the new previous_, so touching again counts as a new
  // contact. Swapping keeps both buffers for reuse.
  previous_.swap(current_);
}

static void SendTrigger(GameObject& to, Collider& other) {
  const auto& comps = to.components();
  // The size is read again on each pass, so a component appended by a handler is visited too.
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->isActiveAndEnabled()) c->OnTriggerContact(other);
  }
}

static void SendCollision(GameObject& to, const Collision& col) {
  const auto& comps = to.components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->isActiveAndEnabled()) c->OnCollision(col);
  }
}

// One trigger side makes the whole pair a trigger contact, which also reaches a body's object when
// that differs from the collider's; collisions go to the colliders' objects only.
void PhysicsWorld::Report(const Candidate& c) {
  Collider& a = *c.a;
  Collider& b = *c.b;
  Rigidbody* ra = a.body_;
  Rigidbody* rb = b.body_;
  if (a.isTrigger || b.isTrigger) {
    SendTrigger(a.gameObject(), b);
    if (ra && &ra->gameObject() != &a.gameObject()) SendTrigger(ra->gameObject(), b);
    SendTrigger(b.gameObject(), a);
    if (rb && &rb->gameObject() != &b.gameObject()) SendTrigger(rb->gameObject(), a);
    return;
  }
  // Both velocities are read before any handler runs, so the two sides get exactly opposite
  // values: 3 and 1 along x give 2 and -2.
  Vec3 va = ra ? ra->velocity() : Vec3(0);
  Vec3 vb = rb ? rb->velocity() : Vec3(0);
  SendCollision(a.gameObject(), Collision{&b, &a, c.point, va - vb});
  SendCollision(b.gameObject(), Collision{&a, &b, c.point, vb - va});
}

}  // namespace nt
