#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/LineRenderer.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/MeshFilter.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/ShaderRegistry.h"
#include "engine/Shaders.h"
#include "engine/Texture.h"
#include "platform/FrameCheck.h"
#include "platform/GlesRenderer.h"
#include "platform/GpuCache.h"
#include "platform/RenderTestScene.h"
#include "scenes/GameAssets.h"

namespace nt::test {
namespace {

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
const Region kAll{0, 0, 1, 1};

platform::GlesRenderer::Stats LastStats() { return SharedOffscreenFrontEnd()->renderer().stats(); }

// The whole test scene: one of everything, through a render target.
class RenderTestSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NT_REQUIRE_GL(SharedOffscreenFrontEnd(), "no OpenGL ES 3 context (software or GPU) on this machine");
    engine.screen().SetSize(1280, 720);
    engine.RegisterScene("RenderTest", [this](Scene& s) { RenderTestScene::Build(s, &scene); });
    engine.LoadScene("RenderTest");
  }
  platform::Image Frame(const std::string& name, int steps = 3) {
    for (int i = 0; i < steps; ++i) engine.Step(1.0f / 60.0f);
    platform::Image image;
    EXPECT_TRUE(RenderFrame(engine, &image));
    KeepFrame(image, name);
    return image;
  }

  Engine engine{1};
  RenderTestScene scene;
};

TEST_F(RenderTestSceneTest, DrawsEveryKindOfThing) {
  platform::Image image = Frame("everything");
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);
  EXPECT_EQ(Check(image, ColorCheck{"the stage quad in emerald", kAll, {0, 1, 1, 1}, 0.25f, 0.1f, 0.2f}), "");
  EXPECT_EQ(Check(image, BlobCheck{"the white sphere", {0.3f, 0.45f, 0.7f, 1.0f}, 0.9f, 2000, 0.5f}), "");
  EXPECT_EQ(Check(image, ColorCheck{"the red line", {0.2f, 0.2f, 0.8f, 0.4f}, kRed, 0.2f, 0.5f, 0.002f}), "");
  EXPECT_EQ(Check(image, ColorCheck{"the yellow particles", {0.65f, 0.3f, 1.0f, 0.7f}, {1, 0.9f, 0.1f, 1}, 0.35f, 0.3f, 0.005f}), "");
  EXPECT_EQ(Check(image, TextCheck{"the label 12345", {0.25f, 0.0f, 0.75f, 0.3f}, {1, 1, 1, 1}, 0.2f, 0.7f, 0.005f, 0.5f, 5}), "");
  const auto stats = LastStats();
  EXPECT_EQ(stats.cameras, 2);
  EXPECT_EQ(stats.blits, 1);
  EXPECT_FALSE(stats.fallbackBlit);
  EXPECT_EQ(stats.lines, 1);
  EXPECT_EQ(stats.particles, 40);
  EXPECT_EQ(stats.uiElements, 1);
}

