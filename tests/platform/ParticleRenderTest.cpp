// Particles drawn by the GL renderer: billboards and stretched streaks,
// particle materials (texture, tint, additive or alpha blending) and trail
// ribbons. Small scenes straight to a 320 x 180 screen: the camera at the
// origin looking down +z, the particles 10 units away (about 15.6 pixels per
// unit), measured with tolerances rather than pixel for pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/MeshFilter.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Shaders.h"
#include "engine/Texture.h"
#include "platform/FrameCheck.h"
#include "platform/GlesRenderer.h"
#include "platform/RenderTestScene.h"
#include "scenes/GameAssets.h"

namespace nt::test {
namespace {

const Color kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
const Region kAll{0, 0, 1, 1};

// The box around every pixel at least this bright, in pixels.
struct LitBox {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  int pixels = 0;
  int width() const { return pixels ? x1 - x0 + 1 : 0; }
  int height() const { return pixels ? y1 - y0 + 1 : 0; }
  float centerX() const { return 0.5f * static_cast<float>(x0 + x1); }
};
LitBox Lit(const platform::Image& image, float minBrightness = 0.25f) {
  LitBox b;
  b.x0 = image.width;
  b.y0 = image.height;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
      if (static_cast<float>(std::max({p[0], p[1], p[2]})) / 255.0f < minBrightness) continue;
      b.x0 = std::min(b.x0, x);
      b.x1 = std::max(b.x1, x);
      b.y0 = std::min(b.y0, y);
      b.y1 = std::max(b.y1, y);
      ++b.pixels;
    }
  }
  return b;
}

class ParticleRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NT_REQUIRE_GL(SharedOffscreenFrontEnd(), "no OpenGL ES 3 context (software or GPU) on this machine");
    engine.screen().SetSize(320, 180);
  }

  // One particle, emitted at `position` moving along `euler`'s +z at
  // `speed`, then held still (paused) unless `moving`. `setUp` adjusts the
  // system before the emission.
  struct OneParticle {
    Vec3 position{0, 0, 10};
    Vec3 euler{0, 90, 0};  // +z turned to +x: across the picture
    float speed = 0;
    float size = 1;
    Color color = kWhite;
    bool moving = false;
    std::function<void(ParticleSystem&)> setUp;
  };
  static OneParticle At(const Vec3& position) {
    OneParticle one;
    one.position = position;
    return one;
  }
  ParticleSystem* AddParticle(Scene& s, const OneParticle& one) {
    GameObject* o = s.CreateObject("Particles");
    o->transform().SetPosition(one.position);
    o->transform().SetEulerAngles(one.euler);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startSpeed = one.speed;
    ps->main.startSize = one.size;
    ps->main.startColor = one.color;
    ps->main.startLifetime = 100;
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    ps->emission.rateOverTime = 0;
    ps->shape.enabled = false;
    if (one.setUp) one.setUp(*ps);
    ps->Emit(1);
    if (!one.moving) ps->Pause();
    return ps;
  }
  // A scene of a camera and what `build` adds.
  void Load(std::function<void(Scene&)> build) {
    engine.RegisterScene("Particles", [this, build](Scene& s) {
      camera = s.CreateObject("Camera")->AddComponent<Camera>();
      camera->backgroundColor = {0, 0, 0, 1};
      build(s);
    });
    engine.LoadScene("Particles");
  }
  platform::Image Frame(const std::string& name, int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.Step(1.0f / 60.0f);
    platform::Image image;
    EXPECT_TRUE(RenderFrame(engine, &image));
    KeepFrame(image, "particles-" + name);
    return image;
  }
  platform::Image One(const std::string& name, const OneParticle& one, int steps = 1) {
    Load([&](Scene& s) { AddParticle(s, one); });
    return Frame(name, steps);
  }
  std::shared_ptr<Material> ParticleMaterial(std::shared_ptr<Texture> texture, bool additive = true) {
    auto m = assets.NewMaterial(shaders::kParticlesAdditive);
    m->SetMainTexture(std::move(texture));
    m->additive = additive;
    return m;
  }
  static std::shared_ptr<Texture> Solid(const char* name, std::vector<uint8_t> rgba, int width = 1) {
    auto t = std::make_shared<Texture>(name, width, 1);
    t->SetPixels(std::move(rgba));
    t->filterMode = FilterMode::Point;
    t->wrapMode = WrapMode::Clamp;
    t->mipmaps = false;
    return t;
  }
  static platform::GlesRenderer::Stats Stats() { return SharedOffscreenFrontEnd()->renderer().stats(); }

  Engine engine{1};
  Camera* camera = nullptr;
  game::GameAssets& assets = game::GameAssets::Get();
};

