#include "engine/TweenSystem.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"

namespace nt {

void TweenTarget::OnAttach() { system_ = &scene().GetSystem<TweenSystem>(); }

void TweenTarget::OnDetach() {
  // A removed marker on a surviving object still returns it to its start.
  if (system_) system_->Forget(transform(), !gameObject().destroyed());
  system_ = nullptr;
}

void TweenSystem::Prepare(Transform& t) {
  GameObject& o = t.gameObject();
  if (o.isPrefab() || o.destroyed() || &o.scene() != &scene() || o.GetComponent<TweenTarget>()) return;
  o.AddComponent<TweenTarget>();
}

int TweenSystem::FindTarget(const Transform& t) const {
  for (int i = 0; i < kCapacity; ++i) {
    if (targets_[static_cast<size_t>(i)].transform == &t) return i;
  }
  return -1;
}

bool TweenSystem::IsShaking(const Transform& t) const { return FindTarget(t) >= 0; }

bool TweenSystem::ShakePosition(Transform& t, Vec2 amplitude, float duration) {
  if (!(duration > 0) || !std::isfinite(amplitude.x) || !std::isfinite(amplitude.y)) return false;
  GameObject& o = t.gameObject();
  if (o.isPrefab() || o.destroyed() || &o.scene() != &scene()) return false;
  if (shakeCount_ >= kCapacity) {
    if (!warnedFull_) {
      warnedFull_ = true;
      scene().engine().log().Warning("TweenSystem: {} shakes already running; shake of \"{}\" dropped", kCapacity,
                          o.name());
    }
    return false;
  }
  Prepare(t);

  int target = FindTarget(t);
  if (target < 0) {
    // A target has at least one shake, so a free target slot exists whenever
    // a free shake slot does.
    for (target = 0; targets_[static_cast<size_t>(target)].transform; ++target) {
    }
    targets_[static_cast<size_t>(target)] = {&t, t.localPosition(), Vec3(0), 0};
  }
  for (Shake& s : shakes_) {
    if (s.target >= 0) continue;
    s = {target, glm::abs(amplitude), duration, 0};
    break;
  }
  ++targets_[static_cast<size_t>(target)].shakes;
  ++shakeCount_;
  return true;
}

void TweenSystem::ReleaseTarget(int index, bool restore) {
  Target& target = targets_[static_cast<size_t>(index)];
  if (restore) target.transform->SetLocalPosition(target.start);
  target = Target{};
  for (Shake& s : shakes_) {
    if (s.target == index) {
      s = Shake{};
      --shakeCount_;
    }
  }
  if (shakeCount_ < kCapacity) warnedFull_ = false;
}

void TweenSystem::Forget(const Transform& t, bool restore) {
  const int index = FindTarget(t);
  if (index >= 0) ReleaseTarget(index, restore);
}

void TweenSystem::AfterRoutines(float deltaTime) {
  // Frozen game time holds every shake where it stands.
  if (shakeCount_ == 0 || !(deltaTime > 0)) return;
  // A shake is an effect: it draws from the effects' stream.
  Random& rng = scene().engine().effectsRandom();

  for (Target& target : targets_) target.offset = Vec3(0);
  for (Shake& s : shakes_) {
    if (s.target < 0) continue;
    Target& target = targets_[static_cast<size_t>(s.target)];
    // The offset uses the fraction left at the start of this frame, so the
    // first frame shakes at the full amplitude.
    const float left = 1.0f - s.elapsed / s.duration;
    s.elapsed += deltaTime;
    if (s.elapsed >= s.duration) {
      s = Shake{};
      --shakeCount_;
      --target.shakes;
      continue;
    }
    target.offset.x += rng.Range(-1.0f, 1.0f) * s.amplitude.x * left;
    target.offset.y += rng.Range(-1.0f, 1.0f) * s.amplitude.y * left;
  }

  for (int i = 0; i < kCapacity; ++i) {
    Target& target = targets_[static_cast<size_t>(i)];
    if (!target.transform) continue;
    if (target.transform->gameObject().destroyed()) {
      ReleaseTarget(i, false);
    } else if (target.shakes == 0) {
      ReleaseTarget(i, true);
    } else {
      target.transform->SetLocalPosition(target.start + target.offset);
    }
  }
  if (shakeCount_ < kCapacity) warnedFull_ = false;
}

}  // namespace nt
