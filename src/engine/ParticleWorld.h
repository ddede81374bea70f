#pragma once
// The scene's particle simulation. Every ParticleSystem registers here when
// it joins a live scene object and leaves when it finally goes; each frame,
// after the routines, every registered system that is active and enabled
// steps by the scaled frame time times its simulation speed, in registration
// order. Collision reports go out right after the system that caused them has
// stepped, so a handler may emit into any system (its own included).
//
// Everything the step needs is made when the world is made or when a system
// or collider joins; a frame allocates nothing.

#include <array>
#include <vector>

#include "engine/Collider.h"
#include "engine/ParticleCollision.h"
#include "engine/SceneSystem.h"

namespace nt {

class GameObject;
class ParticleSystem;
class WindZone;

class ParticleWorld final : public SceneSystem {
 public:
  // Per system step: hits beyond these still bounce but are not reported.
  static constexpr int kMaxEventsPerStep = 512;
  static constexpr int kMaxStruckPerStep = 32;

  explicit ParticleWorld(Scene& scene);

  void Add(ParticleSystem* system);
  void Remove(ParticleSystem* system);
  void Add(WindZone* zone);
  void Remove(WindZone* zone);

  // Registered systems in registration order, inactive ones included (the
  // renderer draws those that are active and enabled).
  const std::vector<ParticleSystem*>& systems() const { return systems_; }

  void AfterRoutines(float deltaTime) override;

 private:
  friend class ParticleSystem;

  struct ShapeEntry {
    Collider* collider;
    WorldShape shape;
    Vec3 min, max;  // bounds
  };
  struct Hit {
    float t;           // fraction of the segment at the hit
    Vec3 center;       // particle centre at the hit, world
    Vec3 intersection; // on the collider's surface, world
    Vec3 normal;       // out of the collider
    Collider* collider;
  };
  struct HitRecord {
    int struck;  // index into struck_
    ParticleCollisionEvent event;
  };

  // Summed wind of the active zones, world units per second squared.
  Vec3 wind() const { return wind_; }
  // First solid collider a ball of `radius` meets moving from `from` to `to`
  // (world), or false.
  bool Sweep(const Vec3& from, const Vec3& to, float radius, Hit& hit);
  // A hit of the system being stepped, reported after its step.
  void Report(GameObject& struck, const ParticleCollisionEvent& event);
  void Deliver(ParticleSystem& system);
  void GatherColliders();

  std::vector<ParticleSystem*> systems_;
  std::vector<WindZone*> windZones_;
  std::vector<ShapeEntry> shapes_;
  bool shapesGathered_ = false;
  Vec3 wind_{0, 0, 0};
  bool stepping_ = false;
  bool removedWhileStepping_ = false;

  std::array<HitRecord, kMaxEventsPerStep> records_;
  int recordCount_ = 0;
  std::array<GameObject*, kMaxStruckPerStep> struck_{};
  std::array<int, kMaxStruckPerStep> struckCount_{};
  int struckN_ = 0;
  std::array<ParticleCollisionEvent, kMaxEventsPerStep> grouped_;
};

}  // namespace nt
