#pragma once
// The run timer: a 60-second clock that shows the remaining whole seconds,
// pulses the red alert panel through the last ten and ends the run when the
// time is up. It measures countTime, which nothing in a run advances: the
// clock holds at 60 until something drives it.

#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class Timer : public SingletonComponent<Timer> {
 public:
  static constexpr std::string_view kTypeName = "Timer";
  static constexpr float maxTime = 60;
  static constexpr float kAlertTime = 10;  // seconds left when the alert starts

  float remainingTime = maxTime;
  float countTime = 0;
  Text* timeText = nullptr;        // scene
  Image* timeAlertPanel = nullptr;  // scene
  Color timeAlertPanelColor{1, 0, 0, 0};

  void OnStart() override;
  void OnUpdate() override;

 private:
  int shownSeconds_ = -1;  // the number the label holds (-1: its first text)
};

}  // namespace nt::game
