/*
 * Simulates particles in one packed buffer whose first state_.count entries are alive.
 * ParticleWorld holds the attached systems and supplies wind and collision sweeps to Simulate,
 * which moves and retires particles first and then emits new ones. Positions and velocities are
 * kept in the chosen simulation space and converted on reading or for collisions. Trails are rings
 * of past positions stored in parallel arrays under the same index, so whatever moves or creates a
 * particle must treat its ring likewise. EnsureBuffer has to run before the buffers are used,
 * since the settings can change at any time.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleWorld.h"
#include "engine/Random.h"
#include "engine/Scene.h"

namespace nt {

namespace {

// A bounced particle restarts this far outside the surface, so its next
// sweep does not begin on (or inside) the collider it just left.
constexpr float kSurfaceGap = 1e-4f;

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// --- registration ---

void ParticleSystem::OnAttach() {
  state_.world = &scene().GetSystem<ParticleWorld>();
  state_.world->Add(this);
  EnsureBuffer();
}

void ParticleSystem::OnDetach() {
  if (state_.world) state_.world->Remove(this);
  // A null world also marks the system as not live, which makes Emit do nothing.
  state_.world = nullptr;
}

void ParticleSystem::OnCreate() {
  if (main.playOnAwake) Play();
}

void ParticleSystem::EnsureBuffer() {
  // bufferFor holds the requested size, not the clamped one, so an out-of-range setting is
  // reported once and not on every step. Trail settings can change on their own and are checked
  // even when the size matches.
  if (state_.bufferMade && state_.bufferFor == main.maxParticles) {
    EnsureTrailBuffer();
    return;
  }
  state_.bufferMade = true;
  state_.bufferFor = main.maxParticles;
  int n = main.maxParticles;
  if (n < 0 || n > kMaxParticlesLimit) {
    int clamped = std::clamp(n, 0, kMaxParticlesLimit);
    log().Warning("ParticleSystem on \"{}\": maxParticles {} is out of range 0..{}; using {}",
                  gameObject().name(), n, kMaxParticlesLimit, clamped);
    n = clamped;
  }
  // Survivors keep their place; the newest beyond a smaller capacity go.
  state_.buffer.resize(static_cast<size_t>(n));
  state_.buffer.shrink_to_fit();
  state_.count = std::min(state_.count, n);
  EnsureTrailBuffer();
}

void ParticleSystem::EnsureTrailBuffer() {
  if (!trails.enabled) {
    // The buffer stays for a later switch-on; the rings restart then.
    state_.trailsLive = false;
    return;
  }
  int points = trails.points;
  if (points < 2 || points > kMaxTrailPoints) {
    points = std::clamp(points, 2, kMaxTrailPoints);
    // Warns only when the clamped count is not yet in use, which keeps repeated calls quiet.
    if (state_.trailPoints != points) {
      log().Warning("ParticleSystem on \"{}\": trail points {} is out of range 2..{}; using {}", gameObject().name(),
                    trails.points, kMaxTrailPoints, points);
    }
  }
  const size_t capacity = state_.buffer.size();
  if (state_.trailPoints != points || state_.trailRings.size() != capacity) {
    state_.trailPoints = points;
    state_.trailRings.assign(capacity, {});
    state_.trailRings.shrink_to_fit();
    // One flat array in which particle i owns the samples from i * points onwards: with 8 points,
    // particle 3 has 24 to 31. Changing either size moves these ranges, so old histories are
    // dropped and restarted below.
    state_.trailSamples.assign(capacity * static_cast<size_t>(points), {});
    state_.trailSamples.shrink_to_fit();
    state_.trailsLive = false;
  }
  if (!state_.trailsLive) {
    // Particles alive before the trails came on start theirs where they are.
    state_.trailsLive = true;
    for (int i = 0; i < state_.count; ++i) StartTrail(i);
  }
}

void ParticleSystem::StartTrail(int index) {
  const size_t i = static_cast<size_t>(index);
  // Restarts the ring with a single sample in slot 0, taken at the particle's current position at
  // time 0.
  state_.trailRings[i] = {0, 0, 1};
  state_.trailSamples[i * static_cast<size_t>(state_.trailPoints)] = {state_.buffer[i].position, 0};
}

void ParticleSystem::SampleTrail(int index, float dt, float interval) {
  const size_t i = static_cast<size_t>(index);
  const size_t points = static_cast<size_t>(state_.trailPoints);
  State::TrailRing& ring = state_.trailRings[i];
  State::TrailSample* samples = &state_.trailSamples[i * points];
  ring.clock += dt;
  // Measured from the newest sample, so the spacing is at least the interval. With an interval of
  // 0.1 and steps of 0.04, samples fall at 0.12 and 0.24.
  if (ring.clock - samples[ring.head].time < interval) return;
  // Once the ring is full, the next slot is the oldest sample, which is overwritten.
  ring.head = static_cast<uint16_t>((ring.head + 1u) % points);
  if (ring.count < points) ++ring.count;
  samples[ring.head] = {state_.buffer[i].position, ring.clock};
}

int ParticleSystem::GetTrail(int index, std::span<TrailPoint> out) const {
  if (!trails.enabled || !state_.trailsLive || index < 0 || index >= state_.count || out.empty()) return 0;
  const float reach = trails.lifetime;
  // Written as a negation so that NaN is refused as well.
  if (!(reach > 0) || !std::isfinite(reach)) return 0;
  const size_t i = static_cast<size_t>(index);
  const Particle& p = state_.buffer[i];
  const size_t points = static_cast<size_t>(state_.trailPoints);
  const State::TrailRing& ring = state_.trailRings[i];
  const State::TrailSample* samples = &state_.trailSamples[i * points];

  int n = 0;
  // The trail begins at the particle's present position, which may be ahead of its newest sample.
  out[static_cast<size_t>(n++)] = {ToWorldPoint(p.position), 0};
  Vec3 prev = p.position;
  float prevBehind = 0;
  size_t k = ring.head;
  for (int s = 0; s < ring.count && n < static_cast<int>(out.size()); ++s) {
    const State::TrailSample& sample = samples[k];
    // Steps towards older samples. Adding points first keeps the unsigned index from going below
    // zero: with 8 points, slot 0 leads to 7.
    k = (k + points - 1) % points;
    const float behind = ring.clock - sample.time;
    // A sample taken this very step sits on the head.
    if (behind <= prevBehind + 1e-6f) continue;
    if (behind >= reach) {
      // Cuts the last segment exactly at the reach, so the tail shrinks smoothly. With a reach of
      // 0.5 between samples 0.45 and 0.55 behind, u is 0.5.
      const float u = (reach - prevBehind) / (behind - prevBehind);
      out[static_cast<size_t>(n++)] = {ToWorldPoint(prev + (sample.position - prev) * u), reach};
      break;
    }
    out[static_cast<size_t>(n++)] = {ToWorldPoint(sample.position), behind};
    prev = sample.position;
    prevBehind = behind;
  }
  return n;
}

// --- playback ---

void ParticleSystem::Play() {
  state_.paused = false;
  // A system that was only paused resumes its cycle here; a stopped one starts afresh with a new
  // burst.
  if (state_.playing) return;
  state_.playing = true;
  state_.cycleTime = 0;
  state_.emitCarry = 0;
  state_.burstPending = true;
}

void ParticleSystem::Pause() { state_.paused = true; }

void ParticleSystem::Stop(bool clear) {
  // Without clear, living particles remain and Simulate carries them on until they die.
  state_.playing = false;
  state_.paused = false;
  state_.burstPending = false;
  state_.cycleTime = 0;
  state_.emitCarry = 0;
  if (clear) Clear();
}

void ParticleSystem::Clear() { state_.count = 0; }

void ParticleSystem::Emit(int count) {
  // Only a system in a live scene has a buffer (templates have none).
  if (!state_.world || count <= 0) return;
  // maxParticles may have changed since the last step.
  EnsureBuffer();
  EmitNow(count);
}

// --- spaces ---

Vec3 ParticleSystem::ToWorldPoint(const Vec3& p) const {
  if (main.simulationSpace == ParticleSimulationSpace::World) return p;
  // Uses position and rotation only, so the object's scale does not affect particles.
  return transform().position() + transform().rotation() * p;
}

Vec3 ParticleSystem::ToWorldVector(const Vec3& v) const {
  if (main.simulationSpace == ParticleSimulationSpace::World) return v;
  return transform().rotation() * v;
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
  // A short span gets the first entries, in buffer order, which deaths rearrange.
  const int n = std::min(state_.count, static_cast<int>(out.size()));
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    std::copy_n(state_.buffer.begin(), n, out.begin());
    return n;
  }
  const Vec3 origin = transform().position();
  const Quat rot = transform().rotation();
  for (int i = 0; i < n; ++i) {
    Particle p = state_.buffer[static_cast<size_t>(i)];
    p.position = origin + rot * p.position;
    p.velocity = rot * p.velocity;
    out[static_cast<size_t>(i)] = p;
  }
  return n;
}

// --- emission ---

void ParticleSystem::SampleShape(Vec3& position, Vec3& direction) {
  // Defaults for a disabled shape: everything starts at the origin and heads along +z. A box keeps
  // this direction too.
  position = Vec3(0);
  direction = Vec3(0, 0, 1);
  if (!shape.enabled) return;
  Random& rng = effectsRandom();
  const float radius = std::max(shape.radius, 0.0f);
  switch (shape.type) {
    case ParticleShapeType::Cone: {
      // Uniform over the disc; the farther out, the wider the angle, so the
      // spray fans out evenly up to the cone's edge.
      float theta = rng.Range(0.0f, 2.0f * kPi);
      // The square root spreads points evenly by area, since half the radius encloses a quarter of
      // the disc. A draw of 0.25 gives half the radius and, with an angle of 30, a tilt of 15
      // degrees.
      float along = std::sqrt(rng.Value());
      Vec3 radial(std::cos(theta), std::sin(theta), 0);
      position = radial * (radius * along);
      float tilt = glm::radians(shape.angle) * along;
      direction = radial * std::sin(tilt) + Vec3(0, 0, std::cos(tilt));
      break;
    }
    case ParticleShapeType::Sphere: {
      // Even steps in z cover equal areas of a sphere, so a uniform z and a uniform angle give
      // uniform directions.
      float z = rng.Range(-1.0f, 1.0f);
      float theta = rng.Range(0.0f, 2.0f * kPi);
      float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      direction = Vec3(r * std::cos(theta), r * std::sin(theta), z);
      // The cube root evens out the volume: a draw of 0.125 lands at half the radius.
      position = direction * (radius * std::cbrt(rng.Value()));
      break;
    }
    case ParticleShapeType::Circle: {
      float theta = rng.Range(0.0f, 2.0f * kPi);
      direction = Vec3(std::cos(theta), std::sin(theta), 0);
      position = direction * (radius * std::sqrt(rng.Value()));
      break;
    }
    case ParticleShapeType::Box: {
      // A negative size counts as its magnitude, keeping each range below in ascending order.
      Vec3 half = 0.5f * glm::abs(shape.boxSize);
      float x = rng.Range(-half.x, half.x);
      float y = rng.Range(-half.y, half.y);
      float z = rng.Range(-half.z, half.z);
      position = Vec3(x, y, z);
      break;
    }
  }
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  if (!colorOverLifetime.enabled) return p.startColor;
  // A particle without a positive lifetime takes the end colour.
  float u = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
  return Multiply(p.startColor, Lerp(colorOverLifetime.start, colorOverLifetime.end, u));
}

void ParticleSystem::EmitNow(int count) {
  if (count <= 0) return;
  const float lifetime = main.startLifetime;
  if (!(lifetime > 0) || !std::isfinite(lifetime)) {
    // Such a particle would be dead before it is seen, or never die (a
    // lifetime computed as a division by a zero speed gives either); say so
    // once rather than every frame.
    if (!state_.warnedLifetime) {
      state_.warnedLifetime = true;
      log().Warning("ParticleSystem on \"{}\": start lifetime {} is not a positive finite number; nothing emitted",
                    gameObject().name(), lifetime);
    }
    return;
  }
  const int room = capacity() - state_.count;
  // Requests beyond the free room are dropped, and living particles are not replaced.
  const int n = std::min(count, room);
  if (n <= 0) return;
  const bool world = main.simulationSpace == ParticleSimulationSpace::World;
  // In world space the object's pose is applied once, at birth, so later movement leaves the
  // particle behind. In local space the pose is applied when reading, so here it is the identity.
  const Vec3 origin = world ? transform().position() : Vec3(0);
  const Quat rot = world ? transform().rotation() : Quat(1, 0, 0, 0);
  for (int i = 0; i < n; ++i) {
    Vec3 pos, dir;
    SampleShape(pos, dir);
    Particle& p = state_.buffer[static_cast<size_t>(state_.count++)];
    p.position = origin + rot * pos;
    p.velocity = rot * (dir * main.startSpeed);
    p.startColor = main.startColor;
    p.size = main.startSize;
    p.age = 0;
    p.lifetime = lifetime;
    // ColorAt reads the start colour, age and lifetime, so those must be set first.
    p.color = ColorAt(p);
    // The slot may still hold the ring of a particle that died there.
    if (state_.trailsLive) StartTrail(state_.count - 1);
  }
}

// --- simulation ---

void ParticleSystem::Simulate(float dt, ParticleWorld& world) {
  if (state_.paused || !(dt > 0)) return;
  EnsureBuffer();
  // A stopped system goes on simulating until its last particle is gone.
  if (state_.count == 0 && !state_.playing) return;

  const bool worldSpace = main.simulationSpace == ParticleSimulationSpace::World;
  const Vec3 origin = transform().position();
  const Quat rot = transform().rotation();
  const Quat invRot = glm::inverse(rot);

  // The frame's constant acceleration, in simulation space.
  Vec3 accel(0);
  if (forceOverLifetime.enabled) {
    Vec3 f(forceOverLifetime.x, forceOverLifetime.y, forceOverLifetime.z);
    const bool forceLocal = forceOverLifetime.space == ParticleSimulationSpace::Local;
    // The force is rotated only when its space differs from the simulation space.
    if (forceLocal && worldSpace) f = rot * f;
    if (!forceLocal && !worldSpace) f = invRot * f;
    accel += f;
  }
  if (externalForces.enabled) {
    Vec3 w = world.wind() * externalForces.multiplier;
    accel += worldSpace ? w : invRot * w;
  }
  const Vec3 dv = accel * dt;
  // Scales the distance moved and leaves the stored velocity alone, so the modifier does not build
  // up from step to step.
  const float moveScale = velocityOverLifetime.enabled ? velocityOverLifetime.speedModifier : 1.0f;
  const bool collide = collision.enabled;
  const bool report = collide && collision.sendCollisionMessages;
  // Trail samples are spaced so a full ring reaches trails.lifetime back.
  const bool trail = state_.trailsLive && trails.lifetime > 0 && std::isfinite(trails.lifetime);
  // Points enclose one gap fewer than their number: 11 points over 1 second are 0.1 apart.
  // EnsureTrailBuffer keeps the count at 2 or more, so this never divides by zero.
  const float trailInterval = trail ? trails.lifetime / static_cast<float>(state_.trailPoints - 1) : 0.0f;
  const size_t trailPoints = static_cast<size_t>(state_.trailPoints);

  // Taken after EnsureBuffer, which may reallocate the storage.
  Particle* buf = state_.buffer.data();
  int i = 0;
  while (i < state_.count) {
    Particle& p = buf[i];
    p.age += dt;
    bool dead = p.age >= p.lifetime;
    if (!dead) {
      // Velocity is updated before the position, so this step's acceleration already affects this
      // step's move.
      p.velocity += dv;
      Vec3 to = p.position + p.velocity * (moveScale * dt);
      if (collide) {
        // The sweep works in world coordinates, so local paths are converted on the way in and the
        // result on the way back.
        const Vec3 fromW = worldSpace ? p.position : origin + rot * p.position;
        const Vec3 toW = worldSpace ? to : origin + rot * to;
        ParticleWorld::Hit hit;
        if (world.Sweep(fromW, toW, 0.5f * p.size * collision.radiusScale, hit)) {
          const Vec3 velW = (worldSpace ? p.velocity : rot * p.velocity) * moveScale;
          if (report) world.Report(hit.collider->gameObject(), {hit.intersection, hit.normal, velW});
          Vec3 v = worldSpace ? p.velocity : rot * p.velocity;
          const float vn = glm::dot(v, hit.normal);
          // Only a particle moving into the surface is turned. Bounce 0 removes the normal part
          // and 1 mirrors it; with vn = -4 and bounce 0.5, 6 is added along the normal, leaving a
          // speed of 2 away from it.
          if (vn < 0) v -= (1.0f + collision.bounce) * vn * hit.normal;
          // The rest of this step's move is dropped after a hit.
          const Vec3 at = hit.center + hit.normal * kSurfaceGap;
          p.velocity = worldSpace ? v : invRot * v;
          to = worldSpace ? at : invRot * (at - origin);
          // The loss is a share of the full lifetime: 0.25 of 2 seconds adds 0.5 to the age, which
          // can end the particle at once.
          p.age += collision.lifetimeLoss * p.lifetime;
          dead = p.age >= p.lifetime;
        }
      }
      p.position = to;
      p.color = ColorAt(p);
      if (trail) SampleTrail(i, dt, trailInterval);
    }
    if (dead) {
      // Order within the buffer carries no meaning; the last one fills the gap
      // (its trail with it).
      const int last = --state_.count;
      buf[i] = buf[last];
      // When the dead particle was itself the last, there is nothing to move.
      if (state_.trailsLive && i != last) {
        const size_t to = static_cast<size_t>(i), from = static_cast<size_t>(last);
        state_.trailRings[to] = state_.trailRings[from];
        std::copy_n(&state_.trailSamples[from * trailPoints], trailPoints, &state_.trailSamples[to * trailPoints]);
      }
      // The index stays put, because the particle just moved into this slot has not been simulated
      // yet.
      continue;
    }
    ++i;
  }

  // Emission follows the movement, so new particles remain at their birth positions until the next
  // step.
  if (!state_.playing) return;
  if (state_.burstPending) {
    state_.burstPending = false;
    // The burst goes first and so claims free room before the steady rate.
    if (emission.enabled && emission.burstCount > 0) EmitNow(emission.burstCount);
  }
  const float duration = main.duration;
  // Emission stops at the end of a non-looping cycle, even mid-frame.
  float emitTime = dt;
  // With duration 1, cycle time 0.95 and a step of 0.1, only 0.05 of the step emits.
  if (!main.loop) emitTime = duration > 0 ? std::clamp(duration - state_.cycleTime, 0.0f, dt) : 0.0f;
  const float rate = emission.rateOverTime;
  if (emission.enabled && rate > 0 && std::isfinite(rate)) {
    // Fractions carry over so that low rates still emit: at 10 per second and steps of 0.016, each
    // step adds 0.16, and the seventh reaches 1.12, emits one and keeps 0.12.
    state_.emitCarry += rate * emitTime;
    const float whole = std::floor(state_.emitCarry);
    state_.emitCarry -= whole;
    // Limited before the cast, since a huge float does not fit an int.
    EmitNow(static_cast<int>(std::min(whole, static_cast<float>(kMaxParticlesLimit))));
  }
  state_.cycleTime += dt;
  if (!(duration > 0)) {
    // A cycle of no length: a looping system just keeps emitting, a single
    // one is over after its burst.
    if (!main.loop) Stop();
    return;
  }
  if (state_.cycleTime >= duration) {
    if (main.loop) {
      // Keeps the overshoot so that cycles do not drift: 1.05 in a cycle of 1 continues at 0.05. A
      // step spanning several cycles still arms a single burst, which fires on the next step.
      state_.cycleTime = std::fmod(state_.cycleTime, duration);
      state_.burstPending = true;
    } else {
      // Ends emission only, and particles already in flight live out their time.
      state_.playing = false;
      state_.cycleTime = 0;
    }
  }
}

}  // namespace nt