TEST_F(RenderTestSceneTest, TheTargetIsScaledUpWithHardPixels) {
  platform::Image image = Frame("scaled");
  // 888 columns stretched over 1280: nearest filtering repeats whole
  // columns, so some neighbouring columns are identical all the way down.
  int identical = 0;
  for (int x = 0; x + 1 < image.width; ++x) {
    bool same = true;
    for (int y = 0; y < image.height && same; y += 7) {
      const uint8_t* a = &image.rgba[(static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4];
      same = a[0] == a[4] && a[1] == a[5] && a[2] == a[6];
    }
    identical += same;
  }
  EXPECT_GT(identical, (1280 - 888) * 8 / 10);
}

TEST_F(RenderTestSceneTest, WithoutABlitCameraTheLastTargetStillFillsTheScreen) {
  scene.blitCamera->gameObject().SetActive(false);
  platform::Image image = Frame("no-blit");
  EXPECT_TRUE(LastStats().fallbackBlit);
  EXPECT_EQ(Check(image, BlobCheck{"the white sphere", {0.3f, 0.45f, 0.7f, 1.0f}, 0.9f, 2000, 0.5f}), "");
}

TEST_F(RenderTestSceneTest, ColoursAboveOneDrawAsOne) {
  platform::Image big = Frame("line-255");
  scene.line->startColor = scene.line->endColor = kRed;
  platform::Image unit = Frame("line-1", 0);
  const Region band{0.3f, 0.3f, 0.7f, 0.36f};
  EXPECT_EQ(Measure(big, band).mean, Measure(unit, band).mean);
}

TEST_F(RenderTestSceneTest, ALayerOutsideTheCullingMaskIsNotDrawn) {
  GameObject* sphere = engine.scene()->Find("Sphere");
  sphere->SetLayer(5);
  scene.mainCamera->cullingMask = ~(1u << 5);
  platform::Image image = Frame("culled");
  EXPECT_NE(Check(image, BlobCheck{"the white sphere", {0.3f, 0.45f, 0.7f, 1.0f}, 0.9f, 2000, 0.5f}), "");
}

TEST_F(RenderTestSceneTest, ResizingTheTargetKeepsDrawing) {
  Frame("before-resize");
  scene.mainCamera->targetTexture->SetSize(444, 250);
  platform::Image image = Frame("after-resize");
  EXPECT_EQ(Check(image, BlobCheck{"the white sphere", {0.3f, 0.45f, 0.7f, 1.0f}, 0.9f, 2000, 0.5f}), "");
}

TEST_F(RenderTestSceneTest, AScaledDownTargetStillFillsTheScreen) {
  platform::GpuCache& cache = SharedOffscreenFrontEnd()->renderer().cache();
  cache.SetTargetScale(0.5f);
  platform::Image image = Frame("half-target");
  const platform::GlTarget* gl = cache.Target(scene.mainCamera->targetTexture);
  cache.SetTargetScale(1);
  ASSERT_NE(gl, nullptr);
  EXPECT_EQ(gl->width, (scene.mainCamera->targetTexture->width() + 1) / 2);
  EXPECT_EQ(gl->height, (scene.mainCamera->targetTexture->height() + 1) / 2);
  ASSERT_EQ(image.width, 1280);
  EXPECT_EQ(Check(image, BlobCheck{"the white sphere", {0.3f, 0.45f, 0.7f, 1.0f}, 0.9f, 2000, 0.5f}), "");
  EXPECT_EQ(Check(image, ColorCheck{"the stage quad in emerald", kAll, {0, 1, 1, 1}, 0.25f, 0.1f, 0.2f}), "");
  Frame("full-target-again");
  EXPECT_EQ(cache.Target(scene.mainCamera->targetTexture)->width, scene.mainCamera->targetTexture->width());
}

// Small scenes drawn straight to a small screen: one camera at the origin
// looking down +z at a quad that fills its view.
class ShaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NT_REQUIRE_GL(SharedOffscreenFrontEnd(), "no OpenGL ES 3 context (software or GPU) on this machine");
    game::shaders::RegisterGameShaders(engine.shaders());
    engine.screen().SetSize(320, 180);
  }
  // Builds the scene: a camera and, unless the mesh is null, one object.
  void Load(std::shared_ptr<Material> material, std::shared_ptr<Mesh> mesh, Vec3 position = {0, 0, 10},
            Vec3 scale = {30, 20, 1}, std::function<void(Scene&)> more = {}) {
    engine.RegisterScene("Shader", [=, this](Scene& s) {
      GameObject* cam = s.CreateObject("Camera");
      camera = cam->AddComponent<Camera>();
      camera->backgroundColor = {0, 0, 0, 1};
      if (mesh) {
        GameObject* o = s.CreateObject("Surface");
        o->transform().SetPosition(position);
        o->transform().SetLocalScale(scale);
        o->AddComponent<MeshFilter>()->mesh = mesh;
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
      }
      if (more) more(s);
    });
    engine.LoadScene("Shader");
  }
  platform::Image Frame(const std::string& name) {
    engine.Step(1.0f / 60.0f);
    platform::Image image;
    EXPECT_TRUE(RenderFrame(engine, &image));
    KeepFrame(image, name);
    return image;
  }
  float Showing(const platform::Image& image, const Color& c, const Region& r = kAll) {
    return FractionShowing(image, ColorCheck{"", r, c, 0.2f, 0.08f});
  }

  Engine engine{1};
  Camera* camera = nullptr;
  game::GameAssets& assets = game::GameAssets::Get();
};

struct StageCase {
  const char* name;
  int pattern;
  float position;
  float threshold;
  float red, green;  // fractions of the picture expected in each colour (at least; 0 = none)
};

class StageShaderTest : public ShaderTest, public ::testing::WithParamInterface<StageCase> {};

// "_Color" red is being left, "_SecondaryColor" green revealed. The quad
// stands at z = 10: a sweep shows green once its boundary is past that
// depth.
TEST_P(StageShaderTest, ShowsTheColourTheTransitionHasReached) {
  const StageCase& c = GetParam();
  auto m = assets.NewMaterial(game::shaders::kStage);
  m->SetColor("_Color", kRed);
  m->SetColor("_SecondaryColor", kGreen);
  m->SetInt("_SeparationPattern", c.pattern);
  m->SetFloat("_SeparationPosition", c.position);
  m->SetFloat("_Threshold", c.threshold);
  m->SetTexture("_DissolveTex", assets.dissolveTextures[1]);
  m->SetMainTexture(nullptr);  // plain, so every pixel carries the colour
  Load(m, assets.quadMesh);
  platform::Image image = Frame(std::string("stage-") + c.name);
  const float red = Showing(image, kRed), green = Showing(image, kGreen);
  if (c.red > 0) EXPECT_GE(red, c.red) << "red";
  else EXPECT_LT(red, 0.001f) << "red";
  if (c.green > 0) EXPECT_GE(green, c.green) << "green";
  else EXPECT_LT(green, 0.001f) << "green";
}

