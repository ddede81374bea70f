// The stage step, its entries and the transitions they start.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/Camera.h"
#include "scenes/GameAssets.h"
#include "stage/QuadColorController.h"
#include "stage/ScoreFlash.h"
#include "stage/StageFixture.h"

namespace nt::test {
namespace {

using game::QuadColorController;

// Stands in for the centre score: keeps every flash it is asked for.
class FlashRecorder : public Component, public game::ScoreFlash {
 public:
  std::string_view typeName() const override { return "FlashRecorder"; }
  // Appends rather than overwrites, so a test can compare the count before and after an entry and
  // read the newest colour from back().
  void AnimationScoreText(const Color& c) override { colors.push_back(c); }
  std::vector<Color> colors;
};

constexpr Color kEmerald{0, 1, 1, 1};

// Leaves alpha out, because the pulse rewrites it in the same frame as an entry; use EXPECT_EQ
// where alpha must match too.
void ExpectRgb(const Color& got, const Color& want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 1e-6f) << what;
  EXPECT_NEAR(got.g, want.g, 1e-6f) << what;
  EXPECT_NEAR(got.b, want.b, 1e-6f) << what;
}

// The tests drive the controller through the score and its public fields, and read the result from
// the material, the run state, the camera and the recorder. The component pointers belong to the
// scene, so one that a test destroys must not be used afterwards.
class QuadColorControllerTest : public StageFixture {
 protected:
  void SetUp() override {
    material = game::GameAssets::Get().NewMaterial("Stage");
    Build([this](Scene& s) {
      GameObject* cam = s.CreateObject("Main Camera");
      camera = cam->AddComponent<Camera>();
      // Set before the first frame, since the top-stage sweeps start their fade from the colour
      // the camera had then.
      camera->backgroundColor = kBackground;
      GameObject* o = Surface(s, "Tunnel", material);
      quad = o->AddComponent<QuadColorController>();
      quad->mainCamera = camera;
      quad->dissolveTex = game::GameAssets::Get().dissolveTextures;
      // Copied once here, so a derived fixture has to choose its quadNum before it calls this
      // SetUp.
      quad->quadNum = quadNum;
      flash = s.CreateObject("ScoreCenter")->AddComponent<FlashRecorder>();
    });
  }
  // Puts the controller at rest in stage k.
  void At(int k) {
    // Clearing the flag matters as much as the stage: an entry starts only when no transition is
    // running. Material, score and run state stay as they were, so At(11) with a score of 100000
    // enters stage 12 on the next step.
    quad->colorState = k;
    quad->changeColorFlag = false;
  }
  Color Main() const { return material->GetColor("_Color"); }
  Color Secondary() const { return material->GetColor("_SecondaryColor"); }
  int Lines(std::string_view text) const {
    int n = 0;
    // Adds 0 or 1 per log entry. The text has to match in full, and the whole log is counted, so
    // callers compare with an earlier count when several stages share a line.
    for (const auto& e : capture->entries()) n += e.level == LogLevel::Info && e.text == text;
    return n;
  }

