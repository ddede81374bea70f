/*
 * Turns the object a little further each frame; the transform holds the accumulated angle.
 */
#include "spawn/GemCylinderController.h"

#include "engine/Transform.h"

namespace nt::game {

void GemCylinderController::OnUpdate() { transform().Rotate(axisY, speed, Space::Self); }

}  // namespace nt::game
