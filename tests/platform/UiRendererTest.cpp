#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Material.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Shaders.h"
#include "platform/FrameCheck.h"
#include "platform/GlesRenderer.h"
#include "platform/RenderTestScene.h"
#include "scenes/GameAssets.h"

namespace nt::test {
namespace {

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kMagenta{1, 0, 1, 1};

// A canvas over a 480 x 270 screen (canvas units are 4 screen pixels).
class UiRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NT_REQUIRE_GL(SharedOffscreenFrontEnd(), "no OpenGL ES 3 context (software or GPU) on this machine");
    engine.screen().SetSize(480, 270);
  }
  void Load(std::function<void(Scene&, Transform& canvas)> build) {
    engine.RegisterScene("Ui", [build](Scene& s) {
      GameObject* c = s.CreateObject("Canvas");
      c->AddComponent<Canvas>();
      build(s, c->transform());
    });
    engine.LoadScene("Ui");
  }
  static RectTransform* Element(Scene& s, Transform& parent, const char* name, Vec2 anchor, Vec2 size) {
    GameObject* o = s.CreateObject(name, &parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchor = anchor;
    rt->size = size;
    return rt;
  }
  static Image* FullImage(Scene& s, Transform& parent, const char* name, const Color& c) {
    RectTransform* rt = Element(s, parent, name, {0.5f, 0.5f}, {0, 0});
    rt->stretch = true;
    auto* img = rt->gameObject().AddComponent<Image>();
    img->color = c;
    return img;
  }
  platform::Image Frame(const std::string& name) {
    engine.Step(1.0f / 60.0f);
    platform::Image image;
    EXPECT_TRUE(RenderFrame(engine, &image));
    KeepFrame(image, name);
    return image;
  }
  float Showing(const platform::Image& image, const Color& c, const Region& r = {0, 0, 1, 1}) {
    return FractionShowing(image, ColorCheck{"", r, c, 0.2f, 0.1f});
  }
  Text* Label(const char* text, std::shared_ptr<Material> material = nullptr) {
    Text* t = nullptr;
    Load([&](Scene& s, Transform& canvas) {
      RectTransform* rt = Element(s, canvas, "Label", {0.5f, 0.5f}, {1600, 600});
      t = rt->gameObject().AddComponent<Text>();
      t->SetText(text);
      t->fontSize = 300;
      t->material = material;
    });
    return t;
  }

  Engine engine{1};
  game::GameAssets& assets = game::GameAssets::Get();
};

TEST_F(UiRendererTest, GlowTextHasAnOutlineInTheGlowColourAsWideAsAsked) {
  auto glow = assets.NewMaterial(shaders::kGlowText);
  glow->SetColor("_GlowColor", kMagenta);
  glow->SetFloat("_GlowOuter", 1);
  Label("888", glow);
  const float wide = Showing(Frame("glow-wide"), kMagenta);
  glow->SetFloat("_GlowOuter", 0.25f);
  const float narrow = Showing(Frame("glow-narrow"), kMagenta);
  glow->SetColor("_GlowColor", {1, 0, 1, 0});  // the glow's alpha is its strength
  const float off = Showing(Frame("glow-off"), kMagenta);
  EXPECT_GT(wide, 0.05f);
  EXPECT_GT(narrow, 0.005f);
  EXPECT_GT(wide, narrow * 1.5f);
  EXPECT_EQ(off, 0.0f);
}

TEST_F(UiRendererTest, TextFollowsItsAlignmentInsideItsRect) {
  Text* t = Label("1");
  t->fontSize = 150;
  t->alignment = TextAnchor::UpperLeft;
  const platform::Image upperLeft = Frame("align-upper-left");
  t->alignment = TextAnchor::LowerRight;
  const platform::Image lowerRight = Frame("align-lower-right");
  // The rect spans the middle 1600 x 600 of 1920 x 1080 canvas units.
  const Region ul{0.05f, 0.15f, 0.5f, 0.5f}, lr{0.5f, 0.5f, 0.95f, 0.85f};
  const Color white{1, 1, 1, 1};
  EXPECT_GT(Showing(upperLeft, white, ul), 0.01f);
  EXPECT_EQ(Showing(upperLeft, white, lr), 0.0f);
  EXPECT_GT(Showing(lowerRight, white, lr), 0.01f);
  EXPECT_EQ(Showing(lowerRight, white, ul), 0.0f);
}

TEST_F(UiRendererTest, FilledImagesShowTheirFillAmount) {
  Image* bar = nullptr;
  Load([&](Scene& s, Transform& canvas) { bar = FullImage(s, canvas, "Bar", kRed); });
  bar->filled = true;
  bar->fillAmount = 0.5f;
  bar->fillMethod = FillMethod::Horizontal;
  const platform::Image half = Frame("fill-horizontal");
  EXPECT_GT(Showing(half, kRed, {0, 0, 0.48f, 1}), 0.99f);
  EXPECT_EQ(Showing(half, kRed, {0.52f, 0, 1, 1}), 0.0f);

  bar->fillMethod = FillMethod::Vertical;
  const platform::Image low = Frame("fill-vertical");
  EXPECT_GT(Showing(low, kRed, {0, 0.52f, 1, 1}), 0.99f);  // from the bottom
  EXPECT_EQ(Showing(low, kRed, {0, 0, 1, 0.48f}), 0.0f);

  bar->fillMethod = FillMethod::Radial360;
  bar->fillAmount = 0.25f;
  const platform::Image quarter = Frame("fill-radial");
  EXPECT_NEAR(Showing(quarter, kRed), 0.25f, 0.03f);
  // Clockwise from the top: the quarter up to three o'clock.
  EXPECT_GT(Showing(quarter, kRed, {0.52f, 0.02f, 0.98f, 0.48f}), 0.97f);
  EXPECT_EQ(Showing(quarter, kRed, {0, 0, 0.48f, 1}), 0.0f);
  EXPECT_EQ(Showing(quarter, kRed, {0, 0.52f, 1, 1}), 0.0f);

  bar->fillAmount = 0.7f;  // past three corners, short of the fourth
  EXPECT_NEAR(Showing(Frame("fill-radial-most"), kRed), 0.7f, 0.03f);

  bar->fillAmount = 0;
  EXPECT_EQ(Showing(Frame("fill-none"), kRed), 0.0f);
}

TEST_F(UiRendererTest, LaterCanvasesDrawOnTopAndInactiveElementsNot) {
  Image* hidden = nullptr;
  Load([&](Scene& s, Transform& canvas) {
    // The first canvas has the higher sorting order: it draws last.
    canvas.gameObject().GetComponent<Canvas>()->sortingOrder = 2;
    FullImage(s, canvas, "Top", kRed);
    GameObject* other = s.CreateObject("Canvas 2");
    other->AddComponent<Canvas>()->sortingOrder = 1;
    FullImage(s, other->transform(), "Bottom", kBlue);
    hidden = FullImage(s, canvas, "Hidden", {0, 1, 0, 1});
  });
  hidden->gameObject().SetActive(false);
  EXPECT_GT(Showing(Frame("canvas-order"), kRed), 0.99f);
}

// What an opaque rectangle covers is left out; the rest of a curtain under it
// is drawn in bands round it, which must neither leave a gap nor blend twice.
TEST_F(UiRendererTest, ElementsUnderAnOpaqueRectangleAreLeftOutAndTheRestLooksTheSame) {
  Image* cover = nullptr;
  Load([&](Scene& s, Transform& canvas) {
    FullImage(s, canvas, "Curtain", {1, 0, 0, 0.5f});
    Element(s, canvas, "Under", {0.5f, 0.5f}, {400, 200})->gameObject().AddComponent<Image>()->color = {0, 1, 0, 1};
    RectTransform* rt = Element(s, canvas, "Cover", {0.5f, 0.5f}, {960, 540});  // 240 x 135 pixels
    cover = rt->gameObject().AddComponent<Image>();
    cover->color = kBlue;
  });
  auto wrong = [](const platform::Image& image, const uint8_t inside[3]) {
    int bad = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const float dx = std::abs(x + 0.5f - 240) - 120, dy = std::abs(y + 0.5f - 135) - 67.5f;
        if (std::abs(dx) < 1.5f || std::abs(dy) < 1.5f) continue;  // the cover's edge pixels
        const bool in = dx < 0 && dy < 0;
        const uint8_t outside[3] = {128, 0, 0};
        const uint8_t* want = in ? inside : outside;
        const uint8_t* px = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
        for (int c = 0; c < 3; ++c) bad += std::abs(px[c] - want[c]) > 2;
      }
    }
    return bad;
  };
  const uint8_t blue[3] = {0, 0, 255};
  EXPECT_EQ(wrong(Frame("cover-opaque"), blue), 0);
  // A cover that lets a little through hides nothing.
  cover->color = {0, 0, 1, 0.9f};
  const platform::Image seeThrough = Frame("cover-see-through");
  EXPECT_GT(Measure(seeThrough, {0.45f, 0.45f, 0.55f, 0.55f}).mean.y, 0.05f);  // the green under it
}

