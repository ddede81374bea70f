#include "platform/web/WebVibration.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/Log.h"

namespace nt::platform {

namespace {

// Ten seconds at most, so a wild duration cannot leave the phone buzzing.
constexpr int64_t kMaxMilliseconds = 10000;

EM_JS(int, nt_web_vibrate, (int ms), {
  try {
    return navigator.vibrate && navigator.vibrate(ms) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

}  // namespace

void WebVibration::Vibrate(int64_t milliseconds) {
  if (milliseconds <= 0) {
    GlobalLog().Info("Vibrate {} ms: nothing to do", milliseconds);
    return;
  }
  const int ms = static_cast<int>(std::min(milliseconds, kMaxMilliseconds));
  if (nt_web_vibrate(ms)) {
    GlobalLog().Info("Vibrate {} ms", milliseconds);
  } else {
    GlobalLog().Info("Vibrate {} ms: the browser cannot vibrate", milliseconds);
  }
}

}  // namespace nt::platform