INSTANTIATE_TEST_SUITE_P(Transitions, StageShaderTest,
                         ::testing::Values(StageCase{"sweep-start", 0, -15, 0, 0.95f, 0},
                                           StageCase{"sweep-before-the-quad", 0, 5, 0, 0.95f, 0},
                                           StageCase{"sweep-past-the-quad", 0, 11, 0, 0, 0.95f},
                                           StageCase{"sweep-end", 0, 15, 0, 0, 0.95f},
                                           StageCase{"dissolve-start", 1, 15, 0, 0.95f, 0},
                                           StageCase{"dissolve-half", 1, -15, 0.5f, 0.3f, 0.3f},
                                           StageCase{"dissolve-end", 1, -15, 1, 0, 0.95f},
                                           StageCase{"dissolve-last-frame", 1, -15, 1.01f, 0, 0.95f}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n) ch = ch == '-' ? '_' : ch;
                           return n;
                         });

// Inside the tunnel a sweep halfway shows the new colour near the camera
// and the old one down the tunnel.
TEST_F(ShaderTest, ASweepRacesDownTheTunnel) {
  auto m = assets.NewMaterial(game::shaders::kStage);
  m->SetColor("_Color", kRed);
  m->SetColor("_SecondaryColor", kGreen);
  m->SetInt("_SeparationPattern", 0);
  m->SetFloat("_SeparationPosition", 0);
  m->SetMainTexture(nullptr);
  Load(m, assets.tunnelMesh, {0, 0, 0}, {1, 1, 1});
  camera->transform().SetPosition({0, 0, -14});
  platform::Image image = Frame("stage-tunnel-sweep");
  EXPECT_GT(Showing(image, kGreen, {0, 0, 0.1f, 1}), 0.5f);         // the near walls at the left edge
  EXPECT_GT(Showing(image, kRed, {0.45f, 0.4f, 0.55f, 0.6f}), 0.15f);  // far down the tunnel
}

// Down the tunnel one pixel spans many texels of the grid: there it settles
// to an even glow instead of breaking up into moire, while the walls next to
// the camera keep their sharp lines.
TEST_F(ShaderTest, TheTunnelGridIsSharpNearbyAndEvenFarAway) {
  engine.screen().SetSize(888, 500);
  auto m = assets.NewMaterial(game::shaders::kStage);
  m->SetColor("_SecondaryColor", kGreen);
  m->SetFloat("_SeparationPosition", 15);  // the change of colour finished
  Load(m, assets.tunnelMesh, {0, 0, 0}, {1, 1, 1});
  camera->transform().SetPosition({0, 0, -14});
  const platform::Image image = Frame("stage-tunnel-grid");
  // The green channel's lowest and highest values between two distances
  // from the picture's centre, in half heights.
  auto range = [&](float from, float to) {
    int lo = 255, hi = 0;
    const float cx = image.width * 0.5f, cy = image.height * 0.5f, half = image.height * 0.5f;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const float r = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / half;
        if (r < from || r > to) continue;
        const int g = image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 1];
        lo = std::min(lo, g), hi = std::max(hi, g);
      }
    }
    return std::pair{lo, hi};
  };
  const auto [nearLo, nearHi] = range(0.8f, 1.0f);  // the walls a unit or two away
  EXPECT_GT(nearHi - nearLo, 150) << "lines and cells";
  const auto [farLo, farHi] = range(0.075f, 0.11f);  // 15 to 22 units down
  EXPECT_GT(farLo, 20) << "still lit";
  EXPECT_LT(farHi - farLo, 24) << "no moire";
}

TEST_F(ShaderTest, TheTitleBackgroundLightsUpInItsSecondaryColour) {
  auto m = assets.NewMaterial(game::shaders::kTitleBackground);
  m->SetColor("_SecondaryColor", kBlue);
  m->SetInt("_SeparationPattern", 0);
  m->SetFloat("_SeparationPosition", -15);
  m->SetMainTexture(nullptr);
  Load(m, assets.quadMesh);
  EXPECT_LT(Showing(Frame("title-unlit"), kBlue), 0.01f);
  m->SetFloat("_SeparationPosition", 0);  // halfway across the plane
  const platform::Image half = Frame("title-half");
  EXPECT_GT(Showing(half, kBlue, {0, 0, 0.4f, 1}), 0.9f);
  EXPECT_LT(Showing(half, kBlue, {0.6f, 0, 1, 1}), 0.01f);
  m->SetFloat("_SeparationPosition", 15);
  EXPECT_GT(Showing(Frame("title-lit"), kBlue), 0.95f);
}

