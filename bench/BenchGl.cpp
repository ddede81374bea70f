/*
 * Creates the offscreen GL front end, with its environment defaults set beforehand, and reads the
 * process CPU clock.
 */
#include "BenchGl.h"

#include <cstdlib>
#include <ctime>

namespace nt::bench {

std::unique_ptr<platform::FrontEnd> NewOffscreenFrontEnd() {
  // Before the first context: llvmpipe reads these once.
  setenv("LP_NUM_THREADS", "2", 0);
  // The final 0 keeps a value the caller already set.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("EGL_PLATFORM", "surfaceless", 0);
  platform::FrontEndOptions o;
  o.offscreen = true;
  o.screenDepth = false;  // as the game's window
  return platform::FrontEnd::Create(o);
}

platform::FrontEnd* SharedOffscreenFrontEnd() {
  // Built on the first call; a null result is kept too, never retried.
  static std::unique_ptr<platform::FrontEnd> fe = NewOffscreenFrontEnd();
  return fe.get();
}

double ProcessCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

}  // namespace nt::bench