// Elements alike go to the driver together, but only past elements that do
// not touch them: what is drawn over something must still come out on top.
TEST_F(UiRendererTest, ElementsAlikeShareADrawWithoutChangingWhatIsOnTop) {
  const std::string letter = "H";
  auto text = [&](Scene& s, Transform& canvas, const char* name, Vec2 anchor) {
    Text* t = Element(s, canvas, name, anchor, {800, 600})->gameObject().AddComponent<Text>();
    t->SetText(letter);
    t->fontSize = 300;
  };
  auto rect = [&](Scene& s, Transform& canvas, const char* name, Vec2 anchor, Vec2 size, const Color& c) {
    Element(s, canvas, name, anchor, size)->gameObject().AddComponent<Image>()->color = c;
  };
  Load([&](Scene& s, Transform& canvas) {
    rect(s, canvas, "Left", {0.25f, 0.5f}, {800, 600}, {0.5f, 0, 0, 0.5f});
    text(s, canvas, "LeftCaption", {0.25f, 0.5f});
    rect(s, canvas, "Right", {0.75f, 0.5f}, {800, 600}, {0, 0, 0.5f, 0.5f});
    text(s, canvas, "RightCaption", {0.75f, 0.5f});
    rect(s, canvas, "Badge", {0.25f, 0.5f}, {200, 200}, {0, 1, 0, 1});  // over the left H's bar
  });
  const platform::Image image = Frame("ui-batches");
  // Both panels in one draw, both captions in one, the badge after them.
  EXPECT_EQ(SharedOffscreenFrontEnd()->renderer().stats().uiDraws, 3);
  EXPECT_GT(Showing(image, {0, 1, 0, 1}, {0.23f, 0.46f, 0.27f, 0.54f}), 0.99f);
  EXPECT_GT(Showing(image, {1, 1, 1, 1}, {0.6f, 0.3f, 0.9f, 0.7f}), 0.05f);  // the right H over its panel
}