// Programs are built for the shaders the loaded scene names and let go with
// the scene: a scene back again builds its own anew and draws as before.
TEST_F(ShaderTest, ProgramsFollowTheShadersTheSceneNames) {
  platform::GlesRenderer& renderer = SharedOffscreenFrontEnd()->renderer();
  auto stage = assets.NewMaterial(game::shaders::kStage);
  stage->SetColor("_Color", kRed);
  stage->SetColor("_SecondaryColor", kGreen);
  stage->SetInt("_SeparationPattern", 0);
  stage->SetFloat("_SeparationPosition", -15);
  stage->SetMainTexture(nullptr);
  auto title = assets.NewMaterial(game::shaders::kTitleBackground);
  title->SetColor("_SecondaryColor", kBlue);
  title->SetInt("_SeparationPattern", 0);
  title->SetFloat("_SeparationPosition", 15);
  title->SetMainTexture(nullptr);
  Load(stage, assets.quadMesh);
  EXPECT_GT(Showing(Frame("programs-stage"), kRed), 0.95f);
  EXPECT_EQ(renderer.builtShaders(), 1u);
  Load(title, assets.quadMesh);
  EXPECT_GT(Showing(Frame("programs-title"), kBlue), 0.95f);
  EXPECT_EQ(renderer.builtShaders(), 1u);
  Load(stage, assets.quadMesh);
  EXPECT_GT(Showing(Frame("programs-stage-again"), kRed), 0.95f);
  EXPECT_EQ(renderer.builtShaders(), 1u);
  Load(nullptr, nullptr);
  Frame("programs-none");
  EXPECT_EQ(renderer.builtShaders(), 0u);
}

// Once programs stop coming the renderer lets the shader compiler go (the
// driver's memory for it); a program needed later still links and draws.
TEST_F(ShaderTest, AProgramNeededAfterTheCompilerWasLetGoStillDraws) {
  platform::GlesRenderer& renderer = SharedOffscreenFrontEnd()->renderer();
  Load(nullptr, nullptr);
  for (int i = 0; i <= platform::GlesRenderer::kCompilerIdleFrames + 1; ++i) {
    engine.Step(1.0f / 60.0f);
    SharedOffscreenFrontEnd()->Render(engine);
  }
  ASSERT_FALSE(renderer.holdsCompiler());

  ShaderSource s;
  s.name = "Test/AfterRelease";
  s.fragment = R"(
precision highp float;
out vec4 fragColor;
void main() { fragColor = vec4(smoothstep(0.0, 1.0, 0.5) * 2.0, 0.0, 0.0, 1.0); }
)";
  s.opaque = true;
  engine.shaders().Register(s);
  Load(std::make_shared<Material>("Test/AfterRelease", "late"), assets.quadMesh);
  EXPECT_GT(Showing(Frame("after-release"), kRed), 0.95f);
  EXPECT_TRUE(renderer.holdsCompiler());
}

// A shader the game registers: its properties reach their uniforms (a
// missing one reads its default) and the switch picks the second program.
TEST_F(ShaderTest, ARegisteredShaderReadsItsPropertiesAndItsSwitch) {
  using Kind = ShaderSource::Property::Kind;
  ShaderSource s;
  s.name = "Test/Mix";
  s.fragment = R"(
precision highp float;
uniform vec4 _Tint;
uniform float _Amount;
out vec4 fragColor;
void main() {
#if BLUE
  fragColor = vec4(0.0, 0.0, _Amount, 1.0);
#else
  fragColor = vec4(_Tint.rgb * _Amount, 1.0);
#endif
}
)";
  s.properties = {{"_Tint", Kind::Color, {1, 0, 0, 1}}, {"_Amount", Kind::Float, {1, 0, 0, 0}}};
  s.variantDefine = "BLUE";
  s.variantProperty = "_Blue";
  s.opaque = true;
  engine.shaders().Register(s);
  auto m = std::make_shared<Material>("Test/Mix", "mix");
  Load(m, assets.quadMesh);
  EXPECT_GT(Showing(Frame("custom-default"), kRed), 0.95f);
  m->SetColor("_Tint", {0, 255, 0, 1});  // clamped like every colour
  EXPECT_GT(Showing(Frame("custom-green"), kGreen), 0.95f);
  m->SetFloat("_Amount", 0);
  EXPECT_EQ(Measure(Frame("custom-none"), kAll).maxBrightness, 0.0f);
  m->SetFloat("_Amount", 1);
  m->SetInt("_Blue", 1);
  EXPECT_GT(Showing(Frame("custom-blue"), kBlue), 0.95f);
}

