#pragma once
// A particle emitter simulated on the CPU by the scene's ParticleWorld, once
// per frame after the routines. Settings are plain public modules that game
// code keeps pointers to and writes every frame; every value is a constant
// (no curves, no random ranges). Live particles sit in a fixed-capacity
// buffer of main.maxParticles, made when the system joins a live scene and
// remade only when maxParticles changes, so a frame allocates nothing.
//
// Playback:
//   Play()   starts a new emission cycle; on a paused system it resumes instead;
//            on a playing one it does nothing.
//   Pause()  freezes everything: no emission, live particles hold still.
//   Stop()   ends the emission cycle at once (isPlaying() is false right
//            after); live particles finish their lives unless clear is set,
//            in which case they vanish. A stop also lifts a pause.
//   Emit(n)  adds n particles now, whatever the playback state; those beyond
//            the buffer's capacity are dropped.
// A non-looping cycle stops by itself after main.duration seconds.
// playOnAwake systems start playing in their creation step, so a start step
// of another component can already stop them.
//
// Simulation space: Local keeps particles relative to the system's position
// and rotation (they follow the object); World fixes them in the world once
// emitted. The object's scale is not applied to particles. Frame time is the
// scene's scaled frame time times main.simulationSpeed. A system whose object
// is inactive (or that is disabled) is not simulated.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace nt {

class Material;
class ParticleWorld;

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShapeType { Cone, Sphere, Circle, Box };
enum class ParticleRenderMode { Billboard, Stretched };

// One live particle. Position and velocity are in the system's simulation
// space; ParticleSystem::GetParticles gives world-space copies.
struct Particle {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};  // units per second, before the speed modifier
  Color startColor{1, 1, 1, 1};
  Color color{1, 1, 1, 1};  // start colour times the colour-over-lifetime gradient
  float size = 1;           // diameter, world units
  float age = 0;            // seconds lived
  float lifetime = 1;       // seconds it lives in all
};

// One point of a particle's trail, world space: where the particle was
// `behind` seconds ago (0 for its present position).
struct TrailPoint {
  Vec3 position{0, 0, 0};
  float behind = 0;
};

class ParticleSystem final : public Component {
 public:
  static constexpr std::string_view kTypeName = "ParticleSystem";
  std::string_view typeName() const override { return kTypeName; }

  // Largest buffer a system may ask for; more is refused with a warning.
  static constexpr int kMaxParticlesLimit = 100000;

