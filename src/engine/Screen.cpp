/*
 * Keeps the drawn size at least 1 by 1 and hands out display-mode requests in the order made.
 */
#include "engine/Screen.h"

#include <cmath>

namespace nt {

void Screen::SetSize(int width, int height) {
  width_ = width < 1 ? 1 : width;
  height_ = height < 1 ? 1 : height;
}

// Undoes the draw share: 960 pixels drawn at 0.5 give 1920.
int Screen::displayWidth() const { return static_cast<int>(std::lround(static_cast<float>(width_) / drawScale_)); }
int Screen::displayHeight() const { return static_cast<int>(std::lround(static_cast<float>(height_) / drawScale_)); }

void Screen::RequestDisplayMode(const DisplayModeRequest& r) {
  // Start steps ask once per scene; keep a short history only.
  if (requests_.size() >= 64) {
    requests_.erase(requests_.begin());
    // Erasing the front shifts the rest down, so taken_ follows to keep pointing at the same next
    // request.
    if (taken_ > 0) --taken_;
  }
  requests_.push_back(r);
}

bool Screen::TakePendingRequest(DisplayModeRequest* out) {
  if (taken_ >= requests_.size()) return false;
  *out = requests_[taken_++];
  return true;
}

}  // namespace nt
