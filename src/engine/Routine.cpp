#include "engine/Routine.h"

namespace nt {

namespace {
constexpr double kWaitSlackSeconds = 1e-5;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  for (auto& e : entries_) {
    if (e.handle) e.handle.destroy();
  }
  entries_.clear();
}

void RoutineScheduler::Start(Routine routine, std::weak_ptr<const bool> ownerAlive, int64_t frame) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  h.resume();
  if (h.done()) {
    h.destroy();
    return;
  }
  entries_.push_back({h, std::move(ownerAlive), frame, h.promise().waitSeconds});
}

void RoutineScheduler::Step(float deltaTime, int64_t frame) {
  // Routines started during this pass are appended and wait for the next one.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    auto alive = e.owner.lock();
    if (!alive || !*alive) {
      e.handle.destroy();
      e.handle = nullptr;
      continue;
    }
    // The frame a wait began in was already on the clock: it does not count.
    if (frame <= e.frame) continue;
    if (!e.handle.promise().waitFrame) {
      e.remaining -= deltaTime;
      // Frame times such as 1/60 are not exact in float; without the slack
      // a wait of whole frames would end one frame late.
      if (e.remaining > kWaitSlackSeconds) continue;
    }
    e.frame = frame;
    Routine::Handle h = e.handle;
    h.resume();  // may append to entries_; use the handle copy, not the reference
    if (h.done()) {
      h.destroy();
      entries_[i].handle = nullptr;
    } else {
      entries_[i].remaining = h.promise().waitSeconds;
    }
  }
  std::erase_if(entries_, [](const Entry& e) { return e.handle == nullptr; });
}

}  // namespace nt
