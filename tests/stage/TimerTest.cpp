// The run timer and the time panel.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Graphic.h"
#include "stage/StageFixture.h"
#include "stage/StageUIController.h"
#include "stage/Timer.h"

namespace nt::test {
namespace {

using game::StageUIController;
using game::Timer;

// Runs the timer and the time panel together and checks the label, the alert's pulse, the panel's
// tint and the end of the run. The tests write countTime directly and then step one frame, from
// which the timer works out remainingTime as 60 minus countTime. The alert's alpha is passed on to
// the time panel with a fixed amount added. gameState decides whether the alert moves or holds.
class TimerTest : public StageFixture {
 protected:
  void SetUp() override {
    Build([this](Scene& s) {
      GameObject* o = s.CreateObject("Timer");
      timer = o->AddComponent<Timer>();
      timer->timeText = s.CreateObject("timeText")->AddComponent<Text>();
      timer->timeAlertPanel = s.CreateObject("timeAlertPanel")->AddComponent<Image>();
      timer->timeAlertPanel->color = kUnset;
      panel = s.CreateObject("StageUI")->AddComponent<StageUIController>();
      panel->TimePanel = s.CreateObject("TimePanel")->AddComponent<Image>();
      panel->TimePanel->color = kUnset;
    });
  }
  // Marks a panel as untouched: both images start with it, so an exact match later shows that
  // nothing wrote their colour.
  static constexpr Color kUnset{0.5f, 0.5f, 0.5f, 0.5f};
  Timer* timer = nullptr;
  StageUIController* panel = nullptr;
};

TEST_F(TimerTest, NothingAdvancesTheClockSoItShowsSixtyAndTouchesNoPanel) {
  EXPECT_EQ(timer->timeText->text(), "TIME\n");
  // Ten seconds of frames; a running clock would show 50 by now.
  Step(600);
  EXPECT_EQ(timer->timeText->text(), "60");
  EXPECT_EQ(timer->remainingTime, 60);
  EXPECT_EQ(timer->timeAlertPanel->color, kUnset);
  EXPECT_EQ(panel->TimePanel->color, kUnset);
  EXPECT_EQ(gm().gameState, 0);
}

TEST_F(TimerTest, TheLastTenSecondsPulseTheAlertAndTintTheTimePanel) {
  timer->countTime = 50.25f;
  Step();
  EXPECT_FLOAT_EQ(timer->remainingTime, 9.75f);
  EXPECT_NEAR(timer->timeAlertPanelColor.a, -0.25f, 1e-5f);
  EXPECT_NEAR(timer->timeAlertPanel->color.a, -0.25f, 1e-5f);
  EXPECT_EQ(timer->timeText->text(), "10");  // the nearest whole second
  // The tint is expected after the same single frame, so the panel has to see the alert alpha just
  // computed and not the one from the frame before.
  EXPECT_NEAR(panel->TimePanel->color.a, 0.39215687f - 0.25f, 1e-5f);
  // A quarter second later the pulse peaks.
  timer->countTime = 50.5f;
  Step();
  EXPECT_NEAR(timer->timeAlertPanelColor.a, 0, 1e-5f);
  timer->countTime = 50.75f;
  Step();
  EXPECT_NEAR(timer->timeAlertPanelColor.a, 0.25f, 1e-5f);
  EXPECT_EQ(timer->timeText->text(), "9");
}

TEST_F(TimerTest, TimeUpEndsTheRunOnceAndHidesTheLabel) {
  timer->countTime = 60.01f;
  Step();
  EXPECT_EQ(gm().gameState, 1);
  // 60 - 60.01 is slightly negative, so an exact 0 shows the value is clamped when time runs out.
  EXPECT_EQ(timer->remainingTime, 0);
  EXPECT_EQ(timer->timeAlertPanel->color.a, 0);
  EXPECT_FALSE(timer->timeText->enabled());
  EXPECT_EQ(timer->timeText->text(), "0");
  // The run is over: the alert holds, the time panel is still tinted from it.
  gm().gameState = 2;
  timer->countTime = 61;
  Step();
  EXPECT_EQ(gm().gameState, 2);
  // With the run over, 60 - 61 = -1 is no longer clamped.
  EXPECT_LT(timer->remainingTime, 0);
  EXPECT_EQ(timer->timeAlertPanelColor.a, 0);
  EXPECT_NEAR(panel->TimePanel->color.a, 0.39215687f, 1e-6f);
}

TEST_F(TimerTest, WhileTheRunIsNotPlayedTheAlertHoldsItsLastValue) {
  timer->countTime = 50.75f;
  Step();
  const float alpha = timer->timeAlertPanelColor.a;
  gm().gameState = 3;
  timer->countTime = 51.0f;
  Step();
  EXPECT_EQ(timer->timeAlertPanelColor.a, alpha);
  EXPECT_NEAR(panel->TimePanel->color.a, alpha + 0.39215687f, 1e-6f);
  // 9.25 and 9.0 both round to 9, so the label reads the same before and after.
  EXPECT_EQ(timer->timeText->text(), "9");
}

}  // namespace
}  // namespace nt::test
