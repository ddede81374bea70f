/*
 * Appends each request to its own list in call order; only the millisecond form is also logged.
 */
#include "platform/HeadlessVibration.h"

#include "engine/Log.h"

namespace nt::platform {

void HeadlessVibration::Vibrate(int64_t milliseconds) {
  vibrations_.push_back(milliseconds);
  GlobalLog().Info("Vibrate {} ms", milliseconds);
}

void HeadlessVibration::VibrateFrequency(int frequency) { frequencies_.push_back(frequency); }

}  // namespace nt::platform
