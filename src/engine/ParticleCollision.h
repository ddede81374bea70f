#pragma once
// What a particle system's collision module reports through
// Component::OnParticleCollision. Once per struck object and simulation step,
// both sides are told: the components of the particle system's own object
// (other = the struck object) and those of the struck object (other = the
// particle system's object). The events are that step's hits for this pair,
// in the order the particles were simulated; the pointer is valid only for the
// duration of the call (copy what you keep).

#include "engine/Math.h"

namespace nt {

class GameObject;
class ParticleSystem;

struct ParticleCollisionEvent {
  Vec3 intersection{0, 0, 0};  // point on the struck collider's surface, world
  Vec3 normal{0, 0, 0};        // surface normal there, unit, pointing out of the collider
  Vec3 velocity{0, 0, 0};      // particle velocity at impact (before the bounce), world units/s
};

struct ParticleCollision {
  ParticleSystem* system = nullptr;
  GameObject* other = nullptr;
  const ParticleCollisionEvent* events = nullptr;
  int count = 0;

  const ParticleCollisionEvent* begin() const { return events; }
  const ParticleCollisionEvent* end() const { return events + count; }
};

}  // namespace nt