  static constexpr Color kBackground{0.005f, 0, 0.02f, 1};
  int quadNum = 2;
  std::shared_ptr<Material> material;
  Camera* camera = nullptr;
  QuadColorController* quad = nullptr;
  FlashRecorder* flash = nullptr;
};

TEST_F(QuadColorControllerTest, BeforeAnyEntryTheSurfaceIsEmeraldAndBreathes) {
  // No Step comes before these checks: the material must already hold the stage 0 values when
  // Build returns.
  EXPECT_EQ(Main(), kEmerald);
  EXPECT_FLOAT_EQ(material->GetFloat("_SeparationPosition"), 15);
  // The published colour carries the previous frame's pulse: from the
  // second frame on.
  Step();
  // Started at opposite ends so that the first sample replaces both; the alpha swings by 0.25
  // around 0.65.
  float lo = 1, hi = 0;
  for (int i = 0; i < 130; ++i) {  // a little more than one period of 2 pi / 3 s
    Step();
    const Color c = gm().colorStateColor;
    ExpectRgb(c, kEmerald, "colorStateColor");
    lo = std::min(lo, c.a);
    hi = std::max(hi, c.a);
  }
  EXPECT_NEAR(lo, 0.4f, 0.01f);
  EXPECT_NEAR(hi, 0.9f, 0.01f);
  EXPECT_EQ(gm().colorState, 0);
  // Once the run is over the alpha holds.
  gm().gameState = 1;
  Step();
  const float held = Secondary().a;
  Step(20);
  EXPECT_FLOAT_EQ(Secondary().a, held);
}

// One row of the stage table: what a single entry must write, and by omission what it must leave
// alone.
struct EntryCase {
  int stage;
  int threshold;
  int pattern;
  float maxPlayerSpeed;
  // Empty means the entry doesn't touch the value; the test then expects its own marker of 99 to
  // survive.
  std::optional<float> appearFreqCnt, appearFreqCntObs;
  bool deleteObstacleLaser;
  const char* debugLine;  // null: none
  Color from, to;         // stages below 12
};

constexpr Color O{1, 0.8f, 0.3f, 1}, BP{0.75f, 0.45f, 1, 1}, G{0, 1, 0, 1}, LB{0.4f, 0.4f, 1, 1}, Y{1, 1, 0, 1},
    R{0.8f, 0.6f, 0.6f, 1}, P{1, 0.4f, 1, 1}, YG{0.75f, 1, 0, 1}, PK{1, 0.55f, 1, 1}, W{1, 1, 1, 1}, B{0, 0, 0, 1};

// Ordered by stage, with each `from` equal to the `to` of the row before, as in O for stages 1 and
// 2. Rows 12 to 15 have no colours because those depend on quadNum; QuadNumTest checks them.
const EntryCase kEntries[] = {
    {1, 2000, 0, -10, {}, {}, false, nullptr, kEmerald, O},
    {2, 4000, 1, -15, {}, {}, false, nullptr, O, BP},
    {3, 6000, 2, -20, 2, 6, false, "change color g to lb", BP, G},
    {4, 8000, 3, -22, {}, {}, false, "change color lb to bp", G, LB},
    {5, 10000, 4, -24, 1.75f, 5.5f, false, "change color bp to p", LB, Y},
    {6, 15000, 5, -26, {}, {}, false, "change color p to r", Y, R},
    {7, 20000, 6, -28, 1.6f, {}, false, "change color r to p", R, P},
    {8, 30000, 7, -29, {}, {}, false, "change color p to w", P, YG},
    {9, 40000, 7, -30, 1.5f, {}, false, "change color w to b", YG, PK},
    {10, 50000, 7, -31, {}, 5, false, "change color w to b", PK, W},
    {11, 75000, 7, -32.5f, {}, {}, false, "change color w to b", W, B},
    {12, 100000, 9, -34, {}, 4, false, "change color w to b", {}, {}},
    {13, 150000, 9, -35, {}, 3.75f, false, "change color w to b", {}, {}},
    {14, 200000, 9, -36, {}, 3.5f, false, "change color w to b", {}, {}},
    {15, 300000, 9, -37, {}, 3.75f, true, "change color w to b", {}, {}},
};

TEST_F(QuadColorControllerTest, EachStageIsEnteredAtItsThresholdWithItsRowsTuning) {
  for (const EntryCase& c : kEntries) {
    SCOPED_TRACE(c.stage);
    At(c.stage - 1);
    // Markers that appear nowhere in the table, so a value the entry failed to write, or wrote
    // without being asked to, shows up.
    gm().maxPlayerSpeed = -1;
    gm().appearFreqCnt = 99;
    gm().appearFreqCntObs = 99;
    gm().deleteObstacleLaser = false;
    // Stages 9 to 15 share one text and the log runs on across rows, so only the increase says
    // anything about this entry.
    const int linesBefore = c.debugLine ? Lines(c.debugLine) : 0;
    const size_t flashesBefore = flash->colors.size();

    // One point short, 1999 for stage 1, must change nothing. The scores in the table also stay
    // below 400000, which keeps the top-speed rule from overwriting the row's own speed.
    Score(c.threshold - 1);
    Step();
    EXPECT_EQ(quad->colorState, c.stage - 1);
    EXPECT_FALSE(quad->changeColorFlag);
    EXPECT_EQ(gm().maxPlayerSpeed, -1);

    Score(c.threshold);
    Step();
    EXPECT_EQ(quad->colorState, c.stage);
    EXPECT_EQ(gm().colorState, c.stage);
    EXPECT_TRUE(quad->changeColorFlag);
    EXPECT_EQ(quad->separationPattern, c.pattern);
    EXPECT_EQ(gm().maxPlayerSpeed, c.maxPlayerSpeed);
    EXPECT_EQ(gm().appearFreqCnt, c.appearFreqCnt.value_or(99));
    EXPECT_EQ(gm().appearFreqCntObs, c.appearFreqCntObs.value_or(99));
    EXPECT_EQ(gm().deleteObstacleLaser, c.deleteObstacleLaser);
    if (c.debugLine) {
      EXPECT_EQ(Lines(c.debugLine), linesBefore + 1);
    }
    if (c.stage < 12) {
      EXPECT_EQ(Main(), c.from);
      ExpectRgb(Secondary(), c.to, "_SecondaryColor");
      // Published with the alpha the entry wrote, before the pulse.
      EXPECT_EQ(gm().colorStateColor, c.to);
      ASSERT_EQ(flash->colors.size(), flashesBefore + 1);
      EXPECT_EQ(flash->colors.back(), c.to);
    }
  }
  // Stages 1 and 2 write no debug line.
  int changeLines = 0;
  // rfind with position 0 can match only at the start of the text, so this is a prefix test.
  for (const auto& e : capture->entries()) changeLines += e.text.rfind("change color", 0) == 0;
  EXPECT_EQ(changeLines, 13);
}

TEST_F(QuadColorControllerTest, AFarAheadScoreWalksThroughTheStagesOneFinishedTransitionAtATime) {
  Score(50000);
  std::vector<int> entries;  // frame of each entry
  int last = 0;
  // The last entry is due at frame 240 + 8 * 150 = 1440 and its dissolve ends 150 frames later.
  // The remaining 400 or so idle frames would reveal a wrong entry into stage 11.
  for (int frame = 0; frame < 2000; ++frame) {
    Step();
    if (quad->colorState != last) {
      EXPECT_EQ(quad->colorState, last + 1) << "more than one stage in a frame";
      last = quad->colorState;
      entries.push_back(frame);
    }
  }
  // Stage 1's sweep takes 240 frames, the dissolves of stages 2 to 9 150
  // each; 50000 is stage 10's threshold and nothing beyond.
  std::vector<int> want = {0, 240};
  for (int n = 3; n <= 10; ++n) want.push_back(want.back() + 150);
  EXPECT_EQ(entries, want);
  EXPECT_EQ(quad->colorState, 10);
  EXPECT_FALSE(quad->changeColorFlag);
}

TEST_F(QuadColorControllerTest, AFallingScoreNeverLeavesAStage) {
  Score(2000);
  Step();
  Score(0);
  // Longer than the 240-frame sweep, so the low score is also seen after the transition has ended.
  Step(300);
  EXPECT_EQ(quad->colorState, 1);
}

TEST_F(QuadColorControllerTest, TopSpeedFrom400000InFramesWithoutAnEntry) {
  struct Case {
    int stage;
    bool transitionRunning;
    int score;
    float want;
  };
  const Case cases[] = {
      {15, false, 400000, -38},  // every frame at the top
      {15, false, 399999, -1},   // just short: untouched
      {14, false, 400000, -37},  // the entry's own value in the frame of an entry
      {14, true, 400000, -38},   // a running transition: no entry, so -38
      {3, false, 500000, -22},
      {7, true, 10000000, -38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stage << " " << c.transitionRunning << " " << c.score);
    At(c.stage);
    // Has to follow At, which clears the flag. When set, it blocks the entry that the score would
    // otherwise start: stage 14 at 400000 then gets -38 instead of stage 15's -37.
    quad->changeColorFlag = c.transitionRunning;
    quad->t = 0;
    gm().maxPlayerSpeed = -1;
    Score(c.score);
    Step();
    EXPECT_EQ(gm().maxPlayerSpeed, c.want);
  }
  // After stage 15 only the rule remains.
  At(15);
  Score(1000000);
  for (int i = 0; i < 600; ++i) {
    // Reset before each step, so the assertion proves that the rule writes in every frame and not
    // just once.
    gm().maxPlayerSpeed = -1;
    Step();
    ASSERT_EQ(gm().maxPlayerSpeed, -38) << i;
  }
  EXPECT_EQ(quad->colorState, 15);
}

TEST_F(QuadColorControllerTest, ASweepMovesTheBoundaryAcrossInFourSeconds) {
  Score(2000);
  Step();
  EXPECT_EQ(material->GetInt("_SeparationPattern"), 0);
  const float first = material->GetFloat("_SeparationPosition");
  // The sweep covers 30 units in 240 frames, 0.125 a frame, and the entry frame already moves it:
  // -15 + 0.125 = -14.875.
  EXPECT_GT(first, -15);
  EXPECT_LT(first, -14.8f);
  Step(119);  // two seconds in
  EXPECT_NEAR(material->GetFloat("_SeparationPosition"), 0, 1e-3f);
  EXPECT_TRUE(quad->changeColorFlag);
  Step(120);
  EXPECT_FALSE(quad->changeColorFlag);
  EXPECT_NEAR(material->GetFloat("_SeparationPosition"), 15, 1e-3f);
  // Patterns 0 leaves the camera alone.
  EXPECT_EQ(camera->backgroundColor, kBackground);
}

TEST_F(QuadColorControllerTest, ADissolveEatsThroughItsMaskInTwoAndAHalfSeconds) {
  At(1);
  Score(4000);
  Step();
  EXPECT_EQ(material->GetInt("_SeparationPattern"), 1);
  // 0.4 per second at 60 frames a second is 1/150 a frame, so the threshold reaches 1 in the 150th
  // frame, counting the entry frame. After the 148 further steps below it stands at 149/150 and
  // the flag is still set.
  EXPECT_NEAR(material->GetFloat("_Threshold"), 0.4f / 60, 1e-6f);
  EXPECT_EQ(material->GetTexture("_DissolveTex"), game::GameAssets::Get().dissolveTextures[1]);
  Step(148);
  EXPECT_TRUE(quad->changeColorFlag);
  Step();
  EXPECT_FALSE(quad->changeColorFlag);
  EXPECT_NEAR(material->GetFloat("_Threshold"), 1, 1e-4f);
  // Idle: the last values stay.
  Step(10);
  EXPECT_NEAR(material->GetFloat("_Threshold"), 1, 1e-4f);
  // Each dissolve uses the mask of its own pattern.
  for (int stage = 3; stage <= 8; ++stage) {
    // Cuts off the dissolve of the previous round, so the next entry needn't wait for it. Stage 8
    // is the last one tried because stages 9 to 11 reuse its pattern 7.
    At(stage - 1);
    Score(QuadColorController::Threshold(stage));
    Step();
    EXPECT_EQ(material->GetTexture("_DissolveTex"), game::GameAssets::Get().dissolveTextures[quad->separationPattern])
        << stage;
  }
}

TEST_F(QuadColorControllerTest, TopStageSweepsFadeTheCameraToDarkGreyFromItsFirstColourEachTime) {
  At(11);
  Score(100000);
  Step();
  Step(119);
  const Color mid = camera->backgroundColor;
  EXPECT_NEAR(mid.r, (0.005f + 0.05f) / 2, 1e-3f);
  EXPECT_NEAR(mid.b, (0.02f + 0.05f) / 2, 1e-3f);
  Step(120);
  EXPECT_FALSE(quad->changeColorFlag);
  EXPECT_NEAR(camera->backgroundColor.r, 0.05f, 1e-4f);
  EXPECT_NEAR(camera->backgroundColor.g, 0.05f, 1e-4f);
  EXPECT_NEAR(camera->backgroundColor.b, 0.05f, 1e-4f);
  EXPECT_EQ(camera->backgroundColor.a, 1);
  // The next top stage starts again from the colour before the first frame.
  Score(150000);
  Step();
  // One frame is 1/240 of the fade, so red is about 0.0052 here. Had the fade gone on from the
  // grey of the last sweep, it would be 0.05.
  EXPECT_NEAR(camera->backgroundColor.r, 0.005f, 1e-3f);
  Step(300);
  EXPECT_NEAR(camera->backgroundColor.g, 0.05f, 1e-4f);
}

TEST_F(QuadColorControllerTest, TransitionsGoOnWhileTheRunIsOverAndThePulseHolds) {
  Score(2000);
  Step();
  gm().gameState = 1;
  const float alpha = Secondary().a;
  // With the entry frame this makes 240, the full length of stage 1's sweep.
  Step(239);
  EXPECT_FALSE(quad->changeColorFlag);
  EXPECT_FLOAT_EQ(Secondary().a, alpha);
  Score(4000);
  Step();
  EXPECT_EQ(quad->colorState, 2);
}

TEST_F(QuadColorControllerTest, GoingPutsTheSharedMaterialBackToStageZero) {
  At(4);
  Score(10000);
  // 30 of 150 frames leave _Threshold near 0.2, so the 1 expected below must come from the reset.
  // The material is told 1 for a dissolve even though stage 5's own separationPattern is 4.
  Step(30);  // a dissolve under way
  scene().Destroy(quad);
  Step();
  EXPECT_EQ(Main(), kEmerald);
  EXPECT_EQ(Secondary(), kEmerald);
  EXPECT_FLOAT_EQ(material->GetFloat("_SeparationPosition"), 15);
  EXPECT_FLOAT_EQ(material->GetFloat("_Threshold"), 1);
  EXPECT_EQ(material->GetInt("_SeparationPattern"), 1);  // keeps its last value
}

TEST_F(QuadColorControllerTest, AnEntryWithoutTheCentreScoreStillCompletes) {
  scene().Destroy(flash);
  // Lets the destruction take effect before the entry looks for the score.
  Step();
  Score(2000);
  Step();
  EXPECT_EQ(quad->colorState, 1);
  EXPECT_EQ(gm().maxPlayerSpeed, -10);
  EXPECT_EQ(Warnings("ScoreCenterAnimateris nothing"), 1);
}

// Stages 12 to 15 by the surface's quadNum.
class QuadNumTest : public QuadColorControllerTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    quadNum = GetParam();
    QuadColorControllerTest::SetUp();
  }
};

