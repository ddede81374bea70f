// The centre score's flash at a stage change.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Graphic.h"
#include "engine/Material.h"
#include "stage/ScoreFlash.h"
#include "stage/StageFixture.h"
#include "ui/ScoreCenterAnimater.h"

namespace nt::test {
namespace {

using game::ScoreCenterAnimater;

// Builds one label at size 74 with alpha 0.6, the look a finished pulse must return to, and keeps
// its own handle on the glow material so that Glow() reads what the animater writes.
class ScoreCenterAnimaterTest : public StageFixture {
 protected:
  void SetUp() override {
    Build([this](Scene& s) {
      GameObject* o = s.CreateObject("ScoreCenter");
      label = o->AddComponent<Text>();
      label->fontSize = 74;
      label->color = {1, 1, 1, 0.6f};
      anim = o->AddComponent<ScoreCenterAnimater>();
      anim->textMaterial = glow;
    });
  }
  Color Glow() const { return glow->GetColor("_GlowColor"); }

  std::shared_ptr<Material> glow = std::make_shared<Material>("UI/GlowText");
  Text* label = nullptr;
  ScoreCenterAnimater* anim = nullptr;
};

TEST_F(ScoreCenterAnimaterTest, TheStageEntryFindsItThroughTheStageSeam) {
  EXPECT_EQ(scene().FindComponent<game::ScoreFlash>(), anim);
}

TEST_F(ScoreCenterAnimaterTest, APulseSwellsAndTintsTheLabelAndLightsTheGlowForAQuarterPi) {
  const Color orange{1, 0.8f, 0.3f, 1};
  anim->AnimationScoreText(orange);
  EXPECT_TRUE(anim->animateFlag);
  // The highlight takes red, green and blue from the request but alpha from the label, so a pulse
  // never changes how transparent the score is.
  EXPECT_EQ(anim->textHighlightColor, Color(1, 0.8f, 0.3f, 0.6f));  // its own alpha stays
  EXPECT_EQ(anim->textGlowColor, orange);
  int biggest = 0, frames = 0;
  float brightest = 0;
  // The frame cap ends the loop if a pulse never finishes.
  while (anim->animateFlag && frames < 120) {
    Step();
    ++frames;
    biggest = std::max(biggest, label->fontSize);
    brightest = std::max(brightest, Glow().a);
    // The step that ends the pulse has already restored the label, so the sine formula no longer
    // holds for it.
    if (anim->animateFlag) {
      const float s = std::sin(anim->t);
      // Blue runs from 1 towards the requested 0.3: at a sine of 1 it is 1 - 0.7 = 0.3.
      EXPECT_NEAR(label->color.b, 1 + (0.3f - 1) * s, 1e-5f);
      EXPECT_EQ(label->color.a, 0.6f);
    }
  }
  EXPECT_NEAR(frames * kDt, kPi / 4, kDt);
  EXPECT_GE(biggest, 123);
  EXPECT_LE(biggest, 124);
  EXPECT_GT(brightest, 0.99f);
  // Ended: resting size and colour, glow off.
  EXPECT_EQ(label->fontSize, 74);
  EXPECT_EQ(label->color, Color(1, 1, 1, 0.6f));
  EXPECT_EQ(Glow().a, 0);
  EXPECT_EQ(Glow().r, 1);
}

TEST_F(ScoreCenterAnimaterTest, ARequestDuringAPulseRestartsIt) {
  anim->AnimationScoreText({1, 0, 0, 1});
  Step(20);
  anim->AnimationScoreText({0, 1, 0, 1});
  EXPECT_EQ(anim->t, 0);
  Step();
  // Heading for green lowers red and leaves green at 1; the first red request would do the
  // opposite.
  EXPECT_GT(label->color.g, label->color.r - 1e-6f);
  EXPECT_EQ(anim->textGlowColor.r, 0);
}

TEST_F(ScoreCenterAnimaterTest, APulseIsCutOffWhenTheRunIsNotPlayed) {
  for (int state : {1, 3}) {
    // The previous pass left the run over, which would cut this pulse off before it grew.
    gm().gameState = 0;
    anim->AnimationScoreText({1, 0, 1, 1});
    Step(5);
    EXPECT_GT(label->fontSize, 74);
    gm().gameState = state;
    Step();
    EXPECT_FALSE(anim->animateFlag) << state;
    EXPECT_EQ(label->fontSize, 74);
    // A cut-off leaves opaque white, unlike a finished pulse, which restores alpha 0.6.
    EXPECT_EQ(label->color, Color(1, 1, 1, 1));
    EXPECT_EQ(Glow(), Color(0, 0, 0, 0));
  }
  // Requested while over: cut off at the next step.
  gm().gameState = 1;
  anim->AnimationScoreText({1, 0, 1, 1});
  Step();
  EXPECT_FALSE(anim->animateFlag);
  EXPECT_EQ(label->fontSize, 74);
}

TEST_F(ScoreCenterAnimaterTest, AfterTheRunTheLabelIsWhiteUnlessANewBestHoldsItsColour) {
  gm().gameState = 1;
  Step();
  EXPECT_EQ(label->color, Color(1, 1, 1, 1));
  bool newBest = true;
  // The animater reads the flag through this pointer, so changing newBest below takes effect at
  // the next step.
  anim->highlightFlag = &newBest;
  label->color = {1, 0.5f, 0, 1};
  Step(10);
  EXPECT_EQ(label->color, Color(1, 0.5f, 0, 1));
  newBest = false;
  Step();
  EXPECT_EQ(label->color, Color(1, 1, 1, 1));
  // While playing the label is left alone.
  gm().gameState = 0;
  // With alpha 0.6, a stray write of opaque white would show.
  label->color = {1, 1, 1, 0.6f};
  Step(10);
  EXPECT_EQ(label->color, Color(1, 1, 1, 0.6f));
}

}  // namespace
}  // namespace nt::test
