// The reduced-resolution components: the quality steps (and the step kept
// across launches), the display-mode request, the frame-buffer scaler and
// the two reduced-resolution cameras.

#include <gtest/gtest.h>

#include "core/PrefsKeys.h"
#include "core/RunFixture.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "render/LowResolutionCamera.h"
#include "render/QualityController.h"
#include "render/RenderTargetScaler.h"
#include "render/ResolutionCamera.h"
#include "render/SetupResolution.h"
#include "scenes/GameAssets.h"
#include "scenes/SceneBuilders.h"

namespace nt::test {
namespace {

using namespace game;

class ReducedResolutionTest : public RunFixture {
 protected:
  void Screen(int w, int h) { engine->screen().SetSize(w, h); }

  QualityController* Quality() {
    QualityController* q = nullptr;
    LoadNew("quality", [&](Scene& s) {
      q = s.CreateObject("quality")->AddComponent<QualityController>();
      q->renderTexture = target;
      q->SETap = s.CreateObject("SETap")->AddComponent<AudioSource>();
      q->SETap->clip = std::make_shared<AudioClip>(AudioClip::Silent("tap", 0.1f));
    });
    Step();
    return q;
  }

  std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>("target", 888, 500);
};

TEST_F(ReducedResolutionTest, QualityStepsKeepTheScreensShapeAndNeverExceedIt) {
  struct Case {
    int screenW, screenH;
    int rate;  // 500, 720, or 0 for the full size
    int w, h;
  };
  const Case cases[] = {
      {711, 400, 720, 711, 400},      // a short screen keeps its size
      {711, 400, 500, 711, 400},
      {2560, 1440, 720, 1280, 720},
      {2560, 1440, 0, 2560, 1440},
      {1920, 1080, 500, 888, 500},
  };
  for (const Case& c : cases) {
    Screen(c.screenW, c.screenH);
    QualityController* q = Quality();
    const size_t plays = audio().records().size();
    if (c.rate == 500) q->SetResolution500();
    if (c.rate == 720) q->SetResolution720();
    if (c.rate == 0) q->SetResolutionOriginal();
    EXPECT_EQ(target->width(), c.w) << c.screenW << "x" << c.screenH << " at " << c.rate;
    EXPECT_EQ(target->height(), c.h) << c.screenW << "x" << c.screenH << " at " << c.rate;
    EXPECT_EQ(q->width, c.w);
    EXPECT_EQ(q->height, c.h);
    EXPECT_EQ(audio().records().size(), plays + 1) << "each step plays the tap";
  }
}

// A page drawing a share of its pixels (the browser's dynamic resolution)
// has the renderer scale every target by that share: a step chosen or a
// scene started meanwhile sizes the target for the whole display, so the
// picture is not reduced twice.
TEST_F(ReducedResolutionTest, AScreenDrawnAtAShareOfTheDisplaySizesTargetsForTheDisplay) {
  struct Case {
    int screenW, screenH;
    float share;
    int rate;  // 500, 720, or 0 for the full size
    int w, h;
  };
  const Case cases[] = {
      {512, 288, 0.4f, 500, 888, 499},    // a 1280 x 720 page at 40 % (500 / 720 lines, truncated)
      {512, 288, 0.4f, 0, 1280, 720},
      {338, 156, 0.4f, 720, 845, 390},    // an 844 x 390 phone: shorter than the step
      {1280, 720, 1.0f, 500, 888, 499},   // every pixel drawn: the screen is the display
  };
  for (const Case& c : cases) {
    Screen(c.screenW, c.screenH);
    engine->screen().SetDrawScale(c.share);
    QualityController* q = Quality();
    if (c.rate == 500) q->SetResolution500();
    if (c.rate == 720) q->SetResolution720();
    if (c.rate == 0) q->SetResolutionOriginal();
    EXPECT_EQ(target->width(), c.w) << c.screenW << "x" << c.screenH << " at " << c.share << ", step " << c.rate;
    EXPECT_EQ(target->height(), c.h) << c.screenW << "x" << c.screenH << " at " << c.share << ", step " << c.rate;
  }
  engine->screen().SetDrawScale(1);
  prefs->DeleteKey(PLAYER_QUALITY_KEY);
}

TEST_F(ReducedResolutionTest, TheTargetFollowsTheScreensShapeButNotItsSizeAlone) {
  Screen(1280, 720);
  QualityController* q = Quality();
  ASSERT_EQ(target->width(), 888);
  struct Case {
    int screenW, screenH;
    int w, h;      // the target after a frame
    bool resized;  // sized again (its version moves on)
  };
  const Case cases[] = {
      {390, 844, 231, 500, true},     // a phone turned upright: sized again in its shape
      {195, 422, 231, 500, false},    // half the pixels each way: the same shape, kept
      {196, 421, 231, 500, false},    // a reduced page's rounding: kept
      {1280, 720, 888, 499, true},    // turned back (500 / 720 lines, truncated)
      {1920, 1080, 888, 499, false},  // a larger window of the same shape: kept
      {1000, 1000, 500, 500, true},
  };
  for (const Case& c : cases) {
    const uint32_t version = target->version();
    Screen(c.screenW, c.screenH);
    Step();
    EXPECT_EQ(target->width(), c.w) << c.screenW << "x" << c.screenH;
    EXPECT_EQ(target->height(), c.h) << c.screenW << "x" << c.screenH;
    EXPECT_EQ(target->version() != version, c.resized) << c.screenW << "x" << c.screenH;
  }
  // The full-size step follows in the new shape at the screen's height.
  q->SetResolutionOriginal();
  Screen(720, 1280);
  Step();
  EXPECT_EQ(target->width(), 720);
  EXPECT_EQ(target->height(), 1280);
  prefs->DeleteKey(PLAYER_QUALITY_KEY);
}

TEST_F(ReducedResolutionTest, TheChosenStepIsStoredAndAppliedSilentlyAtTheNextStart) {
  Screen(1920, 1080);
  target->SetSize(640, 360);
  QualityController* q = Quality();
  EXPECT_EQ(target->width(), 888) << "no stored step: the boot scene's 500 lines, in this screen's shape";
  EXPECT_EQ(target->height(), 500);
  q->SetResolution720();
  EXPECT_EQ(prefs->GetInt(PLAYER_QUALITY_KEY, -1), 720);

  target->SetSize(888, 500);  // the way home resizes the targets
  const size_t plays = audio().records().size();
  Quality();
  EXPECT_EQ(target->width(), 1280);
  EXPECT_EQ(target->height(), 720);
  EXPECT_EQ(audio().records().size(), plays) << "a start applies the step without the tap";

  // A damaged stored value is no step at all: 500 lines.
  prefs->SetInt(PLAYER_QUALITY_KEY, 123);
  Screen(1000, 800);
  Quality();
  EXPECT_EQ(target->width(), 625);
  EXPECT_EQ(target->height(), 500);
}

TEST_F(ReducedResolutionTest, TheStepChosenOnTheTitleHoldsInTheRun) {
  Screen(1920, 1080);
  GameAssets& assets = GameAssets::Get();
  Load(kTitleScene);
  Step();
  scene().FindComponent<QualityController>()->SetResolutionOriginal();
  EXPECT_EQ(assets.renderTextureTitle->height(), 1080);
  Load(kInGameScene);
  Step();
  EXPECT_EQ(assets.renderTextureInGame->width(), 1920);
  EXPECT_EQ(assets.renderTextureInGame->height(), 1080);
  // Back to the boot scene's size for the tests that follow.
  prefs->DeleteKey(PLAYER_QUALITY_KEY);
  assets.renderTextureInGame->SetSize(888, 500);
  assets.renderTextureTitle->SetSize(888, 500);
}

TEST(SetupResolutionTest, AsksForAtMost1024LinesFullScreenAt15Hz) {
  struct Case {
    int w, h, rw, rh;
  };
  const Case cases[] = {{1920, 1080, 1820, 1024}, {1280, 720, 1280, 720}, {1080, 1024, 1080, 1024}, {3840, 2160, 1820, 1024}};
  for (const Case& c : cases) {
    const DisplayModeRequest r = SetupResolution::Request(c.w, c.h);
    EXPECT_EQ(r.width, c.rw) << c.w << "x" << c.h;
    EXPECT_EQ(r.height, c.rh) << c.w << "x" << c.h;
    EXPECT_TRUE(r.fullScreen);
    EXPECT_EQ(r.refreshRate, 15);
  }
}

TEST_F(ReducedResolutionTest, SetupResolutionMakesItsRequestBeforeTheFirstFrame) {
  Screen(1920, 1080);
  const size_t before = engine->screen().requests().size();
  LoadNew("setup", [](Scene& s) { s.CreateObject("setup")->AddComponent<SetupResolution>(); });
  Step();
  ASSERT_EQ(engine->screen().requests().size(), before + 1);
  // Capped at the screen's own size: a 1080-line screen asks for all of it.
  EXPECT_EQ(engine->screen().requests().back().height, 1024);
}

TEST_F(ReducedResolutionTest, RenderTargetScalerRedirectsTheCameraIntoABilinearFractionOfTheScreen) {
  Screen(1920, 1080);
  RenderTargetScaler* scaler = nullptr;
  Camera* cam = nullptr;
  LoadNew("scaler", [&](Scene& s) {
    GameObject* o = s.CreateObject("Main Camera");
    cam = o->AddComponent<Camera>();
    scaler = o->AddComponent<RenderTargetScaler>();
    scaler->_scale = 0.5f;
    scaler->Initialize();
  });
  Step();
  ASSERT_TRUE(scaler->_frameBuffer);
  EXPECT_EQ(scaler->_frameBuffer->width(), 960);
  EXPECT_EQ(scaler->_frameBuffer->height(), 540);
  EXPECT_EQ(scaler->_frameBuffer->depthBits, 24);
  EXPECT_EQ(scaler->_frameBuffer->filterMode, FilterMode::Bilinear);
  EXPECT_FALSE(scaler->_frameBuffer->mipmaps);
  EXPECT_EQ(cam->targetTexture, scaler->_frameBuffer);
  ASSERT_NE(scaler->_backBufferCamera, nullptr);
  EXPECT_EQ(scaler->_backBufferCamera->gameObject().name(), "Back Buffer Camera");
  EXPECT_EQ(scaler->_backBufferCamera->cullingMask, 0u);
  ASSERT_EQ(scaler->_backBufferCamera->commandBuffers().size(), 1u);
  const auto& blit = scaler->_backBufferCamera->commandBuffers()[0];
  EXPECT_EQ(blit->name, "Blit to back buffer");
  ASSERT_EQ(blit->blits().size(), 1u);
  EXPECT_EQ(blit->blits()[0].source, scaler->_frameBuffer);
  EXPECT_EQ(blit->blits()[0].dest, nullptr);

  // Set up again: the old buffer and copy are replaced, not added to.
  auto old = scaler->_frameBuffer;
  scaler->Setup();
  EXPECT_NE(scaler->_frameBuffer, old);
  ASSERT_EQ(scaler->_backBufferCamera->commandBuffers().size(), 1u);
  EXPECT_EQ(scaler->_backBufferCamera->commandBuffers()[0]->blits()[0].source, scaler->_frameBuffer);
}

TEST_F(ReducedResolutionTest, ResolutionCameraTakesHeightThenWidthAsGiven) {
  Screen(1920, 1080);
  ResolutionCamera* rc = nullptr;
  LoadNew("rc", [&](Scene& s) {
    GameObject* o = s.CreateObject("Main Camera");
    o->AddComponent<Camera>();
    rc = o->AddComponent<ResolutionCamera>();
  });
  Step();
  EXPECT_FLOAT_EQ(rc->screenRate, 0.5f);
  EXPECT_EQ(rc->width, 960);
  EXPECT_EQ(rc->height, 540);
  EXPECT_EQ(rc->RESOLUTION, Vec2(540, 960));
  ASSERT_TRUE(rc->_renderTexture);
  // The worked example: a 540 x 960 target for a 1920 x 1080 screen.
  EXPECT_EQ(rc->_renderTexture->width(), 540);
  EXPECT_EQ(rc->_renderTexture->height(), 960);
  EXPECT_EQ(rc->_renderTexture->filterMode, FilterMode::Point);
  EXPECT_EQ(rc->_renderTexture->depthBits, 24);
  EXPECT_EQ(rc->_camera->targetTexture, rc->_renderTexture);
  ASSERT_NE(rc->_subCamera, nullptr);
  EXPECT_EQ(rc->_subCamera->gameObject().name(), "SubCamera");
  EXPECT_EQ(rc->_subCamera->cullingMask, 0u);
  EXPECT_EQ(&rc->_subCamera->transform().parent()->gameObject(), &rc->gameObject());

  // A new weight applies at the next frame, replacing the target and copy.
  rc->_resolutionWeight = 0.5f;
  Step();
  EXPECT_EQ(rc->_currentResolutionWeight, 0.5f);
  EXPECT_EQ(rc->_renderTexture->width(), 270);
  EXPECT_EQ(rc->_renderTexture->height(), 480);
  ASSERT_EQ(rc->_subCamera->commandBuffers().size(), 1u);
  EXPECT_EQ(rc->_subCamera->commandBuffers()[0]->blits()[0].source, rc->_renderTexture);
}

TEST_F(ReducedResolutionTest, LowResolutionCameraKeepsItsFixedSizeWithoutADepthBuffer) {
  Screen(1920, 1080);
  LowResolutionCamera* lc = nullptr;
  LoadNew("lc", [&](Scene& s) {
    GameObject* o = s.CreateObject("Main Camera");
    o->AddComponent<Camera>();
    lc = o->AddComponent<LowResolutionCamera>();
    lc->_resolutionWeight = 0.5f;
  });
  Step();
  EXPECT_EQ(lc->RESOLUTION, Vec2(750, 1334));
  EXPECT_EQ(lc->_renderTexture->width(), 375);
  EXPECT_EQ(lc->_renderTexture->height(), 667);
  EXPECT_EQ(lc->_renderTexture->depthBits, -1);
  EXPECT_EQ(lc->_renderTexture->filterMode, FilterMode::Point);
}

}  // namespace
}  // namespace nt::test
