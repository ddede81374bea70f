/*
 * Feeds SDL events to an SdlInput and checks what the engine's Input then reports: keys, pointer,
 * touches, tilt and presses of UI buttons. Hand-built events go straight to HandleEvent through
 * Feed, while changes to a virtual pad travel through SDL's own queue, which Pump drains. Key and
 * pointer state is read right after the event; tilt, the touch list and UI presses are read after
 * Frame, which updates the input and then steps the engine. The button and pad fixtures extend one
 * base, so each test starts with its own engine, input and SDL session.
 */
#include "platform/SdlInput.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace nt::platform {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Only the scancode identifies the key here. keysym.sym is not filled in, so a mapping that went
// by sym would fail these tests.
SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// Positions are window pixels with y growing downwards. The default `which` stands for an ordinary
// mouse; SDL_TOUCH_MOUSEID marks an event SDL made from a touch.
SDL_Event MouseButton(uint8_t button, bool down, int x, int y, uint32_t which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event MouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y downwards, so they scale
// with the screen size. On 800x600, (0.25, 0.25) is 200 across and 150 down, which the engine
// reports as (200, 450).
SDL_Event Finger(uint32_t type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  SdlInputTest() {
    GlobalLog().AddSink(capture);
    // Lets pad events through without a focused window; set before SDL starts so that it already
    // holds when a pad is attached.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_Init(SDL_INIT_EVENTS);
    engine = std::make_unique<Engine>(1);
    // The expected positions and steering values below are worked out from this size.
    engine->screen().SetSize(800, 600);
    input = std::make_unique<SdlInput>(*engine);
  }
  ~SdlInputTest() override {
    // The input was built on the engine, so it goes first, and both go before SDL shuts down. The
    // log sink is removed last and so still hears the teardown.
    input.reset();
    engine.reset();
    SDL_Quit();
    GlobalLog().RemoveSink(capture.get());
  }

  // What the window loop does between frames, then the frame itself.
  void Frame() {
    // Update runs before the step, so the step sees this frame's tilt.
    input->Update(kDt);
    engine->Step(kDt);
  }
  void Feed(const SDL_Event& e) { input->HandleEvent(e); }
  // Drains SDL's own queue into the input, as the window loop's poll does.
  void Pump() {
    // Reads the devices now, so that a virtual axis or button set just before has its event queued
    // when the loop polls.
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input->HandleEvent(e);
  }
  Input& in() { return engine->input(); }

  std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SdlInput> input;
};

TEST_F(SdlInputTest, KeysMapToEngineKeys) {
  const struct {
    SDL_Scancode code;
    Key key;
  } cases[] = {
      {SDL_SCANCODE_UP, Key::Up},         {SDL_SCANCODE_DOWN, Key::Down},     {SDL_SCANCODE_LEFT, Key::Left},
      {SDL_SCANCODE_RIGHT, Key::Right},   {SDL_SCANCODE_SPACE, Key::Space},   {SDL_SCANCODE_ESCAPE, Key::Escape},
      {SDL_SCANCODE_RETURN, Key::Enter},  {SDL_SCANCODE_KP_ENTER, Key::Enter}, {SDL_SCANCODE_A, Key::A},
      {SDL_SCANCODE_D, Key::D},           {SDL_SCANCODE_W, Key::W},           {SDL_SCANCODE_S, Key::S},
      {SDL_SCANCODE_F11, Key::F11},       {SDL_SCANCODE_TAB, Key::Tab},       {SDL_SCANCODE_LSHIFT, Key::Shift},
      {SDL_SCANCODE_RSHIFT, Key::Shift},  {SDL_SCANCODE_P, Key::P},           {SDL_SCANCODE_PAUSE, Key::Pause},
      {SDL_SCANCODE_AC_BACK, Key::Escape},  // a phone's back button
  };
  // The frame after each release keeps the cases apart: RETURN and KP_ENTER share Key::Enter, and
  // the second must show up as a fresh press.
  for (const auto& c : cases) {
    SCOPED_TRACE(KeyName(c.key));
    Feed(KeyEvent(c.code, true));
    EXPECT_TRUE(in().GetKey(c.key));
    EXPECT_TRUE(in().GetKeyDown(c.key));
    Frame();
    Feed(KeyEvent(c.code, false));
    EXPECT_FALSE(in().GetKey(c.key));
    EXPECT_TRUE(in().GetKeyUp(c.key));
    Frame();
  }
  Feed(KeyEvent(SDL_SCANCODE_Q, true));  // not a game key: ignored
  // Covers the whole enum, so it also proves that no key from the loop above was left held.
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) EXPECT_FALSE(in().GetKey(static_cast<Key>(k)));
}

