/*
 * Plugs in a virtual pad that records its rumble calls and checks what SdlVibration sends to it
 * and writes to the log. A call runs from Vibrate through SDL to RecordRumble, which fills the
 * fixture's Motors through the pad's userdata pointer. SdlInput is there to open the pad, so
 * PlugRumblePad has to succeed before a test can expect any rumble.
 */
#include "platform/SdlVibration.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/SdlInput.h"

namespace nt::platform {
namespace {

struct Motors {
  int calls = 0;
  Uint16 low = 0, high = 0;
};

// Keeps only the last strengths but counts every call; returning 0 tells SDL that the rumble
// worked.
int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
  auto* m = static_cast<Motors*>(userdata);
  ++m->calls;
  m->low = low;
  m->high = high;
  return 0;
}

class SdlVibrationTest : public ::testing::Test {
 protected:
  SdlVibrationTest() {
    GlobalLog().AddSink(capture);
    SDL_Init(SDL_INIT_EVENTS);
    input = std::make_unique<SdlInput>(engine);
  }
  ~SdlVibrationTest() override {
    // Detached and pumped while the input still exists, so it sees the removal, and before
    // `motors`, which the pad points to, is destroyed.
    if (deviceIndex >= 0) SDL_JoystickDetachVirtual(deviceIndex);
    Pump();
    input.reset();
    SDL_Quit();
    GlobalLog().RemoveSink(capture.get());
  }
  void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) input->HandleEvent(e);
  }
  // A pad that can rumble, opened by the input backend as a plugged-in pad is.
  bool PlugRumblePad() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "Rumble pad";
    d.userdata = &motors;
    d.Rumble = RecordRumble;
    deviceIndex = SDL_JoystickAttachVirtualEx(&d);
    Pump();
    return deviceIndex >= 0 && input->openControllers() == 1;
  }

  std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
  Engine engine{1};
  std::unique_ptr<SdlInput> input;
  SdlVibration vibration;
  Motors motors;
  int deviceIndex = -1;
};

TEST_F(SdlVibrationTest, RumblesAnOpenPad) {
  if (!PlugRumblePad()) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
  vibration.Vibrate(500);
  EXPECT_EQ(vibration.lastRumbled(), 1);
  EXPECT_EQ(motors.calls, 1);
  EXPECT_GT(motors.low, 0);
  EXPECT_GT(motors.high, 0);
  vibration.VibrateFrequency(0);  // means nothing here
  EXPECT_EQ(motors.calls, 1);
  EXPECT_TRUE(capture->Contains("Vibrate 500 ms"));
}

TEST_F(SdlVibrationTest, WithoutAPadEachCallIsOneLogLine) {
  vibration.Vibrate(500);
  EXPECT_EQ(vibration.lastRumbled(), 0);
  // Exactly one entry, so setting up the fixture must log nothing either.
  EXPECT_EQ(capture->entries().size(), 1u);
  EXPECT_TRUE(capture->Contains("no controller"));
}

TEST_F(SdlVibrationTest, NoDurationNoRumble) {
  if (!PlugRumblePad()) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
  vibration.Vibrate(0);
  vibration.Vibrate(-20);
  // Not even a call with zero strength may reach the pad, for a zero or a negative duration.
  EXPECT_EQ(motors.calls, 0);
  EXPECT_EQ(vibration.lastRumbled(), 0);
}

}  // namespace
}  // namespace nt::platform