  struct MainModule {
    float startSpeed = 5;     // units per second along the shape's direction
    float startLifetime = 5;  // seconds; not positive or not finite: nothing is emitted
    Color startColor{1, 1, 1, 1};
    float startSize = 1;
    float simulationSpeed = 1;  // multiplies the frame time
    int maxParticles = 1000;    // buffer capacity
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool loop = true;
    float duration = 5;  // seconds of one emission cycle
    bool playOnAwake = true;
  };

  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second; fractions carry over between frames
    int burstCount = 0;       // particles emitted at the start of every cycle
  };

  // Where particles are born and which way they leave, in the system's axes:
  //   Cone    from a disc of `radius` in the xy plane, towards +z, spreading
  //           up to `angle` degrees from the axis (more towards the rim)
  //   Sphere  inside a ball of `radius`, outwards
  //   Circle  inside a disc of `radius` in the xy plane, outwards in the plane
  //   Box     inside a box of `boxSize` centred on the object, towards +z
  // Disabled: from the object's origin towards +z.
  struct ShapeModule {
    bool enabled = true;
    ParticleShapeType type = ParticleShapeType::Cone;
    float angle = 25;  // degrees
    float radius = 1;
    Vec3 boxSize{1, 1, 1};
  };

  // Scales how fast particles move without changing their stored velocity,
  // so a new value speeds up the particles already alive.
  struct VelocityOverLifetimeModule {
    bool enabled = false;
    float speedModifier = 1;
  };

  // A constant acceleration (units per second squared), in the system's axes
  // (Local) or the world's.
  struct ForceOverLifetimeModule {
    bool enabled = false;
    float x = 0, y = 0, z = 0;
    ParticleSimulationSpace space = ParticleSimulationSpace::Local;
  };

  // Wind zones of the scene (WindZone) push the particles, scaled by multiplier.
  struct ExternalForcesModule {
    bool enabled = false;
    float multiplier = 1;
  };

  // The colour is the start colour times the gradient from start to end over
  // the particle's life.
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Color start{1, 1, 1, 1};
    Color end{1, 1, 1, 1};
  };

  // A short ribbon behind each particle, fading from the particle's colour
  // at its head to nothing where the particle was `lifetime` seconds ago.
  // Each particle keeps a small ring of `points` past positions, one taken
  // every lifetime / (points - 1) seconds, in a buffer made with the
  // particle buffer (remade when points changes, never per frame), so a
  // ribbon bends with forces and steering rather than being a straight line.
  // Trails switched on mid-flight start where the particles are.
  // A lifetime that is not a positive finite number draws no ribbon; points
  // outside 2..kMaxTrailPoints are clamped with a warning.
  struct TrailModule {
    bool enabled = false;
    float lifetime = 0.12f;  // seconds of the particle's path the ribbon covers
    int points = 6;          // past positions kept per particle
    float widthScale = 1;    // ribbon width over the particle's size
  };
  static constexpr int kMaxTrailPoints = 32;

  // Particles collide with the active solid (non-trigger) colliders of the
  // scene's physics. A particle is a ball of diameter size × radiusScale; its
  // path over the step is swept, so it cannot skip a thin collider. A particle
  // that starts a step inside a collider passes out freely. On a hit the
  // particle stops at the surface, keeps its tangential velocity, and its
  // normal velocity is reversed and scaled by bounce; it loses lifetimeLoss ×
  // its lifetime of life (1 kills it at the hit). With sendCollisionMessages
  // the hits are reported (ParticleCollision.h).
  struct CollisionModule {
    bool enabled = false;
    float bounce = 1;
    float lifetimeLoss = 0;
    float radiusScale = 1;
    bool sendCollisionMessages = false;
  };

  // What the front end needs to draw the particles. Each particle is a quad
  // facing the camera, textured with the material's "_MainTex" (with its
  // offset and scale) and tinted by the particle's colour times the
  // material's "_Color"; the material's additive flag picks adding light or
  // ordinary alpha blending. No material draws the renderer's own soft dot,
  // additively; a material without a texture draws that dot too, blended as
  // the material says. Trail ribbons always use the soft dot's profile
  // across their width, blended like the particles.
  //
  // Stretched: the quad is drawn long along the particle's motion as the
  // camera sees it, reaching back from the particle by speed × lengthScale
  // on top of its size, so fast particles read as speed lines; seen head-on
  // (or at rest) it is a plain billboard.
  struct RendererModule {
    std::shared_ptr<Material> material;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 0.05f;  // seconds of motion a stretched streak reaches back
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  VelocityOverLifetimeModule velocityOverLifetime;
  ForceOverLifetimeModule forceOverLifetime;
  ExternalForcesModule externalForces;
  ColorOverLifetimeModule colorOverLifetime;
  TrailModule trails;
  CollisionModule collision;
  RendererModule renderer;

  // --- playback (see the top of this file) ---
  void Play();
  void Pause();
  void Stop(bool clear = false);
  void Emit(int count);
  void Clear();
  bool isPlaying() const { return state_.playing && !state_.paused; }
  bool isPaused() const { return state_.paused; }
  // Playing, or paused, or still holding particles.
  bool isAlive() const { return state_.playing || state_.count > 0; }
  // Seconds into the current emission cycle.
  float cycleTime() const { return state_.cycleTime; }

  // --- live particles, for the renderer and tests ---
  int particleCount() const { return state_.count; }
  int capacity() const { return static_cast<int>(state_.buffer.size()); }
  // In simulation space (see main.simulationSpace).
  std::span<const Particle> particles() const {
    return {state_.buffer.data(), static_cast<size_t>(state_.count)};
  }
  // World-space copies of the first out.size() live particles; returns how many.
  int GetParticles(std::span<Particle> out) const;
  // The trail of live particle `index` (in particles() order), newest
  // first: the particle's present position, the positions it kept, the last
  // one cut where the particle was trails.lifetime seconds ago (or its
  // birth place, if it is younger). Writes at most out.size() points and
  // returns how many; 0 when trails are off or the index is not live.
  int GetTrail(int index, std::span<TrailPoint> out) const;
  // Simulation space to world space, for one point or direction.
  Vec3 ToWorldPoint(const Vec3& p) const;
  Vec3 ToWorldVector(const Vec3& v) const;

 protected:
  void OnAttach() override;
  void OnDetach() override;
  void OnCreate() override;

 private:
  friend class ParticleWorld;

  // Runtime state: a copied system (object templates) starts afresh, with no
  // buffer and no registration.
  struct State {
    State() = default;
    State(const State&) : State() {}
    State& operator=(const State&) = delete;

    std::vector<Particle> buffer;
    int count = 0;
    bool bufferMade = false;
    int bufferFor = 0;  // the maxParticles value the buffer was made for
    bool playing = false;
    bool paused = false;
    bool burstPending = false;
    float cycleTime = 0;
    float emitCarry = 0;  // fractional particles owed by rateOverTime
    bool warnedLifetime = false;

    // Trails: particle i's ring is trailSamples[i * trailPoints ...], its
    // newest sample at trailRings[i].head. Samples are in simulation space,
    // stamped with the ring's own clock (not the particle's age, which a
    // collision's lifetime loss makes jump).
    struct TrailSample {
      Vec3 position{0, 0, 0};
      float time = 0;
    };
    struct TrailRing {
      float clock = 0;  // seconds since the trail started
      uint16_t head = 0;
      uint16_t count = 0;
    };
    std::vector<TrailSample> trailSamples;
    std::vector<TrailRing> trailRings;
    int trailPoints = 0;      // ring size the trail buffer was made for (0: none)
    bool trailsLive = false;  // the rings follow the live particles
    ParticleWorld* world = nullptr;
  };

  // One step of dt seconds (already scaled by simulationSpeed), by the world.
  void Simulate(float dt, ParticleWorld& world);
  void EnsureBuffer();
  void EnsureTrailBuffer();
  void StartTrail(int index);
  void SampleTrail(int index, float dt, float interval);
  void EmitNow(int count);
  void SampleShape(Vec3& position, Vec3& direction);
  Color ColorAt(const Particle& p) const;

  State state_;
};

}  // namespace nt
