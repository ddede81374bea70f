/*
 * Turns its object by speed times frame time, whatever the frame rate.
 */
#include "player/PlayerAuraModeController.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace nt::game {

void PlayerAuraModeController::OnUpdate() { transform().Rotate(speed * time().deltaTime, Space::Self); }

}  // namespace nt::game
