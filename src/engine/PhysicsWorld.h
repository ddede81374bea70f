#pragma once
// Physics of one scene: integrates rigid bodies and reports contacts.
// Contacts are swept: every collider's motion over the frame (from where it
// was at the end of the last step to where it is now) is tested, so two
// objects that cross within one frame touch. A collider that was teleported
// (its transform set explicitly) or just became active starts its sweep where
// it now is.

#include <cstdint>
#include <vector>

#include "engine/Collider.h"

namespace nt {

class Rigidbody;

// Exact or conservative swept tests between two shapes moving linearly from
// a0 to a1 and from b0 to b1 over the step.
bool SweptOverlap(const WorldShape& a0, const WorldShape& a1, const WorldShape& b0, const WorldShape& b1,
                  Vec3* point = nullptr);
// Static overlap at one moment.
bool Overlap(const WorldShape& a, const WorldShape& b);
// Distance from a point to a box (0 inside).
float DistancePointBox(const Vec3& p, const WorldShape& box);

class PhysicsWorld {
 public:
  static constexpr size_t kPairCapacity = 4096;

  PhysicsWorld();
  void Add(Collider* c);
  void Remove(Collider* c);
  void Add(Rigidbody* b);
  void Remove(Rigidbody* b);

  void Step(float dt);

  const std::vector<Collider*>& colliders() const { return colliders_; }
  // Pairs reported in the last step (for tests and the benchmark).
  int contactsLastStep() const { return contactsLastStep_; }

 private:
  struct Candidate {
    uint64_t key;
    Collider* a;
    Collider* b;
    Vec3 point;
  };
  static uint64_t Key(const Collider* a, const Collider* b);
  void Report(const Candidate& c);

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> active_;
  std::vector<Candidate> touching_;
  std::vector<uint64_t> previous_;  // sorted keys of pairs touching last step
  std::vector<uint64_t> current_;
  uint64_t step_ = 0;
  uint32_t nextId_ = 1;
  int contactsLastStep_ = 0;
};

}  // namespace nt
