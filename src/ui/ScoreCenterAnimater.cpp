/*
 * AnimationScoreText arms a flash and OnUpdate plays it, deriving size, colour and glow from one
 * sine. The run state is checked after the flash step, so in any state but 0 its values overrule
 * what the flash has just written.
 */
#include "ui/ScoreCenterAnimater.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "engine/Time.h"

namespace nt::game {

namespace {
const int kGlowColor = PropertyId("_GlowColor");
}  // namespace

void ScoreCenterAnimater::OnStart() { text = GetComponent<Text>(); }

void ScoreCenterAnimater::AnimationScoreText(const Color& color) {
  animateFlag = true;
  // A call during a running flash starts it over from the base look, with the new colour.
  t = 0;
  textHighlightColor.r = color.r;
  textHighlightColor.g = color.g;
  textHighlightColor.b = color.b;
  textGlowColor = color;
}

void ScoreCenterAnimater::OnUpdate() {
  if (animateFlag) {
    t += time().deltaTime * 4;
    if (t > kPi) {
      // With t back at 0 the sine below is 0, so the same frame also writes the base size and
      // colour and puts the glow out.
      t = 0;
      animateFlag = false;
      if (text) {
        text->fontSize = defaultFontSize;
        text->color = textFirstColor;
      }
    }
    const float s = std::sin(t);
    // Halfway, at t = pi / 2, the default size of 74 becomes 124.
    if (text) text->fontSize = static_cast<int>(std::lround(static_cast<float>(defaultFontSize) + s * 50));
    textColor.r = Lerp(textFirstColor.r, textHighlightColor.r, s);
    textColor.g = Lerp(textFirstColor.g, textHighlightColor.g, s);
    textColor.b = Lerp(textFirstColor.b, textHighlightColor.b, s);
    textColor.a = textFirstColor.a;
    if (text) text->color = textColor;
    textGlowColor.a = std::clamp(s, 0.0f, 1.0f);
    if (textMaterial) textMaterial->SetColor(kGlowColor, textGlowColor);
  }
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState == 0) return;
  if (animateFlag) {
    if (text) {
      text->fontSize = defaultFontSize;
      text->color = textColorWhite;
    }
    if (textMaterial) textMaterial->SetColor(kGlowColor, zeroColor);
    animateFlag = false;
  } else if (!(highlightFlag && *highlightFlag)) {
    if (text) text->color = textColorWhite;
  }
}

}  // namespace nt::game
