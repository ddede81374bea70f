#include "engine/Button.h"

#include <algorithm>

#include "engine/Graphic.h"

namespace nt {

bool Button::Press() {
  if (!canPress()) return false;
  // A listener may add or clear listeners, or end this button's scene; run
  // the ones present now, and touch nothing of this button once it is gone.
  const std::weak_ptr<const bool> alive = aliveToken();
  const size_t n = listeners_.size();
  for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
    auto f = listeners_[i];
    f();
    auto token = alive.lock();
    if (!token || !*token) break;
  }
  return true;
}

void Slider::SetValue(float v) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  value_ = std::clamp(v, lo, hi);
  if (fill) {
    fill->filled = true;
    fill->fillAmount = normalizedValue();
  }
}

float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  return span == 0 ? 0 : (value_ - minValue) / span;
}

}  // namespace nt
