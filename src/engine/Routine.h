#pragma once
// Timed routines on C++20 coroutines. A routine is a member function returning
// Routine that awaits WaitSeconds{s} (game time, scaled) or NextFrame{}:
//
//   Routine Dialog::AutoClose() { co_await WaitSeconds{10}; Dismiss(); }
//   ... StartRoutine(AutoClose());
//
// The frame for a routine is allocated when it starts (an event), never per frame.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace nt {

struct WaitSeconds {
  float seconds = 0;
};
struct NextFrame {};

class Routine {
 public:
  struct promise_type {
    float waitSeconds = 0;
    bool waitFrame = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    std::suspend_always await_transform(WaitSeconds w) {
      waitSeconds = w.seconds;
      waitFrame = false;
      return {};
    }
    std::suspend_always await_transform(NextFrame) {
      waitSeconds = 0;
      waitFrame = true;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = o.handle_;
      o.handle_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_ = nullptr;
};

// Runs the routines of one scene. Resumed after the frame's per-frame steps.
class RoutineScheduler {
 public:
  RoutineScheduler() { entries_.reserve(16); }
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait, then keeps it while the owner lives.
  // `frame` is the last frame whose time had already passed when the routine
  // started: the frame under way, or the one before the next when started
  // between frames. Waits count from the frame after it.
  void Start(Routine routine, std::weak_ptr<const bool> ownerAlive, int64_t frame);
  void Step(float deltaTime, int64_t frame);
  size_t size() const { return entries_.size(); }
  void Clear();

 private:
  struct Entry {
    Routine::Handle handle;
    std::weak_ptr<const bool> owner;
    int64_t frame;     // frame the current wait began in: waits count from the next one
    double remaining;  // seconds left of a WaitSeconds, counted in double
  };
  std::vector<Entry> entries_;
};

}  // namespace nt
