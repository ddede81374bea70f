#pragma once
// The "later" of the local services: a call posted now runs at the end of a
// frame a fixed number of frames on, on the main thread, in posting order.
// Counting frames rather than wall-clock time keeps headless runs the same
// from one run to the next.

#include <cstdint>
#include <functional>
#include <vector>

namespace nt {
class Engine;
}

namespace nt::platform {

class DeferredCalls {
 public:
  explicit DeferredCalls(Engine& engine);
  DeferredCalls(const DeferredCalls&) = delete;
  DeferredCalls& operator=(const DeferredCalls&) = delete;

  // This engine's queue, made and hooked to its frame end on first use.
  static DeferredCalls& Of(Engine& engine);

  // Runs `call` at the end of the frame `frames` (at least 1) frames after
  // the current one.
  void Post(int frames, std::function<void()> call);
  size_t pending() const { return calls_.size(); }

  // The frame-end step: runs the calls that are due.
  void RunDue();

 private:
  struct Call {
    int64_t due = 0;
    std::function<void()> fn;
  };
  Engine& engine_;
  std::vector<Call> calls_;
  std::vector<Call> running_;  // kept between frames so a quiet frame allocates nothing
};

}  // namespace nt::platform
