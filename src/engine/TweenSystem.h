#pragma once
// The scene's tweens: position shakes of objects, stepped each frame after
// the routines on the scaled frame time (a time scale of 0 holds them).
//
// ShakePosition(t, amplitude, duration) jitters t's local position by random
// offsets (the engine's effects stream, so seeded runs replay) within ± amplitude.x
// along x and ± amplitude.y along y, scaled by the fraction of the shake
// still to run, so it starts at the full amplitude and fades to nothing.
// While any shake runs on a transform, its local position is the position it
// had when the first of them began plus the sum of the running shakes'
// offsets (anything else writing that position meanwhile is overwritten);
// when the last ends, the position is set back exactly to that start.
//
// Capacity is fixed (kCapacity shakes at once); nothing is allocated per
// frame. The first shake of an object adds a small TweenTarget component to
// it, through which the system learns that the object is destroyed and drops
// its shakes; Prepare() adds it ahead of time.

#include <array>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SceneSystem.h"

namespace nt {

class TweenSystem;
class Transform;

// Marks an object as shaken by the scene's TweenSystem. Engine-side; game
// code never adds it. Object copies do not carry it.
class TweenTarget final : public Component {
 public:
  static constexpr std::string_view kTypeName = "TweenTarget";
  std::string_view typeName() const override { return kTypeName; }

  TweenTarget() = default;
  TweenTarget(const TweenTarget&) = delete;

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  TweenSystem* system_ = nullptr;
};

class TweenSystem final : public SceneSystem {
 public:
  static constexpr int kCapacity = 64;

  explicit TweenSystem(Scene& scene) : SceneSystem(scene) {}

  // Starts a shake. Refused (false) for a duration that is not positive, a
  // non-finite amplitude, an object template, a destroyed object or one of
  // another scene, or when kCapacity shakes already run (logged).
  bool ShakePosition(Transform& t, Vec2 amplitude, float duration);
  // Readies an object for shakes, so its first one allocates nothing.
  void Prepare(Transform& t);

  bool IsShaking(const Transform& t) const;
  int activeShakes() const { return shakeCount_; }

  void AfterRoutines(float deltaTime) override;

 private:
  friend class TweenTarget;

  struct Shake {
    int target = -1;  // index into targets_, -1 when the slot is free
    Vec2 amplitude{0, 0};
    float duration = 0;
    float elapsed = 0;
  };
  struct Target {
    Transform* transform = nullptr;  // null when the slot is free
    Vec3 start{0, 0, 0};             // local position before its first shake
    Vec3 offset{0, 0, 0};            // this frame's summed offsets
    int shakes = 0;
  };

  int FindTarget(const Transform& t) const;
  // Drops t's shakes; a destroyed object's transform is left untouched.
  void Forget(const Transform& t, bool restore);
  void ReleaseTarget(int index, bool restore);

  std::array<Shake, kCapacity> shakes_{};
  std::array<Target, kCapacity> targets_{};
  int shakeCount_ = 0;
  bool warnedFull_ = false;
};

}  // namespace nt
