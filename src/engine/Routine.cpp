#include "engine/Routine.h"

namespace nt {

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
  entries_.push_back({h, std::move(ownerAlive), frame});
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
    auto& p = e.handle.promise();
    bool resume = false;
    if (p.waitFrame) {
      resume = frame > e.frame;
    } else {
      p.waitSeconds -= deltaTime;
      resume = p.waitSeconds <= 0;
    }
    if (!resume) continue;
    e.frame = frame;
    Routine::Handle h = e.handle;
    h.resume();  // may append to entries_; use the handle copy, not the reference
    if (h.done()) {
      h.destroy();
      entries_[i].handle = nullptr;
    }
  }
  std::erase_if(entries_, [](const Entry& e) { return e.handle == nullptr; });
}

}  // namespace nt
