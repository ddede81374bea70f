/*
 * Checks how the sphere, shell and aura controllers turn run state and their own fields into
 * rotation, scale and tint. The tests write inputs such as speed, tilt or a pulse timer directly,
 * step whole frames, then read back transforms and the shell's material. Inputs persist between
 * frames because the fixture disables the run state, so one write can drive many steps.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Renderer.h"
#include "player/PlayerAuraModeController.h"
#include "player/PlayerEffectController.h"
#include "player/PlayerFixture.h"
#include "player/PlayerSphereController.h"

namespace nt::test {
namespace {

using game::PlayerAuraModeController;
using game::PlayerEffectController;
using game::PlayerSphereController;

// Takes unit quaternions. The absolute value matters because q and -q are the same rotation; the
// tolerance allows about 0.16 degrees of difference.
bool SameRotation(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-6f; }

class PlayerVisualsTest : public PlayerFixture {
 protected:
  void SetUp() override {
    // Created before Build, since the scene callback hands it to the renderer and Tint() later
    // reads this same object.
    shellMaterial = std::make_shared<Material>("Particles/Additive", "PlayerShell");
    Build([this](Scene& s) {
      sphere = s.CreateObject("PlayerSphere")->AddComponent<PlayerSphereController>();
      GameObject* shellObj = s.CreateObject("PlayerShell");
      shellObj->transform().SetLocalScale(Vec3(0.2f));
      shellObj->AddComponent<MeshRenderer>()->SetSharedMaterial(shellMaterial);
      shell = shellObj->AddComponent<PlayerEffectController>();
      aura = s.CreateObject("Aura")->AddComponent<PlayerAuraModeController>();
    });
  }
  Color Tint() const { return shellMaterial->GetColor("_TintColor"); }
  float ShellScale() const { return shell->transform().localScale().x; }

  std::shared_ptr<Material> shellMaterial;
  PlayerSphereController* sphere = nullptr;
  PlayerEffectController* shell = nullptr;
  PlayerAuraModeController* aura = nullptr;
};

TEST_F(PlayerVisualsTest, SphereSpinsByTheSpeedEachFrameAndResetsPastAFullTurn) {
  gm().playerSpeed = -25;
  Step();
  EXPECT_EQ(sphere->rotateFront, 25);
  // 13 more frames at 25 degrees each: 25 + 325 = 350, still within the turn.
  Step(13);
  EXPECT_EQ(sphere->rotateFront, 350);
  Step();  // 375 is past a full turn: back to 0, not wrapped to 15
  EXPECT_EQ(sphere->rotateFront, 0);
  EXPECT_TRUE(SameRotation(sphere->transform().localRotation(), Quat(1, 0, 0, 0)));
}

TEST_F(PlayerVisualsTest, SphereSpinIgnoresTheFrameTime) {
  gm().playerSpeed = -5;
  SetTimeScale(0);
  Step(3);
  EXPECT_EQ(sphere->rotateFront, 15);
}

TEST_F(PlayerVisualsTest, TiltYawsTheSphereInWholeDegrees) {
  const struct {
    float tilt, yaw;
  } cases[] = {{0.123f, 24}, {-0.123f, -24}, {0.004f, 0}, {1, 200}};
  for (const auto& c : cases) {
    gm().deviceAcc.x = c.tilt;
    Step();
    EXPECT_EQ(sphere->rot.y, c.yaw) << c.tilt;
  }
}

TEST_F(PlayerVisualsTest, SphereTurnsForwardThenYaws) {
  gm().playerSpeed = -10;
  gm().deviceAcc.x = 0.123f;
  Step();
  ASSERT_EQ(sphere->rot, Vec3(10, 24, 0));
  // z first, then x, then y, about the parent's axes.
  const Quat expected = AngleAxis(24, Vec3(0, 1, 0)) * AngleAxis(10, Vec3(1, 0, 0));
  EXPECT_TRUE(SameRotation(sphere->transform().localRotation(), expected));
}

TEST_F(PlayerVisualsTest, RotateSpeedUpStoresTheRequestOnly) {
  EXPECT_EQ(sphere->t, 0);
  sphere->RotateSpeedUp(0.5f);
  EXPECT_EQ(sphere->t, 0.5f);
  gm().playerSpeed = -5;
  Step();
  // One frame's 5 degrees from playerSpeed alone; the stored 0.5 adds nothing.
  EXPECT_EQ(sphere->rotateFront, 5);
}

TEST_F(PlayerVisualsTest, ShellStartsWhiteOnItsSharedMaterial) {
  EXPECT_EQ(shell->material, shellMaterial);
  EXPECT_FALSE(shell->GetComponent<MeshRenderer>()->hasOwnMaterial());
  EXPECT_EQ(Tint(), Color(1, 1, 1, 0.15f));
  Step(5);  // at rest until a gem breaks
  EXPECT_EQ(ShellScale(), 0.2f);
}

TEST_F(PlayerVisualsTest, ShellPulseLastsEightFrames) {
  // Writing 0 starts a pulse. Each frame adds 7.5 * kDt, which is 0.125 at 60 frames a second, so
  // four frames reach the midpoint, where scale and tint are furthest from rest.
  shell->t = 0;
  Step(4);
  EXPECT_NEAR(shell->t, 0.5f, 1e-5);
  EXPECT_NEAR(ShellScale(), 0.25f, 1e-5);
  const Color mid = Tint();
  EXPECT_NEAR(mid.r, 1, 1e-6);
  EXPECT_NEAR(mid.g, 0.5f, 1e-5);
  EXPECT_NEAR(mid.b, 0, 1e-5);
  EXPECT_NEAR(mid.a, 0.15f, 1e-6);
  Step(3);
  EXPECT_LT(shell->t, 1);
  Step();
  EXPECT_EQ(shell->t, 1);
  EXPECT_NEAR(ShellScale(), 0.2f, 1e-6);
  EXPECT_NEAR(Tint().b, 1, 1e-6);
  EXPECT_NEAR(Tint().g, 1, 1e-6);
  // Resting: the shell is no longer driven.
  shell->transform().SetLocalScale(Vec3(1));
  Step();
  EXPECT_EQ(ShellScale(), 1);
}

TEST_F(PlayerVisualsTest, ABreakDuringAPulseRestartsIt) {
  shell->t = 0;
  Step(6);
  // The timer stood at 0.75; from 0 it needs the full eight frames again.
  shell->t = 0;
  Step();
  EXPECT_NEAR(shell->t, 7.5f * kDt, 1e-6);
  Step(7);
  EXPECT_EQ(shell->t, 1);
}

TEST_F(PlayerVisualsTest, ShellWithoutARendererStillPulses) {
  shell->material = nullptr;
  shell->t = 0;
  Step(8);
  EXPECT_EQ(shell->t, 1);
}

TEST_F(PlayerVisualsTest, AuraTurnsAboutItsOwnAxes) {
  const Quat tilt = AngleAxis(90, Vec3(1, 0, 0));
  aura->transform().SetLocalRotation(tilt);
  aura->speed = Vec3(0, 90, 0);
  Step(60);
  // Sixty frames at 90 degrees a second make a quarter turn. Multiplying on the right applies it
  // about the aura's tilted axis; the reverse order would turn it about the parent's.
  EXPECT_TRUE(SameRotation(aura->transform().localRotation(), tilt * AngleAxis(90, Vec3(0, 1, 0))));
  // Unlike the sphere's spin, this turn scales with frame time, so it halts.
  SetTimeScale(0);
  Step(10);
  EXPECT_TRUE(SameRotation(aura->transform().localRotation(), tilt * AngleAxis(90, Vec3(0, 1, 0))));
}

}  // namespace
}  // namespace nt::test
