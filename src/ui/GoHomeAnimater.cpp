/*
 * Hands the ring animation the go-home flag by reference, so the base class can clear it.
 */
#include "ui/GoHomeAnimater.h"

#include "ui/CanvasManager.h"

namespace nt::game {

bool& GoHomeAnimater::PressFlag(CanvasManager& canvas) const { return canvas.animationButtonGoHome; }

}  // namespace nt::game
