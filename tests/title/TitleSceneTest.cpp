// The title scene as the player meets it: the start sequence into a run, the
// add-score cycle, and the restores of the shared materials when it goes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/PrefsKeys.h"
#include "core/RunFixture.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Mesh.h"
#include "engine/Material.h"
#include "engine/UISystem.h"
#include "scenes/GameAssets.h"
#include "scenes/SceneBuilders.h"
#include "title/TitleBackGroundController.h"
#include "title/TitleBackGroundController2.h"
#include "title/TitleManager.h"
#include "ui/CurtainController.h"

namespace nt::test {
namespace {

using game::TitleBackGroundController;
using game::TitleBackGroundController2;
using game::TitleManager;

class TitleSceneTest : public RunFixture {
 protected:
  void SetUp() override {
    game::GameAssets::Get().ResetSharedMaterials();
    Load(game::kTitleScene);
    Step();
    title = scene().FindComponent<TitleManager>();
    ASSERT_NE(title, nullptr);
  }
  void TearDown() override { game::GameAssets::Get().ResetSharedMaterials(); }

  UISystem::PressResult Press(std::string_view name) {
    Engine::EventScope events(*engine);
    return scene().GetSystem<UISystem>().PressByName(name);
  }
  // Frames until the scene named `name` is loaded, at most `limit`.
  int FramesUntil(const std::string& name, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (scene().name() == name) return i;
    }
    return -1;
  }

