/*
 * Derives the time left from countTime each frame, then runs the alert, the end of the run and the
 * label in that order, so the label sees the time already clamped to zero.
 */
#include "stage/Timer.h"

#include <charconv>
#include <cmath>

#include "core/GameManager.h"

namespace nt::game {

void Timer::OnStart() {
  remainingTime = maxTime;
  countTime = 0;
  // No count from 60 down to 0 equals -1, so the first update replaces this opening text.
  shownSeconds_ = -1;
  if (timeText) timeText->SetText("TIME\n");
}

void Timer::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  remainingTime = maxTime - countTime;
  if (gm->gameState == 0 && remainingTime < kAlertTime) {
    // This reduces to a quarter of the sine, one swing a second: 9.25 seconds left gives 0.25,
    // 9.75 gives -0.25.
    timeAlertPanelColor.a = (std::sin(2 * kPi * remainingTime) + 1) * 0.25f - 0.25f;
    if (timeAlertPanel) timeAlertPanel->color = timeAlertPanelColor;
  }
  if (gm->gameState == 0 && remainingTime < 0) {
    remainingTime = 0;
    timeAlertPanelColor.a = 0;
    if (timeAlertPanel) timeAlertPanel->color = timeAlertPanelColor;
    // Leaving state 0 keeps both blocks above from running again.
    gm->gameState = 1;
    if (timeText) timeText->SetEnabled(false);
  }
  // Whole seconds, to the nearest; the label is rewritten only when they change.
  const int seconds = static_cast<int>(std::lround(remainingTime));
  if (timeText && seconds != shownSeconds_) {
    shownSeconds_ = seconds;
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, seconds);
    timeText->SetText(std::string_view(digits, static_cast<size_t>(end - digits)));
  }
}

}  // namespace nt::game