// A shader with its own vertex stage: what it works out per vertex (from a
// property, under the variant's define) reaches the fragment stage.
TEST_F(ShaderTest, ARegisteredShaderCanBringItsOwnVertexStage) {
  using Kind = ShaderSource::Property::Kind;
  ShaderSource s;
  s.name = "Test/PerVertex";
  s.vertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
uniform vec4 _Tint;
out vec3 vTint;
void main() {
#if GREEN
  vTint = _Tint.gbr;
#else
  vTint = _Tint.rgb;
#endif
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";
  s.fragment = R"(
precision highp float;
in vec3 vTint;
out vec4 fragColor;
void main() { fragColor = vec4(vTint, 1.0); }
)";
  s.properties = {{"_Tint", Kind::Color, {1, 0, 0, 1}}};
  s.variantDefine = "GREEN";
  s.variantProperty = "_Green";
  s.opaque = true;
  engine.shaders().Register(s);
  auto m = std::make_shared<Material>("Test/PerVertex", "per-vertex");
  Load(m, assets.quadMesh);
  EXPECT_GT(Showing(Frame("vertex-red"), kRed), 0.95f);
  m->SetColor("_Tint", {0, 0, 1, 1});  // blue, turned to green by the second program
  m->SetInt("_Green", 1);
  EXPECT_GT(Showing(Frame("vertex-green"), kGreen), 0.95f);
}

// The plain form is its own program, built with its define (and the
// variant's at 0).
TEST_F(ShaderTest, AShadersPlainFormDrawsWithItsOwnProgram) {
  ShaderSource s;
  s.name = "Test/Plain";
  s.fragment = R"(
precision highp float;
out vec4 fragColor;
void main() {
#if DONE
  fragColor = vec4(0.0, 0.0, 1.0 - float(SECOND), 1.0);
#elif SECOND
  fragColor = vec4(0.0, 1.0, 0.0, 1.0);
#else
  fragColor = vec4(1.0, 0.0, 0.0, 1.0);
#endif
}
)";
  s.variantDefine = "SECOND";
  s.variantProperty = "_Second";
  s.plainDefine = "DONE";
  s.plainWhen[1] = {"_Level", 1};
  s.opaque = true;
  engine.shaders().Register(s);
  auto m = std::make_shared<Material>("Test/Plain", "plain");
  Load(m, assets.quadMesh);
  EXPECT_GT(Showing(Frame("plain-first"), kRed), 0.95f);
  m->SetInt("_Second", 1);
  EXPECT_GT(Showing(Frame("plain-second"), kGreen), 0.95f);
  m->SetFloat("_Level", 1);
  EXPECT_GT(Showing(Frame("plain-done"), kBlue), 0.95f);
}

TEST_F(ShaderTest, AShaderThatDoesNotCompileDrawsAsAPlainColourAndSaysSoOnce) {
  ShaderSource s;
  s.name = "Test/Broken";
  s.fragment = "this is not a shader";
  engine.shaders().Register(s);
  auto m = std::make_shared<Material>("Test/Broken", "broken");
  m->SetColor(kGreen);
  auto capture = std::make_shared<CaptureLogSink>();
  GlobalLog().AddSink(capture);
  Load(m, assets.quadMesh);
  const platform::Image first = Frame("broken-1");
  const platform::Image second = Frame("broken-2");
  GlobalLog().RemoveSink(capture.get());
  EXPECT_GT(Showing(first, kGreen), 0.95f);
  EXPECT_GT(Showing(second, kGreen), 0.95f);
  EXPECT_EQ(capture->Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture->Contains("Shader Test/Broken does not compile"));
}

TEST_F(ShaderTest, TheTintColourDrivesAnAdditiveShell) {
  auto m = assets.NewMaterial(shaders::kAdditiveTint);
  m->SetColor("_TintColor", {1, 0.5f, 0, 0.4f});
  Load(m, assets.quadMesh);
  EXPECT_GT(Showing(Frame("tint-orange"), {1, 0.5f, 0, 1}), 0.9f);
  m->SetColor("_TintColor", {1, 0.5f, 0, 0});  // alpha 0: no light
  EXPECT_EQ(Measure(Frame("tint-off"), kAll).maxBrightness, 0.0f);
}

TEST_F(ShaderTest, AdditiveSurfacesAddTheirLight) {
  auto red = assets.NewMaterial(shaders::kUnlitColor);
  red->SetColor(kRed);
  auto green = assets.NewMaterial(shaders::kUnlitColor);
  green->SetColor(kGreen);
  green->additive = true;
  Load(red, assets.quadMesh, {0, 0, 10}, {30, 20, 1}, [&](Scene& s) {
    GameObject* o = s.CreateObject("Glow");
    o->transform().SetPosition({0, 0, 5});  // in front
    o->transform().SetLocalScale({30, 20, 1});
    o->AddComponent<MeshFilter>()->mesh = assets.quadMesh;
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(green);
  });
  EXPECT_GT(Showing(Frame("additive"), {1, 1, 0, 1}), 0.95f);  // red + green
}

