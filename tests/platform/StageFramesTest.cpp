// What a player sees of the colour stages: the sweep's boundary and the
// dissolve's mask splitting two colours on the tunnel, the top stages' grey
// background at the far end, and the sphere clear on every stage's colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "platform/FrameCheck.h"
#include "platform/HeadlessPlatform.h"
#include "platform/RenderTestScene.h"
#include "scenes/GameAssets.h"
#include "scenes/GameSession.h"
#include "scenes/SceneBuilders.h"
#include "stage/QuadColorController.h"

namespace nt::test {
namespace {

using game::QuadColorController;

class StageFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseSoftwareGl();
    if (!SharedOffscreenFrontEnd()) GTEST_SKIP() << "no OpenGL ES 3 context (software or GPU) on this machine";
    PrefsStore::SetActive(&prefs);
    platform::InstallHeadlessBackends(*engine);
    session.Install(*engine);
    engine->screen().SetSize(1920, 1080);
    game::GameAssets::Get().renderTextureInGame->SetSize(888, 500);
  }
  void TearDown() override {
    engine.reset();
    PrefsStore::SetActive(nullptr);
  }
  game::GameManager& gm() { return *engine->scene()->FindComponent<game::GameManager>(); }
  QuadColorController& quad() { return *engine->scene()->FindComponent<QuadColorController>(); }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      gm().playerGodMode = true;  // the sphere stays whole whatever flies at it
      engine->Step(1.0f / 60);
    }
  }
  // A fresh run that enters `stage` from the one before it.
  void Enter(int stage) {
    engine->LoadScene(game::kInGameScene);
    Step(30);
    quad().colorState = stage - 1;
    game::GameManager& g = gm();
    g.addScoreTmp = g.beforeScore = g.score = QuadColorController::Threshold(stage);
    Step(1);
    ASSERT_EQ(quad().colorState, stage);
  }
  platform::Image Frame(const std::string& name) {
    platform::Image image;
    EXPECT_TRUE(RenderFrame(*engine, &image));
    KeepFrame(image, name);
    return image;
  }

  PrefsStore prefs;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(1);
  game::GameSession session;
};

// The tunnel's near walls fill the picture's lower corners; its far part
// is a disc around the vanishing point, a little above the centre.
constexpr Region kNearWalls{0.0f, 0.6f, 0.2f, 1.0f};
constexpr Region kNearWallsRight{0.8f, 0.6f, 1.0f, 1.0f};
constexpr Region kFarTunnel{0.42f, 0.22f, 0.58f, 0.42f};
constexpr Region kTunnel{0.0f, 0.0f, 1.0f, 1.0f};

constexpr Color kEmerald{0, 1, 1, 1}, kOrange{1, 0.8f, 0.3f, 1}, kBluePurple{0.75f, 0.45f, 1, 1};

TEST_F(StageFramesTest, MidSweepTheBoundarySplitsTheNewColourNearFromTheOldFar) {
  Enter(1);
  Step(100);  // 1.7 s of 4: the boundary 12 units ahead, the far tunnel still Emerald
  ASSERT_TRUE(quad().changeColorFlag);
  const platform::Image image = Frame("stage-mid-sweep");
  for (const Region& r : {kNearWalls, kNearWallsRight}) {
    EXPECT_EQ(Check(image, ColorCheck{"the near walls in the new Orange", r, kOrange, 0.25f, 0.15f, 0.2f}), "");
    EXPECT_LT(FractionShowing(image, ColorCheck{"", r, kEmerald, 0.2f, 0.15f}), 0.05f);
  }
  EXPECT_EQ(Check(image, ColorCheck{"the far tunnel still Emerald", kFarTunnel, kEmerald, 0.25f, 0.1f, 0.05f}), "");
}

TEST_F(StageFramesTest, MidDissolveTheMaskShowsBothColoursAcrossTheTunnel) {
  Enter(2);  // Orange dissolving into BluePurple through mask 1
  Step(74);
  ASSERT_TRUE(quad().changeColorFlag);
  const platform::Image image = Frame("stage-mid-dissolve");
  const float oldShare = FractionShowing(image, ColorCheck{"", kTunnel, kOrange, 0.2f, 0.15f});
  const float newShare = FractionShowing(image, ColorCheck{"", kTunnel, kBluePurple, 0.2f, 0.15f});
  EXPECT_GT(oldShare, 0.05f) << "Orange left";
  EXPECT_GT(newShare, 0.05f) << "BluePurple revealed";
  // Not split near and far as a sweep is: both colours reach the near walls.
  for (const Color& c : {kOrange, kBluePurple}) {
    EXPECT_GT(FractionShowing(image, ColorCheck{"", kNearWalls, c, 0.2f, 0.15f}) +
                  FractionShowing(image, ColorCheck{"", kNearWallsRight, c, 0.2f, 0.15f}),
              0.02f);
  }
}

// The darkest value of a region's pixels (largest channel), 0..1.
float Darkest(const platform::Image& image, const Region& r) {
  const int x0 = static_cast<int>(r.x0 * image.width), x1 = static_cast<int>(r.x1 * image.width);
  const int y0 = static_cast<int>(r.y0 * image.height), y1 = static_cast<int>(r.y1 * image.height);
  int darkest = 255;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.rgba[static_cast<size_t>((y * image.width + x) * 4)];
      darkest = std::min(darkest, static_cast<int>(std::max({p[0], p[1], p[2]})));
    }
  }
  return static_cast<float>(darkest) / 255.0f;
}

TEST_F(StageFramesTest, FromStageTwelveTheFarEndFadesIntoDarkGrey) {
  // The far end of the tunnel around its vanishing point.
  constexpr Region kFarEnd{0.47f, 0.26f, 0.53f, 0.36f};
  Enter(11);
  Step(160);
  const float before = Darkest(Frame("stage-11-far"), kFarEnd);
  Enter(12);
  Step(240);
  ASSERT_FALSE(quad().changeColorFlag);
  const platform::Image image = Frame("stage-12-far");
  EXPECT_NEAR(Darkest(image, kFarEnd), 0.05f, 0.02f);
  EXPECT_LT(before, 0.035f);
}

// Every stage's finished look, with the sphere in front of it.
class EveryStageTest : public StageFramesTest, public testing::WithParamInterface<int> {};

TEST_P(EveryStageTest, TheSphereAndTheTunnelPatternStayClear) {
  const int stage = GetParam();
  if (stage == 0) {
    engine->LoadScene(game::kInGameScene);
    Step(90);
  } else {
    Enter(stage);
    Step(245);
    ASSERT_FALSE(quad().changeColorFlag);
  }
  const platform::Image image = Frame("stage-" + std::to_string(stage));
  InGameFrameExpectations e;
  EXPECT_EQ(Check(image, e.sphere), "");
  // The pattern: bright lines of the stage's colour on the near walls (grey
  // ones on black).
  const Color surface = game::GameAssets::Get().stageMaterial->GetColor("_SecondaryColor");
  const bool dark = std::max({surface.r, surface.g, surface.b}) < 0.3f;
  const Color lines = dark ? Color(1, 1, 1, 1) : Color(surface.r, surface.g, surface.b, 1);
  ColorCheck pattern{"the tunnel pattern", {0.0f, 0.5f, 1.0f, 1.0f}, lines, 0.3f, dark ? 0.2f : 0.3f, 0.02f};
  EXPECT_EQ(Check(image, pattern), "");
}

INSTANTIATE_TEST_SUITE_P(Stages, EveryStageTest, testing::Range(0, 16));

}  // namespace
}  // namespace nt::test