TEST_F(SdlInputTest, HeldArrowRampsTheTiltAndLosingFocusLetsGo) {
  Feed(KeyEvent(SDL_SCANCODE_RIGHT, true));
  // 30 frames of 1/60 s make half a second, enough for the ramp to reach full tilt.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(in().acceleration().x, 1.0f);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Feed(focus);
  // Checked before any Frame: the key is let go while the event itself is handled.
  EXPECT_FALSE(in().GetKey(Key::Right));
  EXPECT_FALSE(in().focused());
  EXPECT_TRUE(in().focusLostThisFrame());
  // The tilt ramps back rather than dropping at once, so it gets the same half second to return to
  // level.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(in().acceleration().x, 0.0f);
  EXPECT_FALSE(in().focusLostThisFrame());  // one frame's news
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Feed(focus);
  EXPECT_TRUE(in().focused());
}

TEST_F(SdlInputTest, AFocusLossTheGameIsNotToHearOfStillReleasesTheKeys) {
  // This silences only focusLostThisFrame. The keys must still be released, because a key let go
  // while another window has the focus sends no key-up here and would stay held.
  in().SetReportFocusLoss(false);
  Feed(KeyEvent(SDL_SCANCODE_LEFT, true));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Feed(focus);
  EXPECT_FALSE(in().GetKey(Key::Left));
  EXPECT_FALSE(in().focused());
  EXPECT_FALSE(in().focusLostThisFrame());
}

TEST_F(SdlInputTest, LeftMouseButtonIsThePointerWithTheOriginAtTheBottomLeft) {
  Feed(MouseButton(SDL_BUTTON_LEFT, true, 100, 50));
  EXPECT_TRUE(in().pointerDownThisFrame());
  EXPECT_TRUE(in().pointerHeld());
  // y is flipped against the screen height: 600 - 50 = 550.
  EXPECT_EQ(in().pointerPosition(), Vec2(100, 550));
  Frame();
  Feed(MouseMotion(300, 600));
  // Motion moves the pointer at once, without a frame; y = 600 is the bottom edge and becomes 0.
  EXPECT_EQ(in().pointerPosition(), Vec2(300, 0));
  Feed(MouseButton(SDL_BUTTON_LEFT, false, 300, 600));
  EXPECT_TRUE(in().pointerUpThisFrame());
  EXPECT_FALSE(in().pointerHeld());
}

TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreNotCountedTwice) {
  // The finger event already drives the pointer, so taking its mouse copy as well would make one
  // tap count as two presses.
  Feed(MouseButton(SDL_BUTTON_LEFT, true, 100, 50, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(in().pointerDownThisFrame());
}

TEST_F(SdlInputTest, RightMouseButtonSteersByTheOffsetFromTheCentre) {
  Feed(MouseButton(SDL_BUTTON_RIGHT, true, 600, 300));
  Frame();
  // The offset from the centre is divided by half the width: (600 - 400) / 400 = 0.5. Unlike the
  // arrow keys there is no ramp, so one frame is enough.
  EXPECT_FLOAT_EQ(in().acceleration().x, 0.5f);
  Feed(MouseMotion(0, 300));
  Frame();
  EXPECT_FLOAT_EQ(in().acceleration().x, -1.0f);
  EXPECT_FALSE(in().pointerHeld());  // steering is not a tap
  Feed(MouseButton(SDL_BUTTON_RIGHT, false, 0, 300));
  Frame();
  EXPECT_FLOAT_EQ(in().acceleration().x, 0.0f);
  Feed(MouseMotion(700, 300));  // no button: no steering
  Frame();
  EXPECT_FLOAT_EQ(in().acceleration().x, 0.0f);
}

TEST_F(SdlInputTest, FingersAreTouchesAndTheFirstIsThePointer) {
  Feed(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  EXPECT_TRUE(in().pointerDownThisFrame());
  EXPECT_EQ(in().pointerPosition(), Vec2(200, 450));
  Frame();
  // The pointer answered straight after the event, but the touch list is read only after a frame.
  ASSERT_EQ(in().touchCount(), 1);
  EXPECT_EQ(in().touch(0).id, 7);
  EXPECT_EQ(in().touch(0).phase, Touch::Phase::Began);
  EXPECT_EQ(in().touch(0).position, Vec2(200, 450));

  Feed(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f));  // a second finger is only a touch
  Frame();
  ASSERT_EQ(in().touchCount(), 2);
  EXPECT_EQ(in().touch(0).phase, Touch::Phase::Stationary);
  EXPECT_EQ(in().touch(1).phase, Touch::Phase::Began);
  EXPECT_EQ(in().pointerPosition(), Vec2(200, 450));

  Feed(Finger(SDL_FINGERMOTION, 7, 1.0f, 0.0f));
  // The top right corner: x = 1 gives 800, and y = 0 at the top gives 600.
  EXPECT_EQ(in().pointerPosition(), Vec2(800, 600));
  Frame();
  EXPECT_EQ(in().touch(0).phase, Touch::Phase::Moved);

  Feed(Finger(SDL_FINGERUP, 7, 1.0f, 0.0f));
  EXPECT_TRUE(in().pointerUpThisFrame());
  Frame();
  // A lifted finger stays listed for one frame with phase Ended, so the count drops only after the
  // next frame.
  ASSERT_EQ(in().touchCount(), 2);
  EXPECT_EQ(in().touch(0).phase, Touch::Phase::Ended);
  Frame();
  ASSERT_EQ(in().touchCount(), 1);
  // Finger 8 has moved from index 1 to index 0. An index is good for one frame only; follow a
  // finger by its id.
  EXPECT_EQ(in().touch(0).id, 8);

  // With the first finger gone, the remaining one does not take the pointer
  // over mid-gesture; the next finger down does.
  Feed(Finger(SDL_FINGERDOWN, 9, 0.0f, 1.0f));
  EXPECT_TRUE(in().pointerDownThisFrame());
  EXPECT_EQ(in().pointerPosition(), Vec2(0, 0));
}

TEST_F(SdlInputTest, MoreFingersThanTouchSlotsAreDropped) {
  for (int i = 0; i < Input::kMaxTouches + 3; ++i) Feed(Finger(SDL_FINGERDOWN, 100 + i, 0.5f, 0.5f));
  Frame();
  EXPECT_EQ(in().touchCount(), Input::kMaxTouches);
  // The three dropped fingers send their up events too, and these must not disturb the list.
  for (int i = 0; i < Input::kMaxTouches + 3; ++i) Feed(Finger(SDL_FINGERUP, 100 + i, 0.5f, 0.5f));
  // The first frame reports the fingers as Ended, the second removes them.
  Frame();
  Frame();
  EXPECT_EQ(in().touchCount(), 0);
}

// --- Enter and Space on the scene's buttons ---

class SdlInputButtonTest : public SdlInputTest {
 protected:
  // The listener keeps the `presses` pointer, so the counter must stay alive for as long as the
  // button can be pressed.
  Button* AddButton(Scene& s, Transform* canvas, const char* name, Vec2 pos, int* presses) {
    GameObject* o = s.CreateObject(name, canvas);
    o->transform().SetLocalPosition(Vec3(pos, 0));
    o->AddComponent<RectTransform>();
    auto* b = o->AddComponent<Button>();
    b->AddListener([presses] { ++*presses; });
    return b;
  }
  Transform* AddCanvas(Scene& s, const char* name) {
    GameObject* o = s.CreateObject(name);
    o->AddComponent<RectTransform>()->stretch = true;
    o->AddComponent<Canvas>();
    return &o->transform();
  }
  // The key is held through a whole frame because the UI takes presses during the step. The name
  // hides the Key enum in plain use, but Key::Enter still works, since a name before :: is never
  // looked up as a function.
  void Key(SDL_Scancode code) {
    Feed(KeyEvent(code, true));
    Frame();
    Feed(KeyEvent(code, false));
    Frame();
  }
};

// The keys reach the scene's UI in the next frame (the UI system's own
// rules are tested with the engine).
TEST_F(SdlInputButtonTest, EnterOrSpacePressTheOnlyButtonAndChooseAmongSeveral) {
  int start = 0, other = 0;
  Button* otherButton = nullptr;
  engine->RegisterScene("S", [&](Scene& s) {
    Transform* ui = AddCanvas(s, "UI");
    AddButton(s, ui, "Start", {0, 100}, &start);
    otherButton = AddButton(s, ui, "Other", {0, -100}, &other);
    // Leaves Start as the only button that can be pressed, so Enter needs no choice first.
    otherButton->interactable = false;
  });
  engine->LoadScene("S");
  Frame();

  Feed(KeyEvent(SDL_SCANCODE_RETURN, true));
  EXPECT_EQ(start, 0);  // not between frames
  Frame();
  EXPECT_EQ(start, 1);
  Feed(KeyEvent(SDL_SCANCODE_RETURN, true, true));  // auto-repeat presses nothing more
  Frame();
  EXPECT_EQ(start, 1);
  Feed(KeyEvent(SDL_SCANCODE_RETURN, false));
  Key(SDL_SCANCODE_SPACE);
  EXPECT_EQ(start, 2);

  // Two to choose from: the focus stays where it was, on Start; Tab moves it.
  otherButton->interactable = true;
  // Tab moves the focus from Start to Other, so the Enter that follows raises `other` to 1 and
  // leaves `start` at 2.
  Key(SDL_SCANCODE_TAB);
  Key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(other, 1);
}

TEST_F(SdlInputButtonTest, EnterWithoutASceneOrButtonsIsOnlyAKey) {
  Feed(KeyEvent(SDL_SCANCODE_RETURN, true));
  EXPECT_TRUE(in().GetKey(Key::Enter));
  Frame();
  engine->RegisterScene("Empty", [](Scene&) {});
  engine->LoadScene("Empty");
  // Enter is still held from before the scene was loaded, so it is released first to give the
  // empty scene a new press.
  Feed(KeyEvent(SDL_SCANCODE_RETURN, false));
  Feed(KeyEvent(SDL_SCANCODE_RETURN, true));
  Frame();
  EXPECT_TRUE(in().GetKey(Key::Enter));
}

// --- game controllers, through SDL's virtual joysticks ---

class SdlInputPadTest : public SdlInputTest {
 protected:
  // Done here and not in a constructor because ASSERT_* and GTEST_SKIP return from the function
  // they stand in; from SetUp they also keep the test body from running.
  void SetUp() override {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // One axis and one button for each controller constant, so Stick and Button can use those
    // constants directly as joystick indices.
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "Test pad";
    deviceIndex = SDL_JoystickAttachVirtualEx(&d);
    if (deviceIndex < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    // Delivers the device-added event on which the input opens the pad. SDL_JoystickFromInstanceID
    // finds only opened joysticks, so this has to come first.
    Pump();
    ASSERT_EQ(input->openControllers(), 1);
    // The device index is a place in the current list and can shift; the instance id stays with
    // the pad and is what its later events carry.
    padId = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    joystick = SDL_JoystickFromInstanceID(padId);
    ASSERT_NE(joystick, nullptr);
  }
  void TearDown() override {
    // A test that unplugs the pad itself sets deviceIndex to -1, so the pad is not detached twice.
    // This also runs after a skipped SetUp.
    if (deviceIndex >= 0) {
      SDL_JoystickDetachVirtual(deviceIndex);
      Pump();
    }
  }
  void Stick(float x) {
    // x must lie within -1 to 1; anything beyond does not fit in the 16-bit axis value.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767));
    Pump();
    Frame();
  }
  // No Frame here, since keys change as soon as the event is handled. The name hides the Button
  // component in this fixture.
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
    Pump();
  }

  int deviceIndex = -1;
  SDL_JoystickID padId = -1;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(SdlInputPadTest, LeftStickTiltsPastItsDeadZone) {
  // The last case shows that the travel past the dead zone is rescaled: with a dead zone of 0.15,
  // (0.575 - 0.15) / (1 - 0.15) = 0.5. Tilt therefore starts from 0 at the edge instead of
  // jumping.
  const struct {
    float stick;
    float tilt;
  } cases[] = {{0.1f, 0}, {-0.14f, 0}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {0.575f, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stick);
    Stick(c.stick);
    EXPECT_NEAR(in().acceleration().x, c.tilt, 0.001f);
  }
}

TEST_F(SdlInputPadTest, UnpluggingThePadLetsGoOfItsTiltAndButtons) {
  Stick(1.0f);
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_TRUE(in().GetKey(Key::Left));
  SDL_JoystickDetachVirtual(deviceIndex);
  deviceIndex = -1;
  Pump();
  EXPECT_EQ(input->openControllers(), 0);
  // The key is already up once the removal is handled; the tilt below needs a frame.
  EXPECT_FALSE(in().GetKey(Key::Left));
  Frame();
  EXPECT_FLOAT_EQ(in().acceleration().x, 0.0f);
}

TEST_F(SdlInputPadTest, PadButtonsAndKeysShareAKeyWithoutCancellingEachOther) {
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Feed(KeyEvent(SDL_SCANCODE_RIGHT, true));
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  // The keyboard still holds Right after the pad lets go; the key comes up only when both have.
  EXPECT_TRUE(in().GetKey(Key::Right));
  Feed(KeyEvent(SDL_SCANCODE_RIGHT, false));
  EXPECT_FALSE(in().GetKey(Key::Right));
  Button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_TRUE(in().GetKey(Key::Escape));
}

TEST_F(SdlInputPadTest, PadAccelerometerTiltsTheGameRightWhenTheRightSideDips) {
  // A pad rolled 30 degrees to the right: gravity's reaction leans towards
  // its left (-x) and stays mostly up (+y).
  SDL_Event e{};
  e.type = SDL_CONTROLLERSENSORUPDATE;
  e.csensor.which = padId;
  e.csensor.sensor = SDL_SENSOR_ACCEL;
  // sin 30° = 0.5 and cos 30° = 0.866. The input divides by standard gravity and changes axes: the
  // pad's -x becomes tilt +x, and its +y becomes -z.
  e.csensor.data[0] = -0.5f * SDL_STANDARD_GRAVITY;
  e.csensor.data[1] = 0.866f * SDL_STANDARD_GRAVITY;
  e.csensor.data[2] = 0;
  Feed(e);
  Frame();
  EXPECT_NEAR(in().acceleration().x, 0.5f, 1e-4f);
  EXPECT_NEAR(in().acceleration().z, -0.866f, 1e-4f);  // like a phone lying face up

  // Another pad's sensor is not ours to read.
  e.csensor.which = padId + 100;
  e.csensor.data[0] = 0.9f * SDL_STANDARD_GRAVITY;
  Feed(e);
  Frame();
  // Had the other pad's reading been taken, x would now be -0.9.
  EXPECT_NEAR(in().acceleration().x, 0.5f, 1e-4f);

  // Unplugged, the game reads level again.
  SDL_JoystickDetachVirtual(deviceIndex);
  deviceIndex = -1;
  Pump();
  Frame();
  EXPECT_FLOAT_EQ(in().acceleration().x, 0.0f);
}

TEST_F(SdlInputPadTest, PadButtonsAreTheNavigationKeys) {
  const struct {
    SDL_GameControllerButton button;
    Key key;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, Key::Enter},          {SDL_CONTROLLER_BUTTON_B, Key::Escape},
      {SDL_CONTROLLER_BUTTON_START, Key::Pause},      {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::Tab},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(KeyName(c.key));
    Button(c.button, true);
    EXPECT_TRUE(in().GetKeyDown(c.key));
    // The right shoulder is a plain Tab; only the left one adds Shift.
    EXPECT_FALSE(in().GetKey(Key::Shift));
    Frame();
    Button(c.button, false);
    EXPECT_FALSE(in().GetKey(c.key));
    Frame();
  }
  // The left shoulder goes back: Shift+Tab.
  Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  EXPECT_TRUE(in().GetKeyDown(Key::Tab));
  EXPECT_TRUE(in().GetKey(Key::Shift));
  Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
  EXPECT_FALSE(in().GetKey(Key::Tab));
  EXPECT_FALSE(in().GetKey(Key::Shift));
}

TEST_F(SdlInputPadTest, PadAButtonPressesTheOnlyButton) {
  int presses = 0;
  engine->RegisterScene("S", [&](Scene& s) {
    GameObject* ui = s.CreateObject("UI");
    ui->AddComponent<RectTransform>()->stretch = true;
    ui->AddComponent<Canvas>();
    GameObject* o = s.CreateObject("Start", &ui->transform());
    o->AddComponent<RectTransform>();
    // Qualified because plain Button means the fixture's member function here.
    o->AddComponent<nt::Button>()->AddListener([&] { ++presses; });
  });
  engine->LoadScene("S");
  Button(SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  Button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(presses, 1);
}

TEST_F(SdlInputPadTest, ControllerEventsForUnknownDevicesAreHarmless) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEADDED;
  // An added event carries a device index, while the removed and axis events below carry an
  // instance id.
  e.cdevice.which = 99;  // no such device index
  Feed(e);
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = padId + 50;
  Feed(e);
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = padId + 50;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = 32767;
  Feed(e);
  Frame();
  // The real pad is still open, and the full deflection from the unknown one has not reached the
  // tilt.
  EXPECT_EQ(input->openControllers(), 1);
  EXPECT_FLOAT_EQ(in().acceleration().x, 0.0f);
}

}  // namespace
}  // namespace nt::platform
