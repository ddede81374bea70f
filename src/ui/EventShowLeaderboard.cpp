#include "ui/EventShowLeaderboard.h"

namespace nt::game {

void EventShowLeaderboard::Tint(const Color& c) {
  for (Image* image : images) {
    if (image) image->color = c;
  }
}

void EventShowLeaderboard::OnUpdate() {
  if (!push) return;
  Tint(pushedColor);
  push = false;
}

void EventShowLeaderboard::PushUp() {
  // A press released before its tint was applied (down and up in one
  // frame) must not leave the images dimmed after the release.
  push = false;
  Tint(standardColor);
}

}  // namespace nt::game
