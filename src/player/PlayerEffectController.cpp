/*
 * Runs a short sine pulse on the shell's scale and tint whenever t is set below 1, and idles once
 * t reaches 1.
 */
#include "player/PlayerEffectController.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"
#include "engine/Time.h"

namespace nt::game {

namespace {
int TintColorId() {
  static const int id = PropertyId("_TintColor");
  return id;
}
constexpr float kPulseRate = 7.5f;  // a pulse lasts 1/7.5 s
}  // namespace

void PlayerEffectController::OnStart() {
  auto* renderer = GetComponent<Renderer>();
  material = renderer ? renderer->sharedMaterial() : nullptr;
  if (material) material->SetColor(TintColorId(), objColor);
}

void PlayerEffectController::OnUpdate() {
  if (t >= 1) return;
  // The clamp makes the last step land on t = 1, where the wave is about 0, so scale 0.2 and white
  // are written before updates stop.
  t = std::min(t + time().deltaTime * kPulseRate, 1.0f);
  const float wave = std::sin(t * kPi);
  const float s = wave * 0.05f + 0.2f;
  scale = Vec3(s);
  transform().SetLocalScale(scale);
  // White → orange at mid-pulse → white; red and alpha stay.
  objColor.b = 1 - wave;
  objColor.g = 1 - 0.5f * wave;
  if (material) material->SetColor(TintColorId(), objColor);
}

}  // namespace nt::game