  TitleManager* title = nullptr;
};

TEST_F(TitleSceneTest, StartLightsTheSequenceAndTheRunLoadsAboutFourSecondsLater) {
  auto* bg = TitleBackGroundController::Instance();
  auto* bg2 = TitleBackGroundController2::Instance();
  ASSERT_TRUE(bg && bg2);
  game::GameAssets& assets = game::GameAssets::Get();
  const Color unlit = assets.powerButtonMaterial->color();

  ASSERT_EQ(Press("buttonStart"), UISystem::PressResult::Pressed);
  EXPECT_TRUE(capture->Contains("buttonStart clicked"));
  // One press only: the button is no longer interactable.
  EXPECT_EQ(Press("buttonStart"), UISystem::PressResult::NotPressable);

  Step();
  EXPECT_EQ(assets.powerButtonMaterial->color(), title->powerButtonColorAfter);
  EXPECT_EQ(assets.powerButtonRimMaterial->color(), title->powerButtonRimColorAfter);
  EXPECT_EQ(assets.powerButtonShadowMaterial->color(), title->powerButtonShadowColorAfter);
  EXPECT_TRUE(title->lightUpBackGround);
  EXPECT_TRUE(bg->changeColor);
  EXPECT_TRUE(bg2->changeColor);
  EXPECT_EQ(bg->dissolvePattern, bg2->dissolvePattern);
  EXPECT_GE(bg->dissolvePattern, 0);
  EXPECT_LT(bg->dissolvePattern, 6);

  // Two seconds of light-up, one of steady logo, one of fade.
  const int frames = FramesUntil(game::kInGameScene, 600);
  ASSERT_GT(frames, 0);
  EXPECT_NEAR((frames + 1) / 60.0, 4.0, 0.1);
  EXPECT_EQ(engine->sceneHistory().back(), game::kInGameScene);
  // The next title visit starts unlit.
  EXPECT_EQ(assets.powerButtonMaterial->color(), unlit);
  EXPECT_EQ(assets.titleBackgroundMaterial->GetFloat("_SeparationPosition"), -15);
  EXPECT_EQ(assets.titleBackgroundMaterial->GetFloat("_Threshold"), 0);
  EXPECT_EQ(assets.titleBackgroundMaterial->GetFloat("_SeparationPattern"), 0);
}

TEST_F(TitleSceneTest, TheLogoFlickersUntilTheBackgroundsAreLitThenGlowsSteadily) {
  const int glow = PropertyId("_GlowColor");
  auto* noise = scene().Find("SENoise")->GetComponent<AudioSource>();
  int flashFrames = 0;
  const int waiting = 3000;
  for (int i = 0; i < waiting; ++i) {
    const bool flashing = title->flushTitleLogo;
    Step();
    const Color c = title->titleLogoMaterial->GetColor(glow);
    if (title->flushTitleLogo) ++flashFrames;
    // The noise opens from a flash's second frame on.
    if (flashing) {
      EXPECT_EQ(noise->volume(), 0.5f);
    } else if (!title->flushTitleLogo) {
      EXPECT_EQ(c, title->titleLogoGlowColor);
      EXPECT_EQ(noise->volume(), 0.0f);
    }
  }
  // A 5 % chance a frame, each flash 0.075 s (5 frames) long: about a fifth
  // of the time shows a flash.
  EXPECT_GT(flashFrames, waiting / 10);
  EXPECT_LT(flashFrames, waiting / 3);

  Press("buttonStart");
  for (int i = 0; i < 125; ++i) Step();  // the backgrounds are lit after 2 s
  EXPECT_GE(TitleBackGroundController::Instance()->t, 1.0f);
  for (int i = 0; i < 10; ++i) {
    Step();
    EXPECT_EQ(title->titleLogoMaterial->GetColor(glow), title->titleLogoGlowColorAfter);
    EXPECT_EQ(title->titleLogoMaterial->GetFloat("_GlowOuter"), title->titleLogoGlowOuterAfter);
    EXPECT_EQ(noise->volume(), 0.5f);
  }
}

TEST_F(TitleSceneTest, BothBackgroundsTakeTheSameRandomSecondaryColourBeforeTheirFirstFrame) {
  auto* bg = TitleBackGroundController::Instance();
  auto* bg2 = TitleBackGroundController2::Instance();
  const Color c = bg->matSecondaryColor;
  EXPECT_EQ(bg2->matSecondaryColor, c);
  for (float v : {c.r, c.g, c.b}) EXPECT_TRUE(v == 0 || v == 1) << v;
  EXPECT_EQ(c.a, 1);
  EXPECT_EQ(bg->material->GetColor("_SecondaryColor"), c);
  EXPECT_EQ(bg2->material->GetColor("_SecondaryColor"), c);
}

TEST_F(TitleSceneTest, FivePressesOfAddScoreReturnTo100AndEachIsStored) {
  EXPECT_EQ(prefs->GetInt(game::PLAYER_ADD_SCORE_KEY, 0), 100);
  const int cycle[] = {500, 1000, 5000, 10000, 100};
  for (int expected : cycle) {
    ASSERT_EQ(Press("buttonAddScore"), UISystem::PressResult::Pressed);
    EXPECT_EQ(title->addScoreNum, expected);
    EXPECT_EQ(title->addScoreText->text(), "ADD SCORE\n" + std::to_string(expected));
    EXPECT_EQ(prefs->GetInt(game::PLAYER_ADD_SCORE_KEY, 0), expected);
  }
  EXPECT_EQ(TitleManager::NextAddScore(7), 100);
}

TEST_F(TitleSceneTest, TheChosenScorePerGemLastsUntilTheNextTitleVisit) {
  Press("buttonAddScore");
  Press("buttonAddScore");
  EXPECT_EQ(prefs->GetInt(game::PLAYER_ADD_SCORE_KEY, 0), 1000);
  Press("buttonStart");
  ASSERT_GT(FramesUntil(game::kInGameScene, 600), 0);
  Step();
  EXPECT_EQ(gm().addScoreBreak, 1000);
  engine->LoadScene(game::kTitleScene);
  Step();
  EXPECT_EQ(prefs->GetInt(game::PLAYER_ADD_SCORE_KEY, 0), 100);
}

// The boot scene and the title are heard: the boot's chord, the title's
// music and the buzz under the logo (silent until a flash opens it), the
// taps, and a strike on the sphere.
// The title camera clears nothing: the floor and the wall must cover every
// pixel, or what the last frame left there shows. Past the wall's width
// (a very wide picture) the camera clears again.
TEST_F(TitleSceneTest, TheBackgroundPlanesLayThePictureUnlessItIsWiderThanTheWall) {
  game::GameAssets& assets = game::GameAssets::Get();
  Camera* camera = scene().Find("Main Camera")->GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(assets.titleBackgroundMaterial->depthAlways);
  EXPECT_TRUE(assets.titleBackgroundMaterial2->depthAlways);
  // The floor first, the wall over its far end.
  EXPECT_LT(assets.titleBackgroundMaterial2->renderQueue, assets.titleBackgroundMaterial->renderQueue);
  // The wall stops at the floor's height with the full plane's UVs there.
  float bottom = 1, bottomV = 1;
  const Mesh& wall = *assets.titleWallMesh;
  const Mat4 model = scene().Find("TitleBackGround")->transform().localToWorldMatrix();
  for (size_t i = 0; i < wall.vertices.size(); ++i) {
    const float y = (model * Vec4(wall.vertices[i], 1)).y;
    if (y < bottom) bottom = y, bottomV = wall.uvs[i].y;
  }
  EXPECT_NEAR(bottom, game::kTitleFloorY, 1e-4f);
  EXPECT_NEAR(bottomV, (game::kTitleFloorY - (game::kTitleWallCentreY - game::kTitleWallHeight / 2)) / game::kTitleWallHeight,
              1e-5f);

  struct Case {
    int width, height;
    bool clears;
  } cases[] = {{888, 500, false}, {500, 888, false}, {1200, 500, false}, {1500, 500, true}};
  for (const Case& c : cases) {
    assets.renderTextureTitle->SetSize(c.width, c.height);
    Step();
    // The widest picture the wall covers: its half width over its depth
    // times the tangent of half the 60-degree view.
    const bool covered = camera->aspect() <= game::kTitleWallHalfWidth / (game::kTitleWallDepth * std::tan(kPi / 6));
    EXPECT_EQ(covered, !c.clears) << c.width << "x" << c.height;
    EXPECT_EQ(camera->clearColor, c.clears) << c.width << "x" << c.height;
    EXPECT_EQ(camera->clearDepth, c.clears) << c.width << "x" << c.height;
  }
  assets.renderTextureTitle->SetSize(888, 500);
}

TEST_F(RunFixture, TheBootAndTheTitleAreHeard) {
  auto played = [&](const char* label) {
    for (const auto& r : audio().records()) {
      if (r.label == label) return true;
    }
    return false;
  };
  Load(game::kBootScene.data());
  Step();
  EXPECT_TRUE(played("BGMBoot"));
  Step(300);
  ASSERT_EQ(scene().name(), game::kTitleScene);
  EXPECT_TRUE(played("BGMTitle"));
  EXPECT_TRUE(played("SENoise"));
  Step(240);
  EXPECT_TRUE(played("SEBinaryBreak")) << "four seconds on the title see a strike";
  {
    Engine::EventScope events(*engine);
    scene().GetSystem<UISystem>().PressByName("buttonAddScore");
  }
  EXPECT_TRUE(played("SETap"));
}

// A title scene whose curtain is already closed goes straight into the run.
TEST_F(RunFixture, TitleWithAClosedCurtainLoadsTheRunInItsFirstFrame) {
  AddScene("ClosedTitle", [](Scene& s) {
    s.CreateObject("TitleManager")->AddComponent<TitleManager>();
    s.CreateObject("Curtain")->AddComponent<game::CurtainController>()->curtainAlpha = 1;
  });
  engine->LoadScene("ClosedTitle");
  Step();
  EXPECT_EQ(scene().name(), game::kInGameScene);
}

}  // namespace
}  // namespace nt::test