TEST_P(QuadNumTest, TopStagesWriteTheColourSetOfQuadNum) {
  constexpr Color kGrey{0.66f, 0.66f, 0.66f, 0.66f};
  // Two colours found in no set, so a stage that leaves the material alone can be told from one
  // that writes it.
  constexpr Color kMarkA{0.1f, 0.2f, 0.3f, 1}, kMarkB{0.4f, 0.5f, 0.6f, 1};
  // Neighbouring stages share an end: stage s goes from index s - 12 to s - 11, so stage 12 runs
  // from black to dark red and stage 15 from magenta to white.
  const Color quad2[5] = {{0, 0, 0, 1}, {0.6f, 0, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}};
  for (int stage = 12; stage <= 15; ++stage) {
    SCOPED_TRACE(stage);
    At(stage - 1);
    material->SetColor("_Color", kMarkA);
    material->SetColor("_SecondaryColor", kMarkB);
    Score(QuadColorController::Threshold(stage));
    Step();
    EXPECT_EQ(quad->colorState, stage);
    EXPECT_EQ(quad->separationPattern, 9);
    EXPECT_TRUE(quad->changeColorFlag);
    // The expectation for quadNum 1, which has no set: the material keeps its colours, and the
    // secondary one found there is still published and flashed.
    Color from = kMarkA, to = kMarkB;
    if (GetParam() == 0) {
      from = {0, 0, 0, 1};
      to = kGrey;
    } else if (GetParam() == 2) {
      from = quad2[stage - 12];
      to = quad2[stage - 11];
    }
    EXPECT_EQ(Main(), from);
    ExpectRgb(Secondary(), to, "_SecondaryColor");
    EXPECT_EQ(gm().colorStateColor, to);  // the grey keeps its alpha of 0.66
    EXPECT_EQ(flash->colors.back(), to);
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, QuadNumTest, testing::Values(0, 2, 1));

}  // namespace
}  // namespace nt::test
