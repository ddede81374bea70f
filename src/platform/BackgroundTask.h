#pragma once
// One piece of work off the main thread, and the one place that knows how it
// gets there: a thread where there are threads; where there are none, the
// work runs when it is waited for.

#include <functional>
#include <thread>

namespace nt::platform {

class BackgroundTask {
 public:
  BackgroundTask() = default;
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;
  ~BackgroundTask() { Wait(); }

  // Starts `work`; a task still running is waited for first.
  void Start(std::function<void()> work);
  // Returns once the work has run.
  void Wait();
  bool busy() const;

 private:
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  std::function<void()> work_;
#else
  std::thread thread_;
#endif
};

}  // namespace nt::platform
