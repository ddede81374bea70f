/*
 * Holds one piece of work at a time, as a thread or, in an Emscripten build without threads, as a
 * stored function that Wait runs on its caller.
 */
#include "platform/BackgroundTask.h"

#include <utility>

namespace nt::platform {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)

void BackgroundTask::Start(std::function<void()> work) {
  Wait();
  work_ = std::move(work);
}

void BackgroundTask::Wait() {
  // Taken out before the call, so a Wait from inside the work finds nothing to run again.
  std::function<void()> work = std::move(work_);
  work_ = nullptr;
  if (work) work();
}

bool BackgroundTask::busy() const { return static_cast<bool>(work_); }

#else

void BackgroundTask::Start(std::function<void()> work) {
  // Assigning over a thread that is still joinable would end the program.
  Wait();
  thread_ = std::thread(std::move(work));
}

void BackgroundTask::Wait() {
  if (thread_.joinable()) thread_.join();
}

// Stays true after the work has finished, until Wait joins the thread.
bool BackgroundTask::busy() const { return thread_.joinable(); }

#endif

}  // namespace nt::platform
