/*
 * Drives the camera rig through the game manager's speed, angle and tilt, and checks where rig,
 * shake holder and camera end up. Each effect has its own level of the hierarchy: steering turns
 * the rig, shakes move the holder, and tilt shifts the camera inside it. That is why they can
 * overlap without overwriting one another's positions. SetUp builds and wires the three levels,
 * then the tests set an input, step the scene and read the transforms.
 */
#include <gtest/gtest.h>

#include "engine/TweenSystem.h"
#include "player/CameraAndPlayerController.h"
#include "player/CameraController.h"
#include "player/CameraCurveController.h"
#include "player/PlayerFixture.h"
#include "scenes/SceneKit.h"

namespace nt::test {
namespace {

using game::CameraAndPlayerController;
using game::CameraController;
using game::CameraCurveController;

// The rig as the run scene hangs it: rig → shake holder → camera.
class CameraRigTest : public PlayerFixture {
 protected:
  void SetUp() override {
    Build([this](Scene& s) {
      GameObject* rigObj = s.CreateObject("CameraAndPlayer");
      rig = rigObj->AddComponent<CameraAndPlayerController>();
      // The offset is not zero, so a shake that ended at the origin instead of its starting place
      // would be noticed.
      shake = game::kit::Child(s, rigObj, "CameraShake", Vec3(0.3f, 0.1f, 0));
      GameObject* camObj = game::kit::Child(s, shake, "Main Camera", Vec3(0, -0.2f, -14.7f));
      camera = camObj->AddComponent<Camera>();
      controller = camObj->AddComponent<CameraController>();
      controller->shakeObject = shake;
      curve = camObj->AddComponent<CameraCurveController>();
    });
  }
  CameraAndPlayerController* rig = nullptr;
  GameObject* shake = nullptr;
  Camera* camera = nullptr;
  CameraController* controller = nullptr;
  CameraCurveController* curve = nullptr;
};

// No Step is needed here, as the components have already started when SetUp returns.
TEST_F(CameraRigTest, StartTakesTheCameraAndReadiesTheShake) {
  EXPECT_EQ(CameraController::cam, camera);
  EXPECT_EQ(curve->cam, camera);
  EXPECT_EQ(camera->fieldOfView, 45);
  EXPECT_NE(shake->GetComponent<TweenTarget>(), nullptr);
}

TEST_F(CameraRigTest, FieldOfViewWidensWithSpeed) {
  const struct {
    float speed, fov;
  } cases[] = {{-5, 45}, {-15, 50}, {-25, 55}, {0, 42.5f}};
  for (const auto& c : cases) {
    gm().playerSpeed = c.speed;
    Step();
    EXPECT_FLOAT_EQ(camera->fieldOfView, c.fov) << c.speed;
  }
}

TEST_F(CameraRigTest, SteeringTurnsTheRigAroundTheTunnelAxis) {
  rig->transform().SetLocalPosition(Vec3(0, 1, 0));
  gm().playerAngle = 0.01f;
  Step();
  // An angle of 0.01 turns the rig by 0.01 * -180 = -1.8 degrees. The rig starts one unit off the
  // axis, so its position has to swing round along with its rotation.
  const float rad = glm::radians(-1.8f);
  EXPECT_TRUE(ApproxEqual(rig->transform().position(), Vec3(-std::sin(rad), std::cos(rad), 0)));
  EXPECT_NEAR(rig->transform().localEulerAngles().z, 360 - 1.8f, 1e-3);
  // The angle is a turn for the frame and not a heading: at zero the rig keeps the 358.2 degrees
  // it has reached.
  gm().playerAngle = 0;
  Step();
  EXPECT_NEAR(rig->transform().localEulerAngles().z, 360 - 1.8f, 1e-3);
}

// Tilts below 0.005 either way are ignored, while 0.005 itself counts. A full tilt of 1 shifts the
// camera by -10 * kDt, about -0.167. The shifts do not add up from case to case.
TEST_F(CameraRigTest, TiltNudgesTheCameraAgainstIt) {
  const struct {
    float tilt, x;
  } cases[] = {{0.004f, 0}, {-0.004f, 0}, {0.005f, 0.005f * kDt * -10}, {1, -10 * kDt}, {-1, 10 * kDt}};
  for (const auto& c : cases) {
    gm().deviceAcc.x = c.tilt;
    Step();
    EXPECT_FLOAT_EQ(camera->transform().localPosition().x, c.x) << c.tilt;
    EXPECT_FLOAT_EQ(camera->transform().localPosition().y, -0.2f);
    EXPECT_FLOAT_EQ(camera->transform().localPosition().z, -14.7f);
  }
}

TEST_F(CameraRigTest, ShakeMovesTheHolderAndEndsWhereItBegan) {
  const Vec3 start = shake->transform().localPosition();
  controller->ShakeCamera(0.5f, 0.5f, 0.2f);
  bool moved = false;
  // 0.2 seconds are 12 frames, so these 11 fall within the shake and the two steps after the loop
  // carry it past its end.
  for (int i = 0; i < 11; ++i) {
    Step();
    const Vec3 d = shake->transform().localPosition() - start;
    EXPECT_LE(std::abs(d.x), 0.5f);
    EXPECT_LE(std::abs(d.y), 0.5f);
    EXPECT_EQ(d.z, 0);
    moved = moved || d != Vec3(0);
  }
  EXPECT_TRUE(moved);
  Step(2);
  EXPECT_EQ(shake->transform().localPosition(), start);
  EXPECT_FALSE(scene().GetSystem<TweenSystem>().IsShaking(shake->transform()));
  // The camera itself is never shaken: the curve nudge keeps its own place.
  EXPECT_EQ(camera->transform().localPosition().y, -0.2f);
}

TEST_F(CameraRigTest, OverlappingShakesEndWhereTheFirstBegan) {
  const Vec3 start = shake->transform().localPosition();
  controller->ShakeCamera(0.5f, 0.5f, 0.2f);
  Step(5);
  controller->ShakeCameraHardShortTime();
  Step(10);
  // By frame 15 the first shake has run out and the second keeps the holder moving. The second
  // began from a displaced holder, yet the end must be the first one's start.
  EXPECT_TRUE(scene().GetSystem<TweenSystem>().IsShaking(shake->transform()));
  Step(30);
  EXPECT_EQ(shake->transform().localPosition(), start);
}

TEST_F(CameraRigTest, FixedShakesAndNoShakeObject) {
  auto& tweens = scene().GetSystem<TweenSystem>();
  controller->ShakeCameraShortTime();
  controller->ShakeCameraSetTime(1);
  EXPECT_EQ(tweens.activeShakes(), 2);
  // Without a holder a shake request is dropped, so the count stays at two.
  controller->shakeObject = nullptr;
  controller->ShakeCamera(1, 1, 1);
  EXPECT_EQ(tweens.activeShakes(), 2);
}

// The camera pointer is static and outlives the scene, so it must be cleared or it would point at
// a destroyed object.
TEST_F(CameraRigTest, SceneChangeClearsTheStaticCamera) {
  LoadNew("Empty", [](Scene&) {});
  EXPECT_EQ(CameraController::cam, nullptr);
}

TEST_F(CameraRigTest, ADuplicateControllerLeavesTheCameraAlone) {
  GameObject* other = scene().CreateObject("Second Camera");
  other->AddComponent<Camera>();
  other->AddComponent<CameraController>();
  Step(2);  // the duplicate removes itself
  EXPECT_EQ(CameraController::cam, camera);
}

}  // namespace
}  // namespace nt::test