// --- billboards and streaks ---

struct StreakCase {
  const char* name;
  ParticleRenderMode mode;
  Vec3 euler;          // direction of motion: the system's +z
  float speed;
  float lengthScale;
  float along, across;  // expected extents over a billboard's, horizontal and vertical
};

class ParticleStreakTest : public ParticleRenderTest, public ::testing::WithParamInterface<StreakCase> {};

// A stretched quad reaches back speed × lengthScale beyond its size along
// the motion as seen, and keeps its width; at rest or coming straight at
// the camera it is the billboard.
TEST_P(ParticleStreakTest, AStreakIsAsLongAsItsSpeedAndAsWideAsItsSize) {
  const StreakCase& c = GetParam();
  const LitBox dot = Lit(One("billboard", OneParticle{}));
  ASSERT_GT(dot.width(), 8);
  ASSERT_NEAR(dot.width(), dot.height(), 2);

  OneParticle one;
  one.euler = c.euler;
  one.speed = c.speed;
  one.setUp = [&](ParticleSystem& ps) {
    ps.renderer.renderMode = c.mode;
    ps.renderer.lengthScale = c.lengthScale;
  };
  const LitBox box = Lit(One(c.name, one));
  ASSERT_GT(box.pixels, 0) << "the particle is drawn";
  // Which picture axis runs along the motion.
  const bool vertical = c.euler.x != 0;
  const float dotPixels = static_cast<float>(dot.width());
  const float along = static_cast<float>(vertical ? box.height() : box.width());
  const float across = static_cast<float>(vertical ? box.width() : box.height());
  // Within a fifth, or a pixel at either edge.
  EXPECT_NEAR(along, c.along * dotPixels, std::max(0.2f * c.along * dotPixels, 2.5f)) << "along the motion";
  EXPECT_NEAR(across, c.across * dotPixels, std::max(0.2f * c.across * dotPixels, 2.5f)) << "across the motion";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ParticleStreakTest,
    ::testing::Values(
        // size 1: a streak of 1 + speed × lengthScale units.
        StreakCase{"billboard_moving", ParticleRenderMode::Billboard, {0, 90, 0}, 40, 0.05f, 1, 1},
        StreakCase{"stretched_at_rest", ParticleRenderMode::Stretched, {0, 90, 0}, 0, 0.05f, 1, 1},
        StreakCase{"stretched_across", ParticleRenderMode::Stretched, {0, 90, 0}, 40, 0.05f, 3, 1},
        StreakCase{"stretched_longer", ParticleRenderMode::Stretched, {0, 90, 0}, 40, 0.1f, 5, 1},
        StreakCase{"stretched_up", ParticleRenderMode::Stretched, {-90, 0, 0}, 40, 0.05f, 3, 1},
        StreakCase{"stretched_head_on", ParticleRenderMode::Stretched, {0, 180, 0}, 40, 0.05f, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleRenderTest, AStreakReachesBackFromWhereTheParticleIs) {
  // Moving along +x: the streak lies on the side the particle came from.
  const LitBox dot = Lit(One("streak-dot", OneParticle{}));
  OneParticle one;
  one.speed = 40;
  one.setUp = [](ParticleSystem& ps) { ps.renderer.renderMode = ParticleRenderMode::Stretched; };
  const LitBox streak = Lit(One("streak-back", one));
  OneParticle behind;
  behind.position = {-1, 0, 10};
  const LitBox earlier = Lit(One("streak-earlier", behind));
  // Nothing reaches ahead of the particle; the tail grows towards where it was.
  const bool leftIsBack = earlier.centerX() < dot.centerX();
  const int ahead = leftIsBack ? streak.x1 - dot.x1 : dot.x0 - streak.x0;
  const int back = leftIsBack ? dot.x0 - streak.x0 : streak.x1 - dot.x1;
  EXPECT_LE(ahead, 1);
  EXPECT_GT(back, 20);
}

// --- materials ---

// A soft dot large on screen (drawn as the octagon around its circle) is
// the same round falloff as a small one, scaled.
TEST_F(ParticleRenderTest, ALargeSoftDotIsAsRoundAsASmallOne) {
  const LitBox small = Lit(One("dot-small", OneParticle{}));
  OneParticle big;
  big.size = 6;
  const LitBox large = Lit(One("dot-large", big));
  ASSERT_GT(small.width(), 8);
  EXPECT_NEAR(static_cast<float>(large.width()), 6.0f * static_cast<float>(small.width()), 0.1f * 6 * small.width());
  EXPECT_NEAR(large.width(), large.height(), 2);
  // A disc fills about pi / 4 of its box.
  const float fill = static_cast<float>(large.pixels) / static_cast<float>(large.width() * large.height());
  EXPECT_NEAR(fill, 0.785f, 0.04f);
}

// Only the rim that rounds to nothing is left out of a soft dot: a faint
// dot still shows out to where its falloff is worth a level, and one too
// faint to change any pixel is not drawn at all.
TEST_F(ParticleRenderTest, ASoftDotKeepsEveryPixelItChanges) {
  auto litWidth = [&](const std::string& name, float alpha) {
    OneParticle one;
    one.size = 6;
    one.color = {1, 1, 1, alpha};
    return Lit(One(name, one), 0.5f / 255.0f).width();
  };
  // Where (1 - r^2)^2 times the peak still rounds to a level.
  auto reach = [](float peak) { return std::sqrt(1.0f - std::sqrt(0.5f / 255.0f / peak)); };
  const int bright = litWidth("rim-bright", 1.0f);
  const int faint = litWidth("rim-faint", 0.1f);
  ASSERT_GT(bright, 80);
  EXPECT_NEAR(static_cast<float>(faint) / static_cast<float>(bright), reach(0.1f) / reach(1.0f), 0.015f);

  OneParticle unseenOne;
  unseenOne.size = 6;
  unseenOne.color = {1, 1, 1, 0.001f};
  const platform::Image unseen = One("rim-unseen", unseenOne);
  EXPECT_EQ(Lit(unseen, 0.5f / 255.0f).pixels, 0);
  EXPECT_EQ(Stats().particles, 0);
}

TEST_F(ParticleRenderTest, AParticleMaterialsTextureReplacesTheSoftDot) {
  // Left half red, right half blue, drawn over a square 4 units wide.
  auto halves = Solid("Halves", {255, 0, 0, 255, 0, 0, 255, 255}, 2);
  OneParticle one;
  one.size = 4;
  const platform::Image dot = One("material-default", one);
  one.setUp = [&](ParticleSystem& ps) { ps.renderer.material = ParticleMaterial(halves); };
  const platform::Image textured = One("material-halves", one);

  // The square covers about 0.4 to 0.6 of the width, 0.33 to 0.67 of the height.
  const Region left{0.42f, 0.4f, 0.48f, 0.6f}, right{0.52f, 0.4f, 0.58f, 0.6f};
  auto showing = [](const platform::Image& image, const Color& c, const Region& r) {
    return FractionShowing(image, ColorCheck{"", r, c, 0.2f, 0.3f});
  };
  // The default dot is white and round; the texture is two colours and square.
  EXPECT_GT(showing(dot, kWhite, {0.47f, 0.45f, 0.53f, 0.55f}), 0.9f);
  EXPECT_LT(showing(dot, kRed, kAll) + showing(dot, kBlue, kAll), 0.001f);
  EXPECT_GT(showing(textured, kRed, left), 0.9f);
  EXPECT_GT(showing(textured, kBlue, right), 0.9f);
  EXPECT_GT(Lit(textured).pixels, Lit(dot).pixels * 3 / 2);  // the corners fill in
}

TEST_F(ParticleRenderTest, TheParticleColourAndTheMaterialColourTintTheTexture) {
  auto white = Solid("White", {255, 255, 255, 255});
  OneParticle one;
  one.size = 4;
  one.color = {1, 1, 0, 1};  // yellow particle ...
  one.setUp = [&](ParticleSystem& ps) {
    ps.renderer.material = ParticleMaterial(white);
    ps.renderer.material->SetColor(Material::kColor, {0, 1, 1, 1});  // ... through a cyan material
  };
  const platform::Image image = One("material-tint", one);
  EXPECT_GT(FractionShowing(image, ColorCheck{"", {0.45f, 0.42f, 0.55f, 0.58f}, kGreen, 0.15f, 0.8f}), 0.95f);
}

TEST_F(ParticleRenderTest, AnAdditiveMaterialAddsLightAndAnOrdinaryOneCoversWhatIsBehind) {
  // An opaque black sprite in front of a red wall: adding black changes
  // nothing, blending it hides the wall.
  auto black = Solid("Black", {0, 0, 0, 255});
  for (bool additive : {true, false}) {
    SCOPED_TRACE(additive);
    Load([&](Scene& s) {
      GameObject* wall = s.CreateObject("Wall");
      wall->transform().SetPosition({0, 0, 20});
      wall->transform().SetLocalScale({60, 40, 1});
      wall->AddComponent<MeshFilter>()->mesh = assets.quadMesh;
      auto red = assets.NewMaterial(shaders::kUnlitColor);
      red->SetColor(kRed);
      wall->AddComponent<MeshRenderer>()->SetSharedMaterial(red);
      OneParticle one;
      one.size = 4;
      one.setUp = [&](ParticleSystem& ps) { ps.renderer.material = ParticleMaterial(black, additive); };
      AddParticle(s, one);
    });
    const platform::Image image = Frame(additive ? "material-additive" : "material-alpha");
    const RegionStats centre = Measure(image, {0.45f, 0.42f, 0.55f, 0.58f});
    if (additive) EXPECT_GT(centre.mean.x, 0.95f);
    else EXPECT_LT(centre.maxBrightness, 0.05f);
    EXPECT_GT(Measure(image, {0, 0, 0.1f, 0.1f}).mean.x, 0.95f);  // the wall around it
  }
}

TEST_F(ParticleRenderTest, SystemsSharingATextureAndBlendingShareADrawCall) {
  auto digit = assets.oneTexture;
  Load([&](Scene& s) {
    for (float x : {-6.0f, -2.0f}) AddParticle(s, At({x, 0, 10}));
    OneParticle textured = At({2, 0, 10});
    textured.setUp = [&](ParticleSystem& ps) { ps.renderer.material = ParticleMaterial(digit); };
    AddParticle(s, textured);
    OneParticle last = At({6, 0, 10});
    last.setUp = [&](ParticleSystem& ps) { ps.renderer.material = ParticleMaterial(digit, false); };
    AddParticle(s, last);
  });
  Frame("batches");
  EXPECT_EQ(Stats().particles, 4);
  // The two soft dots together, then the digits: the ordinary ones blend
  // another way, so they are a draw of their own.
  EXPECT_EQ(Stats().drawCalls, 3);
}

// Added light comes out the same in any order, so additive systems draw
// grouped by texture; a system that blends ordinarily keeps its place.
TEST_F(ParticleRenderTest, AdditiveSystemsGroupByTextureUpToOneThatBlendsOrdinarily) {
  auto digit = assets.oneTexture;
  enum Kind { kDot, kDigit, kOrdinaryDigit };
  struct Case {
    std::vector<Kind> systems;
    int draws;
  };
  const Case cases[] = {
      {{kDot, kDigit, kDot, kDigit}, 2},
      {{kDot, kDigit, kOrdinaryDigit, kDot, kDigit}, 5},
      {{kDigit, kDot, kDigit, kOrdinaryDigit, kDot}, 4},
  };
  for (const Case& c : cases) {
    Load([&](Scene& s) {
      float x = -8;
      for (Kind k : c.systems) {
        OneParticle one = At({x, 0, 10});
        if (k != kDot) one.setUp = [&, k](ParticleSystem& ps) { ps.renderer.material = ParticleMaterial(digit, k == kDigit); };
        AddParticle(s, one);
        x += 4;
      }
    });
    Frame("additive-groups");
    EXPECT_EQ(Stats().particles, static_cast<int>(c.systems.size()));
    EXPECT_EQ(Stats().drawCalls, c.draws) << c.systems.size() << " systems";
  }
}

// --- trails ---

TEST_F(ParticleRenderTest, ATrailFadesBehindTheParticleForItsLifetime) {
  // Half a second at 10 units per second from x = -3: the particle is at
  // x = 2, its trail reaching back 0.2 s, to x = 0.
  auto run = [&](const std::string& name, bool trails, Vec3 from = {-3, 0, 10}, bool moving = true) {
    OneParticle one;
    one.position = from;
    one.speed = 10;
    one.size = 0.5f;
    one.moving = moving;
    one.setUp = [&](ParticleSystem& ps) {
      ps.trails.enabled = trails;
      ps.trails.lifetime = 0.2f;
    };
    return One(name, one, 30);
  };
  const platform::Image image = run("trail", true);
  EXPECT_EQ(Stats().trails, 1);
  const LitBox head = Lit(run("trail-off", false), 0.1f);
  const LitBox trail = Lit(image, 0.1f);
  const LitBox start = Lit(run("trail-start", false, {-3, 0, 10}, false), 0.1f);
  ASSERT_GT(head.pixels, 0);
  EXPECT_EQ(Stats().trails, 0);

  // About two units (31 pixels) of ribbon on the side it came from, cut
  // well before the start three units further on.
  const bool leftIsBack = start.centerX() < head.centerX();
  const int extra = leftIsBack ? head.x0 - trail.x0 : trail.x1 - head.x1;
  const int ahead = leftIsBack ? trail.x1 - head.x1 : head.x0 - trail.x0;
  EXPECT_GT(extra, 18);
  EXPECT_LT(extra, 34);
  EXPECT_LE(ahead, 1);
  EXPECT_LE(trail.height(), head.height() + 2);  // about as wide as the particle

  // Brighter near the particle than near the tail.
  const float w = static_cast<float>(image.width);
  const float tailX = leftIsBack ? static_cast<float>(trail.x0) : static_cast<float>(trail.x1);
  const float headX = leftIsBack ? static_cast<float>(head.x0) : static_cast<float>(head.x1);
  auto column = [&](float x) {
    return Measure(image, {(x - 1) / w, 0.4f, (x + 2) / w, 0.6f}).maxBrightness;
  };
  const float nearHead = column(headX + (tailX - headX) * 0.2f), nearTail = column(headX + (tailX - headX) * 0.8f);
  EXPECT_GT(nearHead, nearTail + 0.1f);
}

}  // namespace
}  // namespace nt::test
