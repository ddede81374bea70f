// The small animations around the run's end: the gliding restart hint, the
// frame bars' restart reaction, the rings of the results buttons and of the
// revive button, and the revive line's sweep.

#include <gtest/gtest.h>

#include <cmath>

#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/PlayerSamples.h"
#include "core/RunFixture.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/UISystem.h"
#include "scenes/SceneBuilders.h"
#include "ui/CanvasManager.h"
#include "ui/EventShowLeaderboard.h"
#include "ui/GoHomeAnimater.h"
#include "ui/RestartAnimater.h"
#include "ui/RestartReactionFrameBottom.h"
#include "ui/RestartReactionFrameTop.h"
#include "ui/ReviveCircleController.h"
#include "ui/ReviveLineAnimater.h"
#include "ui/ShowLeaderboardAnimater.h"

namespace nt::test {
namespace {

constexpr float kPi = 3.14159265f;

// The z turn of an object, degrees in -180..180.
float Turn(const GameObject& o) {
  const Vec3 x = o.transform().localRotation() * Vec3(1, 0, 0);
  return glm::degrees(std::atan2(x.y, x.x));
}
float TurnStep(float before, float after) {
  float d = after - before;
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}

// A run state without its frame rules, and whatever a test adds.
class ResultButtonsTest : public RunFixture {
 protected:
  Scene& Build(const std::function<void(Scene&)>& build) {
    Scene& s = LoadNew("R", [build](Scene& sc) {
      GameObject* o = sc.CreateObject("GameManager");
      o->AddComponent<game::GameManager>();
      o->AddComponent<game::PlayerSamples>();
      build(sc);
    });
    gm().SetEnabled(false);
    return s;
  }
  GameObject* UiObject(Scene& s, const char* name, Vec3 pos = Vec3(0)) {
    GameObject* o = s.CreateObject(name);
    o->AddComponent<RectTransform>();
    o->transform().SetLocalPosition(pos);
    return o;
  }
};

TEST_F(ResultButtonsTest, RestartHintGlidesOnlyWhileTheRunIsOver) {
  game::RestartAnimater* hint = nullptr;
  Build([&](Scene& s) {
    hint = UiObject(s, "restartText", {5, -270, 0})->AddComponent<game::RestartAnimater>();
    hint->position = {0, -270, 0};
  });
  Step(30);
  EXPECT_EQ(hint->transform().localPosition(), Vec3(5, -270, 0));  // playing: stands still
  ASSERT_EQ(hint->rt, hint->GetComponent<RectTransform>());

  gm().gameState = 1;
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 400; ++i) {  // more than one swing of pi seconds
    Step(1, 1.0f / 100);
    const Vec3 p = hint->transform().localPosition();
    EXPECT_EQ(p.y, -270);
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
    EXPECT_EQ(hint->position.x, p.x);
  }
  EXPECT_NEAR(lo, 80, 1e-3);   // startPosX, at sin = 1
  EXPECT_NEAR(hi, 100, 0.05);  // startPosX + distance, at the ends of the swing

