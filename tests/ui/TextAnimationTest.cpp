// The text animators of the run scene: the high-score glow, the alpha
// pulsers, the button glow, and the centre score's resting look.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/RunFixture.h"
#include "engine/Graphic.h"
#include "engine/Material.h"
#include "engine/Shaders.h"
#include "scenes/SceneBuilders.h"
#include "ui/ButtonTextGlowAnimater.h"
#include "ui/CanvasManager.h"
#include "ui/StageTextHighlight.h"
#include "ui/StageTextHighlightShadow.h"
#include "ui/TextHighlight.h"
#include "ui/TextHighlightScoreCenter.h"

namespace nt::test {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFine = 1.0f / 600;  // small frames: the peaks are sampled closely

class TextAnimationTest : public RunFixture {
 protected:
  std::shared_ptr<Material> GlowMaterial() {
    auto m = std::make_shared<Material>(std::string(shaders::kGlowText));
    m->SetColor("_GlowColor", {1, 1, 1, 0});
    return m;
  }
  // Steps `seconds` in small frames; the smallest and largest of what
  // `read` gives after each.
  template <class F>
  std::pair<float, float> Range(float seconds, F read) {
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFine)); i < n; ++i) {
      Step(1, kFine);
      const float v = read();
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return {lo, hi};
  }
};

TEST_F(TextAnimationTest, HighScoreGlowPulsesOrangeOnlyWhileFlagged) {
  auto material = GlowMaterial();
  material->SetColor("_GlowColor", {0.2f, 0.3f, 0.4f, 0.1f});  // what the shared material held
  game::TextHighlightScoreCenter* glow = nullptr;
  LoadNew("T", [&](Scene& s) {
    glow = s.CreateObject("ScoreCenter")->AddComponent<game::TextHighlightScoreCenter>();
    glow->material = material;
  });
  auto alpha = [&] { return material->GetColor("_GlowColor").a; };

  // Clear: written off every frame.
  EXPECT_EQ(Range(1, alpha), std::make_pair(0.0f, 0.0f));
  EXPECT_EQ(glow->t, 0);

  // Set: orange from 0 up to 0.4 and back every pi seconds at speed 1.
  glow->highlightFlag = true;
  Step(static_cast<int>(std::lround(kPi / 2 / kFine)), kFine);
  EXPECT_NEAR(alpha(), 0.4f, 1e-4);
  const Color c = material->GetColor("_GlowColor");
  EXPECT_EQ(c.r, 1);
  EXPECT_EQ(c.g, 0.5f);
  EXPECT_EQ(c.b, 0);
  auto [lo, hi] = Range(kPi, alpha);
  EXPECT_NEAR(lo, 0, 1e-3);
  EXPECT_NEAR(hi, 0.4f, 1e-4);
  EXPECT_LE(glow->t, kPi);

  // Twice the speed: the peak comes at pi / 4.
  glow->highlightFlag = false;
  Step(1, kFine);
  glow->highlightFlag = true;
  glow->highlightSpeed = 2;
  Step(static_cast<int>(std::lround(kPi / 4 / kFine)), kFine);
  EXPECT_NEAR(alpha(), 0.4f, 1e-4);

  // The shared material gets its first glow back when the scene goes.
  engine->RegisterScene("Empty", [](Scene&) {});
  engine->LoadScene("Empty");
  EXPECT_EQ(material->GetColor("_GlowColor"), Color(0.2f, 0.3f, 0.4f, 0.1f));
}

TEST_F(TextAnimationTest, AlphaPulsersRiseAndFallTwicePerTurnAndNeverGoNegative) {
  struct Case {
    const char* name;
    float factor;
  } cases[] = {{"TextHighlight", 1}, {"StageTextHighlight", 1}, {"StageTextHighlightShadow", 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text* label = nullptr;
    LoadNew(c.name, [&](Scene& s) {
      GameObject* o = s.CreateObject("label");
      label = o->AddComponent<Text>();
      game::AlphaPulser* p = nullptr;
      if (c.name == std::string("TextHighlight")) p = o->AddComponent<game::TextHighlight>();
      if (c.name == std::string("StageTextHighlight")) p = o->AddComponent<game::StageTextHighlight>();
      if (c.name == std::string("StageTextHighlightShadow")) p = o->AddComponent<game::StageTextHighlightShadow>();
      p->Text = label;
    });
    // Phase 2 per second: the first peak at pi / 4 seconds, back to 0 at pi / 2.
    Step(static_cast<int>(std::lround(kPi / 4 / kFine)), kFine);
    EXPECT_NEAR(label->color.a, c.factor, 1e-4);
    EXPECT_EQ(label->color.r, 255);  // shown as full white
    Step(static_cast<int>(std::lround(kPi / 4 / kFine)), kFine);
    EXPECT_NEAR(label->color.a, 0, 2e-3);
    // A whole turn and more: two rises and falls, never below 0.
    auto [lo, hi] = Range(2 * kPi / 2 + 0.3f, [&] { return label->color.a; });
    EXPECT_GE(lo, 0);
    EXPECT_NEAR(hi, c.factor, 1e-4);
  }
}

TEST_F(TextAnimationTest, ButtonGlowPulsesToHalfEveryQuarterPi) {
  auto material = GlowMaterial();
  game::ButtonTextGlowAnimater* glow = nullptr;
  LoadNew("B", [&](Scene& s) {
    glow = s.CreateObject("caption")->AddComponent<game::ButtonTextGlowAnimater>();
    glow->material = material;
  });
  auto alpha = [&] { return material->GetColor("_GlowColor").a; };
  Step(static_cast<int>(std::lround(kPi / 8 / kFine)), kFine);
  EXPECT_NEAR(alpha(), 0.5f, 1e-4);
  auto [lo, hi] = Range(kPi / 4, alpha);
  EXPECT_NEAR(lo, 0, 5e-3);
  EXPECT_NEAR(hi, 0.5f, 1e-4);
  EXPECT_LT(glow->t, kPi);
  EXPECT_EQ(material->GetColor("_GlowColor").r, 1);
}

TEST_F(TextAnimationTest, TheCentreScoreRestsSmallAtItsHomeWhilePlaying) {
  Load(game::kInGameScene);
  Step(90);
  auto* canvas = game::CanvasManager::Instance();
  ASSERT_NE(canvas, nullptr);
  Text* score = canvas->ScoreCenter;
  EXPECT_EQ(score->fontSize, 74);
  EXPECT_EQ(score->transform().localPosition(), Vec3(2, 160, 0));
  EXPECT_EQ(score->color, Color(1, 1, 1, 0.6f));
  auto* glow = game::TextHighlightScoreCenter::Instance();
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->material, score->material);  // the label's own glow
  glow->highlightFlag = true;
  canvas->AtFirst();  // a revive puts the HUD back into play
  EXPECT_FALSE(glow->highlightFlag);
}

}  // namespace
}  // namespace nt::test
