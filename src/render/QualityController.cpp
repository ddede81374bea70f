#include "render/QualityController.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/PrefsStore.h"
#include "engine/Screen.h"

namespace nt::game {

QualityController::Size QualityController::StepSize(int rate, int screenWidth, int screenHeight) {
  if (screenHeight <= 0) return {std::max(screenWidth, 0), 0};
  const float s = std::min(static_cast<float>(rate) / static_cast<float>(screenHeight), 1.0f);
  return {TruncToInt(static_cast<float>(screenWidth) * s), TruncToInt(static_cast<float>(screenHeight) * s)};
}

int QualityController::StoredStep() {
  const int v = PrefsStore::Active().GetInt(PLAYER_QUALITY_KEY, -1);
  return v == 500 || v == 720 || v == kFullSize ? v : -1;
}

void QualityController::OnStart() {
  if (buttonSetQuality500) buttonSetQuality500->AddListener([this] { SetResolution500(); });
  if (buttonSetQuality720) buttonSetQuality720->AddListener([this] { SetResolution720(); });
  if (buttonSetQualityOriginal) buttonSetQualityOriginal->AddListener([this] { SetResolutionOriginal(); });
  // Without a stored step, the 500-line step: the boot scene's own size,
  // given again for the screen as it is now (a scene started directly, or a
  // window resized since), so the picture keeps the screen's shape.
  int step = StoredStep();
  if (step < 0) step = 500;
  step_ = step;
  ResizeStep();
  ShowStep(step);
}

void QualityController::OnUpdate() {
  const Screen& screen = engine().screen();
  const int w = screen.width(), h = screen.height();
  if (w <= 0 || h <= 0 || sizedForHeight_ <= 0) return;
  // 2%: more than the rounding of a page's pixels at a reduced scale.
  const float shape = static_cast<float>(w) * static_cast<float>(sizedForHeight_);
  const float was = static_cast<float>(sizedForWidth_) * static_cast<float>(h);
  if (std::fabs(shape - was) > 0.02f * was) ResizeStep();
}

void QualityController::ResizeStep() { Resize(step_ == kFullSize ? engine().screen().displayHeight() : step_); }

void QualityController::Resize(int rate) {
  const Screen& screen = engine().screen();
  // For the display: the renderer draws the target at the screen's share.
  const Size size = StepSize(rate, screen.displayWidth(), screen.displayHeight());
  width = size.width;
  height = size.height;
  sizedForWidth_ = screen.width();
  sizedForHeight_ = screen.height();
  // A zero-sized target would draw nothing at all.
  if (renderTexture && width > 0 && height > 0) renderTexture->SetSize(width, height);
}

void QualityController::SetResolution(int rate) {
  Resize(rate);
  if (SETap) SETap->PlayOneShot(1.0f);
}

void QualityController::Choose(int storedStep) {
  step_ = storedStep;
  PrefsStore& prefs = PrefsStore::Active();
  prefs.SetInt(PLAYER_QUALITY_KEY, storedStep);
  prefs.Save();
  ShowStep(storedStep);
}

void QualityController::SetResolution500() {
  SetResolution(500);
  Choose(500);
}

void QualityController::SetResolution720() {
  SetResolution(720);
  Choose(720);
}

void QualityController::SetResolutionOriginal() {
  SetResolution(engine().screen().displayHeight());
  Choose(kFullSize);
}

void QualityController::ShowStep(int storedStep) {
  const int index = storedStep == 500 ? 0 : storedStep == 720 ? 1 : 2;
  for (size_t i = 0; i < stepImages.size(); ++i) {
    if (stepImages[i]) stepImages[i]->color = static_cast<int>(i) == index ? selectedColor : idleColor;
  }
}

}  // namespace nt::game