  gm().gameState = 0;  // a revive: the hint stops where it is
  const Vec3 stopped = hint->transform().localPosition();
  Step(50);
  EXPECT_EQ(hint->transform().localPosition(), stopped);
}

TEST_F(ResultButtonsTest, FrameBarsReactOnceAndEndExactlyWhereTheyStarted) {
  game::RestartReactionFrameTop* top = nullptr;
  game::RestartReactionFrameBottom* bottom = nullptr;
  Build([&](Scene& s) {
    top = UiObject(s, "top", {0, 0.25f, 0})->AddComponent<game::RestartReactionFrameTop>();
    top->movefor = -24;
    bottom = UiObject(s, "bottom", {7, -3.5f, 0})->AddComponent<game::RestartReactionFrameBottom>();
  });
  Step();
  EXPECT_EQ(top->posY, 0.25f);
  EXPECT_EQ(bottom->posY, -3.5f);
  top->StartRestartReaction();
  bottom->StartRestartReaction();
  float deepest = 0;
  int frames = 0;
  while (top->reactionFlag && frames < 1000) {
    Step();
    ++frames;
    deepest = std::min(deepest, top->transform().localPosition().y);
  }
  EXPECT_NEAR(frames, std::ceil(kPi / 2 * 60), 1);  // pi / speed seconds
  EXPECT_NEAR(deepest, -24, 0.1f);
  EXPECT_FALSE(bottom->reactionFlag);
  EXPECT_EQ(top->transform().localPosition(), Vec3(0, 0.25f, 0));
  EXPECT_EQ(bottom->transform().localPosition(), Vec3(7, -3.5f, 0));

  // Once per scene: the phase is spent.
  top->StartRestartReaction();
  Step(20);
  EXPECT_EQ(top->transform().localPosition(), Vec3(0, 0.25f, 0));
  EXPECT_FALSE(top->reactionFlag);
}

TEST_F(ResultButtonsTest, TheGrayCurtainPressSetsOffBothFrameBars) {
  Load(game::kInGameScene);
  Step(61);
  auto* controller = scene().FindComponent<game::GameController>();
  auto* top = game::RestartReactionFrameTop::Instance();
  auto* bottom = game::RestartReactionFrameBottom::Instance();
  ASSERT_TRUE(controller && top && bottom);
  const Vec3 topHome = top->transform().localPosition();
  controller->buttonGrayCurtain->gameObject().SetActive(true);  // as the run-over phase shows it
  gm().gameState = 1;
  Step();
  ASSERT_EQ(scene().GetSystem<UISystem>().PressByName("grayCurtain"), UISystem::PressResult::Pressed);
  EXPECT_TRUE(top->reactionFlag);
  EXPECT_TRUE(bottom->reactionFlag);
  Step(20);
  EXPECT_LT(top->transform().localPosition().y, topHome.y);  // the top bar dips into the picture
}

TEST_F(ResultButtonsTest, ResultRingsSpinFastForHalfASecondAfterTheirPress) {
  for (bool home : {true, false}) {
    SCOPED_TRACE(home ? "GoHomeAnimater" : "ShowLeaderboardAnimater");
    game::CanvasManager* canvas = nullptr;
    game::ButtonRingAnimater *ring = nullptr, *other = nullptr;
    Build([&](Scene& s) {
      canvas = s.CreateObject("Canvas")->AddComponent<game::CanvasManager>();
      GameObject* a = UiObject(s, "ringA");
      a->AddComponent<Image>();
      GameObject* b = UiObject(s, "ringB");
      b->AddComponent<Image>();
      if (home) {
        ring = a->AddComponent<game::GoHomeAnimater>();
        other = b->AddComponent<game::ShowLeaderboardAnimater>();
      } else {
        ring = a->AddComponent<game::ShowLeaderboardAnimater>();
        other = b->AddComponent<game::GoHomeAnimater>();
      }
      for (auto* r : {ring, other}) {
        r->stdSpeed = 2;
        r->accSpeed = 20;
      }
    });
    Step();
    EXPECT_EQ(ring->circle, ring->GetComponent<Image>());
    float before = Turn(ring->gameObject());
    Step();
    EXPECT_NEAR(TurnStep(before, Turn(ring->gameObject())), 2, 1e-3);

    bool& flag = home ? canvas->animationButtonGoHome : canvas->animationButtonShowLeaderboard;
    flag = true;
    int fast = 0;
    for (int i = 0; i < 60; ++i) {
      before = Turn(ring->gameObject());
      const float otherBefore = Turn(other->gameObject());
      Step();
      const float d = TurnStep(before, Turn(ring->gameObject()));
      if (std::fabs(d - 20) < 1e-2) ++fast;
      EXPECT_NEAR(TurnStep(otherBefore, Turn(other->gameObject())), 2, 1e-2);  // the twin keeps its pace
    }
    EXPECT_EQ(fast, 30);  // 0.5 s at 60 frames per second
    EXPECT_FALSE(flag);   // cleared by the ring
    EXPECT_FALSE(ring->playAnimation);
  }
}

TEST_F(ResultButtonsTest, ReviveRingSpinsFasterOnlyWhileCharging) {
  game::ReviveCircleController* circle = nullptr;
  Build([&](Scene& s) {
    GameObject* o = UiObject(s, "reviveCircle");
    o->AddComponent<Image>();
    circle = o->AddComponent<game::ReviveCircleController>();
    circle->speed = 3;
    circle->acc = 4;
  });
  Step();
  EXPECT_EQ(circle->circleTransform, circle->GetComponent<RectTransform>());
  for (bool charging : {false, true, false}) {
    gm().animateReviveButton = charging;
    const float before = Turn(circle->gameObject());
    Step();
    EXPECT_NEAR(TurnStep(before, Turn(circle->gameObject())), charging ? 12 : 3, 1e-3);
    EXPECT_EQ(circle->rot.z, charging ? 12 : 3);
  }
}

TEST_F(ResultButtonsTest, ReviveLineSweepsOutAndBackOncePerScene) {
  game::ReviveLineAnimater* line = nullptr;
  Build([&](Scene& s) {
    GameObject* o = UiObject(s, "reviveLine", {0, 90, 0});
    o->AddComponent<Image>();
    line = o->AddComponent<game::ReviveLineAnimater>();
    line->animatedPos = {0, 150, 0};
    line->speed = kPi;  // out and back in one second
  });
  Step(30);
  EXPECT_EQ(line->transform().localPosition(), Vec3(0, 90, 0));  // waits for the charge
  gm().animateReviveButton = true;
  float highest = 0;
  int frames = 0;
  while (line->animate && frames < 200) {
    Step();
    ++frames;
    highest = std::max(highest, line->transform().localPosition().y);
  }
  EXPECT_NEAR(frames, 60, 1);
  EXPECT_NEAR(highest, 150, 0.1f);
  EXPECT_EQ(line->transform().localPosition(), Vec3(0, 90, 0));
  Step(60);
  EXPECT_EQ(line->transform().localPosition(), Vec3(0, 90, 0));  // spent for this scene
}

TEST_F(ResultButtonsTest, HoldingTheLeaderboardButtonDimsItsDisc) {
  Load(game::kInGameScene);
  Step(61);
  GameObject* button = game::CanvasManager::Instance()->buttonShowLeaderboardObject;
  ASSERT_NE(button, nullptr);
  button->SetActive(true);  // as the final results show it
  auto* held = button->GetComponent<game::EventShowLeaderboard>();
  ASSERT_NE(held, nullptr);
  ASSERT_EQ(held->images.size(), 1u);
  Image* disc = held->images[0];
  EXPECT_EQ(disc->color, held->standardColor);

  const Vec2 centre = UISystem::ScreenRect(*disc).center();
  engine->input().PointerDown(centre);
  Step();  // the press is seen before the frame's steps, the tint in them
  EXPECT_EQ(disc->color, held->pushedColor);
  EXPECT_FALSE(held->push);
  Step(5);
  EXPECT_EQ(disc->color, held->pushedColor);  // while held
  engine->input().PointerUp(centre);
  Step();
  EXPECT_EQ(disc->color, held->standardColor);
  // That was a press: the leaderboard opened over the results, with the
  // sign-in dialog (signed out) under it. Both closed again.
  for (const char* close : {"buttonLeaderboardClose", "OK"}) {
    ASSERT_EQ(scene().GetSystem<UISystem>().PressByName(close), UISystem::PressResult::Pressed) << close;
  }

  held->PushDown();
  EXPECT_EQ(disc->color, held->standardColor);  // applied by the next frame, not at once

  // A quick tap, down and up within one frame, leaves the disc as it was.
  engine->input().PointerDown(centre);
  engine->input().PointerUp(centre);
  Step(3);
  EXPECT_EQ(disc->color, held->standardColor);
}

}  // namespace
}  // namespace nt::test
