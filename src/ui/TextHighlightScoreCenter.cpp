/*
 * Writes the glow colour into the material every frame and keeps the colour found at start for
 * putting back.
 */
#include "ui/TextHighlightScoreCenter.h"

#include <cmath>

#include "engine/Time.h"

namespace nt::game {

namespace {
const int kGlowColor = PropertyId("_GlowColor");
constexpr float kPi = 3.14159265f;
}  // namespace

void TextHighlightScoreCenter::OnStart() {
  if (material) {
    firstGlow_ = material->GetColor(kGlowColor);
    saved_ = true;
  }
}

void TextHighlightScoreCenter::OnDestroyed() {
  // Without saved_, a component destroyed before OnStart would overwrite the material's glow with
  // the zero default of firstGlow_.
  if (material && saved_) material->SetColor(kGlowColor, firstGlow_);
}

void TextHighlightScoreCenter::Highlight() {
  t += time().deltaTime * highlightSpeed;
  if (t > kPi || !highlightFlag) t = 0;
  color.a = std::sin(t) * 0.4f;
  if (material) material->SetColor(kGlowColor, color);
}

}  // namespace nt::game