// Added light comes out the same in any order: additive surfaces (drawn
// after the rest) are grouped by program, and add up as drawn in turn.
TEST_F(ShaderTest, AdditiveSurfacesDrawGroupedByProgramAndAddUpAlike) {
  enum Kind { kPlain, kTextured, kOrdinary };
  auto draw = [&](const std::vector<Kind>& surfaces, const std::string& name) {
    Load(nullptr, nullptr, {}, {}, [&](Scene& s) {
      for (Kind k : surfaces) {
        auto m = assets.NewMaterial(k == kOrdinary ? shaders::kUnlitColor : shaders::kAdditiveTint);
        if (k == kOrdinary) {
          m->SetColor({0, 0, 1, 0.5f});
          m->renderQueue = 3000;
        } else {
          m->SetColor("_TintColor", {0.3f, 0.2f, 0.1f, 0.5f});
          m->SetMainTexture(k == kTextured ? assets.glowTexture : nullptr);
        }
        GameObject* o = s.CreateObject("Surface");
        o->transform().SetPosition({0, 0, 8});
        o->transform().SetLocalScale({30, 20, 1});
        o->AddComponent<MeshFilter>()->mesh = assets.quadMesh;
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
      }
    });
    return Frame(name);
  };
  auto programs = [] { return SharedOffscreenFrontEnd()->renderer().stats().programChanges; };
  const platform::Image mixed = draw({kPlain, kTextured, kPlain, kTextured}, "additive-mixed");
  EXPECT_EQ(programs(), 2);
  const platform::Image sorted = draw({kPlain, kPlain, kTextured, kTextured}, "additive-sorted");
  EXPECT_EQ(programs(), 2);
  EXPECT_EQ(mixed.rgba, sorted.rgba);
  EXPECT_GT(Measure(mixed, kAll).maxBrightness, 0.1f);  // something was drawn
  // The ordinary surface draws first, then the additive ones, still grouped.
  draw({kPlain, kTextured, kOrdinary, kPlain, kTextured}, "additive-and-ordinary");
  EXPECT_EQ(programs(), 3);
}

TEST_F(ShaderTest, ATextureShowsAgainAfterItsPixelsChange) {
  auto tex = std::make_shared<Texture>("Plain", 2, 2);
  tex->SetPixels(std::vector<uint8_t>(16, 0));
  for (int i = 0; i < 4; ++i) {
    auto px = tex->pixels();
    px[static_cast<size_t>(i * 4)] = 255;  // red
    px[static_cast<size_t>(i * 4 + 3)] = 255;
    tex->SetPixels(px);
  }
  auto m = assets.NewMaterial(shaders::kUnlitTexture);
  m->SetMainTexture(tex);
  Load(m, assets.quadMesh);
  EXPECT_GT(Showing(Frame("texture-red"), kRed), 0.95f);
  std::vector<uint8_t> blue(16, 0);
  for (int i = 0; i < 4; ++i) blue[static_cast<size_t>(i * 4 + 2)] = blue[static_cast<size_t>(i * 4 + 3)] = 255;
  tex->SetPixels(blue);
  EXPECT_GT(Showing(Frame("texture-blue"), kBlue), 0.95f);
  EXPECT_TRUE(tex->holdsPixels()) << "nothing could make them again";
}

// GL keeps its own copy of a texture: one that can make its pixels again lets
// ours go once uploaded, and another context gets them made again.
TEST_F(ShaderTest, ATextureThatCanBeMadeAgainLetsItsPixelsGoOnceUploaded) {
  std::vector<uint8_t> red(16, 0);
  for (int i = 0; i < 4; ++i) red[static_cast<size_t>(i * 4)] = red[static_cast<size_t>(i * 4 + 3)] = 255;
  auto tex = std::make_shared<Texture>("Remade", 2, 2);
  tex->SetPixels(red);
  int makes = 0;
  tex->SetPixelMaker([&] {
    ++makes;
    return red;
  });
  auto m = assets.NewMaterial(shaders::kUnlitTexture);
  m->SetMainTexture(tex);
  Load(m, assets.quadMesh);
  EXPECT_GT(Showing(Frame("texture-remade"), kRed), 0.95f);
  EXPECT_FALSE(tex->holdsPixels());
  EXPECT_GT(Showing(Frame("texture-remade-again"), kRed), 0.95f) << "drawn from GL's copy";
  EXPECT_EQ(makes, 0);
  {
    platform::GpuCache other;
    EXPECT_NE(other.Texture(tex), 0u);
    EXPECT_EQ(makes, 1);
    EXPECT_FALSE(tex->holdsPixels());
    other.ReleaseAll();
  }
  EXPECT_EQ(tex->pixels(), red);
  EXPECT_EQ(makes, 2);
}

