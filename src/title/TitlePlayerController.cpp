/*
 * Spins and tilts the sphere's core each frame and drives its tint alpha. A strike reported by
 * TitleParticleController sets flushFlag and zeroes t; the update then plays one flash, clears the
 * flag and returns to the resting alpha.
 */
#include "title/TitlePlayerController.h"

#include <cmath>

#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace nt::game {

namespace {
const int kTintColor = PropertyId("_TintColor");
}

void TitlePlayerController::OnStart() {
  if (auto* r = GetComponent<Renderer>()) playerSphereCoreMaterial = &r->material();
}

void TitlePlayerController::OnUpdate() {
  rotateFront += time().deltaTime * rotateSpeed;
  if (rotateFront > 360 || rotateFront < -360) rotateFront = 0;
  rot.x = rotateFront;
  // Truncation keeps the tilt in whole degrees: an acceleration of 0.5 gives 17.5, so 17.
  rot.y = static_cast<float>(TruncToInt(input().acceleration().x * 35));
  if (playerSphereCore) playerSphereCore->transform().SetLocalEulerAngles(rot);

  if (flushFlag) {
    FlushPlayerSphereCore();
    // The phase advances after drawing and ends at pi, so the sine rises from 0 to 1 and falls
    // back without being drawn below zero; the flash lasts pi / flushTime seconds.
    t += time().deltaTime * flushTime;
    if (t >= kPi) {
      t = 0;
      flushFlag = false;
    }
  } else {
    NonFlushPlayerSphereCore();
  }
}

void TitlePlayerController::FlushPlayerSphereCore() {
  // Alpha starts at the resting 0.25, peaks at 1 when t is pi / 2 and comes back, so neither end
  // jumps.
  playerSphereCoreColor.a = Lerp(0.25f, 1.0f, std::sin(t));
  if (playerSphereCoreMaterial) playerSphereCoreMaterial->SetColor(kTintColor, playerSphereCoreColor);
}

void TitlePlayerController::NonFlushPlayerSphereCore() {
  playerSphereCoreColor.a = 0.25f;
  if (playerSphereCoreMaterial) playerSphereCoreMaterial->SetColor(kTintColor, playerSphereCoreColor);
}

}  // namespace nt::game
