/*
 * Returns the canvas's own flag by reference, so the caller can change it as well as read it.
 */
#include "ui/ShowLeaderboardAnimater.h"

#include "ui/CanvasManager.h"

namespace nt::game {

bool& ShowLeaderboardAnimater::PressFlag(CanvasManager& canvas) const { return canvas.animationButtonShowLeaderboard; }

}  // namespace nt::game