// A material that culls back faces shows a quad from its front (the side
// its normal points to) and nothing from behind; without culling both.
TEST_F(ShaderTest, CullingBackFacesHidesASurfaceSeenFromBehind) {
  auto m = assets.NewMaterial(shaders::kUnlitColor);
  m->SetColor(kGreen);
  m->cullBackFaces = true;
  Load(m, assets.quadMesh);  // the quad faces -z, towards the camera
  EXPECT_GT(Showing(Frame("cull-front"), kGreen), 0.95f);
  engine.scene()->Find("Surface")->transform().SetLocalEulerAngles({0, 180, 0});
  EXPECT_EQ(Measure(Frame("cull-behind"), kAll).maxBrightness, 0.0f);
  m->cullBackFaces = false;
  EXPECT_GT(Showing(Frame("cull-off-behind"), kGreen), 0.95f);
}

// One byte a texel samples as red; an in-place edit shows on the next frame.
TEST_F(ShaderTest, ASingleChannelTextureSamplesAsRedAndShowsItsEdits) {
  auto tex = std::make_shared<Texture>("Mask", 2, 2);
  tex->SetPixels(std::vector<uint8_t>(4, 255), PixelFormat::R8);
  auto m = assets.NewMaterial(shaders::kUnlitTexture);
  m->SetMainTexture(tex);
  Load(m, assets.quadMesh);
  EXPECT_GT(Showing(Frame("r8-red"), kRed), 0.95f);
  std::fill(tex->EditPixels().begin(), tex->EditPixels().end(), uint8_t{0});
  EXPECT_EQ(Measure(Frame("r8-black"), kAll).maxBrightness, 0.0f);
}

TEST_F(ShaderTest, TheMainTextureOffsetScrollsThePattern) {
  // Left half red, right half blue; an offset of half a tile swaps them.
  auto tex = std::make_shared<Texture>("Halves", 2, 1);
  tex->SetPixels({255, 0, 0, 255, 0, 0, 255, 255});
  tex->filterMode = FilterMode::Point;
  auto m = assets.NewMaterial(shaders::kUnlitTexture);
  m->SetMainTexture(tex);
  Load(m, assets.quadMesh);
  const platform::Image before = Frame("offset-0");
  m->SetMainTextureOffset({0.5f, 0});
  const platform::Image after = Frame("offset-half");
  const Region left{0, 0, 0.3f, 1}, right{0.7f, 0, 1, 1};
  EXPECT_EQ(Showing(before, kRed, left) > 0.9f, Showing(after, kBlue, left) > 0.9f);
  EXPECT_EQ(Showing(before, kBlue, right) > 0.9f, Showing(after, kRed, right) > 0.9f);
}

TEST_F(ShaderTest, CamerasDrawInDepthOrder) {
  Load(nullptr, nullptr, {}, {}, [](Scene& s) {
    // Created first but deeper: draws last, over the other.
    auto* late = s.CreateObject("Late")->AddComponent<Camera>();
    late->depth = 5;
    late->backgroundColor = kBlue;
    auto* early = s.CreateObject("Early")->AddComponent<Camera>();
    early->depth = 1;
    early->backgroundColor = kRed;
  });
  camera->depth = -1;
  EXPECT_GT(Showing(Frame("depth-order"), kBlue), 0.99f);
  EXPECT_EQ(LastStats().cameras, 3);
}

TEST_F(ShaderTest, ACameraThatKeepsWhatWasDrawnAddsToIt) {
  auto m = assets.NewMaterial(shaders::kUnlitColor);
  m->SetColor(kGreen);
  Load(m, assets.sphereMesh, {0, 0, 10}, {2, 2, 2}, [](Scene& s) {
    auto* overlay = s.CreateObject("Overlay")->AddComponent<Camera>();
    overlay->depth = 1;
    overlay->clearColor = false;
    overlay->cullingMask = 0;
  });
  camera->backgroundColor = kRed;
  const platform::Image image = Frame("keep");
  EXPECT_GT(Showing(image, kRed), 0.5f);
  EXPECT_GT(Showing(image, kGreen, {0.48f, 0.45f, 0.52f, 0.55f}), 0.9f);
}

