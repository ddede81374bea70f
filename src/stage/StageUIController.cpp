/*
 * While the time left is under the alert limit, the panel takes the timer's alert colour, whose
 * alpha of -0.25 to 0.25 is lifted here to about 0.14 to 0.64.
 */
#include "stage/StageUIController.h"

#include "stage/Timer.h"

namespace nt::game {

void StageUIController::OnUpdate() {
  Timer* timer = Timer::Instance();
  if (!timer || timer->remainingTime >= Timer::kAlertTime) return;
  TimePanelColor = timer->timeAlertPanelColor;
  TimePanelColor.a += kPanelAlpha;
  if (TimePanel) TimePanel->color = TimePanelColor;
}

}  // namespace nt::game
