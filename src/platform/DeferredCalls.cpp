/*
 * Keeps posted calls in one list, each with the frame number it is due on. The queue lives in the
 * engine's services, and a frame-end hook moves the due calls to a second list and runs them from
 * there.
 */
#include "platform/DeferredCalls.h"

#include <algorithm>
#include <memory>

#include "engine/Engine.h"
#include "engine/EngineServices.h"

namespace nt::platform {

DeferredCalls::DeferredCalls(Engine& engine) : engine_(engine) {
  calls_.reserve(16);
  running_.reserve(16);
}

DeferredCalls& DeferredCalls::Of(Engine& engine) {
  if (DeferredCalls* q = engine.services().Get<DeferredCalls>()) return *q;
  DeferredCalls* q = engine.services().Set<DeferredCalls>(std::make_shared<DeferredCalls>(engine));
  // Added only when the queue is made, so it is hooked once. The hook holds a plain pointer, so
  // the queue must live as long as the hook can run.
  engine.AddFrameEndHook([q](Engine&) { q->RunDue(); });
  return *q;
}

void DeferredCalls::Post(int frames, std::function<void()> call) {
  // Anything below 1 counts as 1: posted in frame 100 with 0, a call is due in frame 101.
  calls_.push_back({engine_.time().frameCount + std::max(frames, 1), std::move(call)});
}

void DeferredCalls::RunDue() {
  if (calls_.empty()) return;
  const int64_t now = engine_.time().frameCount;
  if (std::none_of(calls_.begin(), calls_.end(), [now](const Call& c) { return c.due <= now; })) return;
  // Taken out first: a call may post more, which wait for a later frame.
  running_.clear();
  for (Call& c : calls_) {
    if (c.due <= now) running_.push_back(std::move(c));
  }
  // The same test and the same now as the loop above, so exactly the entries moved out are erased.
  std::erase_if(calls_, [now](const Call& c) { return c.due <= now; });
  for (Call& c : running_) c.fn();
  running_.clear();
}

}  // namespace nt::platform