// Plain layers stacked straight over one another are drawn as one; one with
// something between them is not.
TEST_F(UiRendererTest, StackedLayersLookAsDrawnInTurn) {
  Load([&](Scene& s, Transform& canvas) {
    FullImage(s, canvas, "Curtain", {1, 0, 0, 0.5f});
    Element(s, canvas, "Between", {0.5f, 0.5f}, {400, 400})->gameObject().AddComponent<Image>()->color = {0, 1, 0, 0.5f};
    FullImage(s, canvas, "Backdrop", {0, 0, 1, 0.5f});
    FullImage(s, canvas, "Shade", {0, 0, 0, 0.5f});
  });
  const platform::Image image = Frame("stacked-layers");
  // Red, then green in the middle only, then blue, then black, each at half.
  const Vec3 edge = Measure(image, {0, 0, 0.1f, 0.1f}).mean, middle = Measure(image, {0.48f, 0.48f, 0.52f, 0.52f}).mean;
  EXPECT_NEAR(edge.x, 0.125f, 0.01f);
  EXPECT_NEAR(edge.z, 0.25f, 0.01f);
  EXPECT_NEAR(middle.x, 0.0625f, 0.01f);
  EXPECT_NEAR(middle.y, 0.125f, 0.01f);
  EXPECT_NEAR(middle.z, 0.25f, 0.01f);
}

TEST_F(UiRendererTest, ButtonsTintTheirGraphicWhenHeldOrDisabled) {
  Button* button = nullptr;
  Load([&](Scene& s, Transform& canvas) {
    Image* img = FullImage(s, canvas, "Button", {1, 1, 1, 1});
    button = img->gameObject().AddComponent<Button>();
  });
  const float normal = Measure(Frame("button-normal"), {0.4f, 0.4f, 0.6f, 0.6f}).mean.x;
  button->SetHeld(true);
  const float held = Measure(Frame("button-held"), {0.4f, 0.4f, 0.6f, 0.6f}).mean.x;
  button->SetHeld(false);
  button->interactable = false;
  const float disabled = Measure(Frame("button-disabled"), {0.4f, 0.4f, 0.6f, 0.6f}).mean.x;
  EXPECT_NEAR(normal, 1.0f, 0.01f);
  EXPECT_NEAR(held, 0.78f, 0.02f);
  EXPECT_NEAR(disabled, 0.78f * 0.5f, 0.02f);  // 0.78 at half alpha over black
}

TEST_F(UiRendererTest, CharactersTheFontLacksAndBrokenTextDrawNothingHarmful) {
  Text* t = Label("\xe6\x97\xa5\xe6\x9c\xac 12 \xff\xc3");  // CJK, then digits, then broken UTF-8
  const platform::Image image = Frame("odd-text");
  EXPECT_GT(Showing(image, {1, 1, 1, 1}), 0.001f);  // the digits still show
  t->SetText("");
  EXPECT_EQ(Measure(Frame("no-text"), {0, 0, 1, 1}).maxBrightness, 0.0f);
}

}  // namespace
}  // namespace nt::test
