/*
 * Runs the controller inside the full in-game scene and checks steering, the speed limit, the
 * fades and the buttons. Most tests advance whole frames and then look at flags, volumes and the
 * scene history. The steering and clamp tests call the controller directly instead, so that other
 * per-frame rules cannot change the speed in between. Speeds are negative when moving forward, so
 * a faster run has a smaller number. The opening fade takes 60 frames, which is why button tests
 * first step 61.
 */
#include <gtest/gtest.h>

#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/RunFixture.h"
#include "engine/UISystem.h"
#include "scenes/SceneBuilders.h"
#include "spawn/AudioManager.h"
#include "ui/CurtainController.h"

namespace nt::test {
namespace {

using game::GameController;
using game::GameManager;

class GameControllerTest : public RunFixture {
 protected:
  void SetUp() override {
    Load(game::kInGameScene);
    controller = scene().FindComponent<GameController>();
    ASSERT_NE(controller, nullptr);
  }
  // Sets every input of the formula and calls the gyro step without running a frame, so the angle
  // depends on the arguments alone.
  float Steer(float x, float speed, float handling = 1, float dt = kDt) {
    engine->input().SetAcceleration({x, 0.2f, -0.9f});
    gm().playerSpeed = speed;
    gm().playerHandling = handling;
    engine->time().deltaTime = dt;
    controller->UserInterfaceGyro();
    return gm().playerAngle;
  }
  // True only for an accepted press; a button that is disabled or not interactive gives false.
  bool Press(const char* name) {
    return scene().GetSystem<UISystem>().PressByName(name) == UISystem::PressResult::Pressed;
  }
  // Belongs to the scene loaded in SetUp. After a restart the new scene has its own controller,
  // which must be looked up again.
  GameController* controller = nullptr;
};

TEST_F(GameControllerTest, SteeringDeadZoneAndFormula) {
  struct Case {
    float x, speed, handling, angle;
  };
  // The rows fit angle = -x * (0.5 - speed / 10) * handling / 60. For x 0.5, speed -25 and
  // handling 2 the factor is 3, giving -0.5 * 3 * 2 / 60 = -0.05.
  const Case cases[] = {
      {0.004f, -5, 1, 0},                  // inside the dead zone
      {-0.004f, -5, 1, 0},
      {0.005f, -5, 1, -0.005f / 60},       // the edge is outside it
      {0.5f, -5, 1, -0.5f / 60},           // ≈ -0.00833
      {0.5f, -15, 1, -0.5f * 2 / 60},      // faster turns faster
      {0.5f, -25, 2, -0.5f * 3 * 2 / 60},
      {0.5f, 0, 1, -0.5f * 0.5f / 60},     // run over: factor 0.5
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Steer(c.x, c.speed, c.handling), c.angle, 1e-7) << c.x << " " << c.speed;
    EXPECT_EQ(gm().deviceAcc.x, c.x);  // raw, before the dead zone
  }
}

TEST_F(GameControllerTest, ClampsToTheFastestSpeed) {
  Step();
  // -30 is beyond the limit of -25, so the clamp has to raise the number, not lower it.
  gm().maxPlayerSpeed = -25;
  gm().playerSpeed = -30;
  controller->OnUpdate();
  EXPECT_EQ(gm().playerSpeed, -25);
}

TEST_F(GameControllerTest, OpeningFadeEnablesTheButtonsAndRaisesTheWarp) {
  auto* curtain = game::CurtainController::Instance();
  auto* warp = game::AudioManager::Instance()->SEWarp;
  EXPECT_FALSE(controller->buttonInGameRestart->enabled());
  // The curtain starts at 1 and loses 1/60 a frame while the warp sound rises towards 0.2, so 30
  // frames leave both halfway.
  Step(30);
  EXPECT_NEAR(curtain->curtainAlpha, 0.5f, 1e-4);
  EXPECT_NEAR(warp->volume(), 0.1f, 1e-4);
  EXPECT_FALSE(Press("buttonInGameRestart"));  // not yet
  Step(31);
  EXPECT_EQ(curtain->curtainAlpha, 0);
  EXPECT_FALSE(controller->startFlag);
  EXPECT_NEAR(warp->volume(), 0.2f, 1e-6);
  EXPECT_TRUE(controller->buttonInGameRestart->enabled());
  EXPECT_TRUE(controller->buttonInGameTitle->enabled());
  EXPECT_FALSE(controller->buttonGrayCurtain->enabled());
}

TEST_F(GameControllerTest, RestartFadesOutAndLoadsANewRun) {
  Step(61);
  ASSERT_TRUE(Press("buttonInGameRestart"));
  EXPECT_TRUE(controller->restartFlag);
  EXPECT_FALSE(controller->buttonInGameTitle->enabled());  // the other no longer reacts
  EXPECT_FALSE(Press("buttonInGameTitle"));
  // The closing fade also lasts about 60 frames: after 59 the old scene is still the only one in
  // the history, and two more frames complete the change.
  Step(59);
  EXPECT_EQ(engine->sceneHistory().size(), 1u);
  Step(2);
  ASSERT_EQ(engine->sceneHistory().size(), 2u);
  EXPECT_EQ(engine->sceneHistory().back(), game::kInGameScene);
  auto* fresh = scene().FindComponent<GameController>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->restartFlag);
  // The new run starts from its own opening fade, with the curtain fully closed again.
  EXPECT_TRUE(fresh->startFlag);
  EXPECT_EQ(game::CurtainController::Instance()->curtainAlpha, 1);
}

TEST_F(GameControllerTest, TitleButtonGoesThroughTheSecondBootScene) {
  Step(61);
  ASSERT_TRUE(Press("buttonInGameTitle"));
  EXPECT_FALSE(Press("buttonInGameRestart"));
  Step(62);
  ASSERT_GE(engine->sceneHistory().size(), 2u);
  EXPECT_EQ(engine->sceneHistory()[1], game::kInitSecondScene);
  Step(61);  // one second there, then the title
  EXPECT_EQ(engine->sceneHistory().back(), game::kTitleScene);
}

TEST_F(GameControllerTest, GrayCurtainReactsOnlyOnceTheRunIsOver) {
  Step(61);
  auto* gray = controller->buttonGrayCurtain;
  // Activated by hand to show that visibility is not enough: the press below is still refused
  // while the run is going.
  gray->gameObject().SetActive(true);
  EXPECT_FALSE(Press("grayCurtain"));
  gm().gameState = 1;
  Step();
  EXPECT_TRUE(gray->enabled());
  ASSERT_TRUE(Press("grayCurtain"));
  EXPECT_FALSE(gray->interactable);
  EXPECT_TRUE(controller->restartFlag);
  EXPECT_FALSE(Press("grayCurtain"));  // non-interactive at once
  // The tap sound played once.
  int taps = 0;
  // Each comparison adds 0 or 1. Of the three presses tried, only the accepted one may leave a tap
  // sound.
  for (const auto& r : audio().records()) taps += r.label == "SETap";
  EXPECT_EQ(taps, 1);
}

TEST_F(GameControllerTest, KeyboardSpeedAid) {
  Step(2);
  engine->input().SetKey(Key::Up, true);
  Step();
  EXPECT_LT(gm().playerSpeed, -5);
  // Released first so that only one of the two keys acts in the next frame.
  engine->input().SetKey(Key::Up, false);
  engine->input().SetKey(Key::Down, true);
  Step();
  // Down stops the run for this frame; the floor brings it back next frame.
  EXPECT_EQ(gm().playerSpeed, 0);
}

}  // namespace
}  // namespace nt::test