// A blue backdrop (laying the depth, as the tunnel does) and a green quad
// "Front" in the middle, drawn by a camera that clears nothing into a target
// that keeps its pixels between frames, which a second camera copies to the
// screen. `more` adds to the scene.
class KeptBackdropTest : public ShaderTest {
 protected:
  void LoadKept(const std::function<void(Scene&)>& more = {}) {
    auto back = assets.NewMaterial(shaders::kUnlitColor);
    back->SetColor(kBlue);
    back->renderQueue = 1000;
    back->depthAlways = true;
    front = assets.NewMaterial(shaders::kUnlitColor);
    front->SetColor(kGreen);
    Load(back, assets.quadMesh, {0, 0, 20}, {60, 40, 1}, [&](Scene& s) {
      Quad(s, "Front", {0, 0, 10}, 4);
      auto* copy = s.CreateObject("Copy")->AddComponent<Camera>();
      copy->depth = 1;
      copy->clearColor = false;
      copy->cullingMask = 0;
      auto blit = std::make_shared<CommandBuffer>();
      blit->AddBlit(target, nullptr);
      copy->AddCommandBuffer(CameraEvent::AfterEverything, blit);
      if (more) more(s);
    });
    camera->targetTexture = target;
    camera->clearColor = false;
    camera->clearDepth = false;
  }
  // A green quad of `size` at `position`.
  void Quad(Scene& s, const char* name, Vec3 position, float size) {
    GameObject* o = s.CreateObject(name);
    o->transform().SetPosition(position);
    o->transform().SetLocalScale({size, size, 1});
    o->AddComponent<MeshFilter>()->mesh = assets.quadMesh;
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(front);
  }
  void Move(const char* name, Vec3 position) { engine.scene()->Find(name)->transform().SetPosition(position); }

  std::shared_ptr<Material> front;
  std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>("Kept", 320, 180);
  const Region middle{0.45f, 0.45f, 0.55f, 0.55f};
};

// A camera that clears nothing relies on its backdrop, drawn first whatever
// the depth buffer holds: it lays the depth every frame, so what moved away
// leaves nothing behind and what is in front still shows.
TEST_F(KeptBackdropTest, ABackdropLaysTheDepthForACameraThatClearsNothing) {
  LoadKept();
  const platform::Image first = Frame("backdrop-front");
  EXPECT_GT(Showing(first, kGreen, middle), 0.95f);
  EXPECT_GT(Showing(first, kBlue, {0, 0, 0.2f, 1}), 0.95f);
  Move("Front", {100, 0, 10});
  EXPECT_GT(Showing(Frame("backdrop-moved"), kBlue, middle), 0.95f);
}

// Under an opaque interface panel nothing of the picture can show: the
// camera shades nothing there, its backdrop included, and all round it as
// before; with the panel gone the whole picture is drawn again.
TEST_F(KeptBackdropTest, NothingIsDrawnUnderAnOpaquePanel) {
  GameObject* panel = nullptr;
  LoadKept([&](Scene& s) {
    Quad(s, "Side", {-7, 0, 10}, 2);  // beside the panel
    GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    panel = s.CreateObject("Panel", &canvas->transform());
    auto* rt = panel->AddComponent<RectTransform>();
    rt->anchor = {0.5f, 0.5f};
    rt->size = {1920 / 2, 1080 / 2};  // the middle half of the screen
    panel->AddComponent<Image>()->color = kRed;
    panel->SetActive(false);
  });
  const Region edge{0, 0, 0.2f, 1};
  // The target's pixel at the middle, as the camera left it.
  auto targetMiddle = [&] {
    const platform::GlTarget* gl = SharedOffscreenFrontEnd()->renderer().cache().Target(target);
    uint8_t px[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, gl->fbo);
    glReadPixels(gl->width / 2, gl->height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return Vec3(px[0], px[1], px[2]) / 255.0f;
  };
  const platform::Image before = Frame("panel-before");
  EXPECT_GT(Showing(before, kGreen, middle), 0.95f);
  EXPECT_GT(Showing(before, kGreen, {0, 0, 0.3f, 1}), 0.01f);

  // Both move away: beside the panel the backdrop shows where the side was.
  panel->SetActive(true);
  Move("Front", {100, 0, 10});
  Move("Side", {100, 0, 10});
  const platform::Image covered = Frame("panel-open");
  EXPECT_GT(Showing(covered, kRed, middle), 0.95f);
  EXPECT_GT(Showing(covered, kBlue, edge), 0.95f);
  EXPECT_LT(Showing(covered, kGreen), 0.001f);
  EXPECT_GT(targetMiddle().y, 0.9f) << "the middle was drawn again under the panel";

  panel->SetActive(false);
  EXPECT_GT(Showing(Frame("panel-closed"), kBlue, middle), 0.95f);
  EXPECT_GT(targetMiddle().z, 0.9f);
}

TEST_F(ShaderTest, AnEmptySceneIsBlack) {
  engine.RegisterScene("Empty", [](Scene& s) { s.CreateObject("Nothing"); });
  engine.LoadScene("Empty");
  EXPECT_EQ(Measure(Frame("empty"), kAll).maxBrightness, 0.0f);
}

}  // namespace
}  // namespace nt::test
