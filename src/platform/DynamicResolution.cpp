#include "platform/DynamicResolution.h"

#include <algorithm>

namespace nt::platform {

bool DynamicResolution::Frame(float seconds) {
  if (fixed_ || !(seconds >= 0) || seconds > kIgnoredFrame) return false;
  sinceTooSlow_ += seconds;
  ++frames_;
  if (seconds > kLateFrame) ++late_;
  if (frames_ < kWindow) return false;
  const bool slow = late_ * 4 > frames_;
  // Nearly every frame late: far from the right size, two steps at once.
  const bool verySlow = late_ * 4 > frames_ * 3;
  const bool smooth = late_ * 25 < frames_;
  frames_ = late_ = 0;
  if (slow) {
    goodWindows_ = 0;
    if (scale_ <= kMinScale) return false;
    tooSlow_ = scale_;
    sinceTooSlow_ = 0;
    // Never below a size that was smooth before (a failed try of the size
    // above it goes straight back).
    const float down = scale_ * (verySlow ? kStep * kStep : kStep);
    scale_ = std::max({kMinScale, down, goodScale_ < scale_ ? goodScale_ : 0.0f});
    return true;
  }
  if (!smooth) {
    goodWindows_ = 0;
    return false;
  }
  goodScale_ = scale_;
  if (++goodWindows_ < kGoodWindowsToRaise || scale_ >= 1) return false;
  const float up = std::min(1.0f, scale_ / kStep);
  // The next size up was too slow not long ago: stay, unless the machine
  // has had time to change (another tab closed, a build finished).
  if (up >= tooSlow_ - 1e-3f && sinceTooSlow_ < kRetrySeconds) return false;
  goodWindows_ = 0;
  scale_ = up;
  return true;
}

void DynamicResolution::Reset() {
  frames_ = late_ = 0;
  goodWindows_ = 0;
}

void DynamicResolution::Fix(float scale) {
  fixed_ = true;
  scale_ = std::clamp(scale, kMinScale, 1.0f);
}

}  // namespace nt::platform
