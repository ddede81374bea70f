// The live progress bar, the results progress panel and the milestone panel.

#include <gtest/gtest.h>

#include <string>

#include "core/EncryptedPrefs.h"
#include "core/PrefsKeys.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/ParticleSystem.h"
#include "stage/ProgressStatus2Manager.h"
#include "stage/ProgressStatusManager.h"
#include "stage/ProgressStatusManager_Realtime.h"
#include "stage/StageFixture.h"

namespace nt::test {
namespace {

using game::ProgressPanel;
using game::ProgressStatus2Manager;
using game::ProgressStatusManager;
using game::ProgressStatusManager_Realtime;

constexpr Color kUntouched{0.2f, 0.3f, 0.4f, 1};  // a label colour the panels never write

// The parts of one panel, made on objects of their own.
struct Parts {
  GameObject* root;
  Image* before;
  Image* after;
  Text* beforeText;
  Text* afterText;
  Slider* bar;
};

// The scene owns everything made here; Parts only carries the pointers. All widgets are children
// of root, so switching root off hides the whole panel.
Parts MakeParts(Scene& s, const char* name) {
  Parts p{};
  p.root = s.CreateObject(name);
  p.before = s.CreateObject("before", &p.root->transform())->AddComponent<Image>();
  p.after = s.CreateObject("after", &p.root->transform())->AddComponent<Image>();
  p.beforeText = s.CreateObject("beforeText", &p.root->transform())->AddComponent<Text>();
  p.afterText = s.CreateObject("afterText", &p.root->transform())->AddComponent<Text>();
  // Both labels start in the marker colour, which lets a test tell a label that was never written
  // from one written white.
  p.beforeText->color = p.afterText->color = kUntouched;
  p.bar = s.CreateObject("bar", &p.root->transform())->AddComponent<Slider>();
  return p;
}

// Works for any manager that has these field names, which lets the live bar and the results panel
// share one set of parts.
template <class T>
void Wire(T* m, const Parts& p) {
  m->progressStatus = p.root;
  m->noteBefore = p.before;
  m->noteAfter = p.after;
  m->noteBeforeText = p.beforeText;
  m->noteAfterText = p.afterText;
  m->bar = p.bar;
}

class LiveBarTest : public StageFixture {
 protected:
  void Load(int storedBest) {
    // Saved before the scene is built, because the bar reads the best once at load. A 0 writes
    // nothing and stands for a player with no best yet.
    if (storedBest) game::EncryptedPrefs::SaveString(game::ENCRYPTED_PLAYER_HIGH_SCORE_KEY, std::to_string(storedBest));
    Build([this](Scene& s) {
      parts = MakeParts(s, "ProgressStatus");
      bar = s.CreateObject("ProgressStatusManager_Realtime")->AddComponent<ProgressStatusManager_Realtime>();
      Wire(bar, parts);
      for (int i = 0; i < 2; ++i) {
        auto* ps = s.CreateObject("burst")->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        // One-shot bursts that stay silent at load, so a playing one can only have been started by
        // PlayEffect.
        ps->main.loop = false;
        bar->ps.push_back(ps);
      }
    });
  }
  // The bar redraws during the frame, so a score has to be followed by a step before anything is
  // read.
  void At(int s) {
    Score(s);
    Step();
  }
  Parts parts{};
  ProgressStatusManager_Realtime* bar = nullptr;
};

// One expected state of the bar. The text pointers refer to string literals, so nothing needs to
// be freed.
struct RowCase {
  int score;
  const char* before;
  const char* after;
  float bar;
  Color beforeSwatch, afterSwatch;
};

// The panel palette.
constexpr Color Em{0, 1, 1, 0.4f}, Or{1, 0.8f, 0.3f, 0.4f}, BP{0.75f, 0.45f, 1, 0.4f}, Gr{0, 1, 0, 0.4f},
    LB{0.4f, 0.4f, 1, 0.4f}, Ye{1, 1, 0, 0.4f}, Re{1, 0.4f, 0.4f, 0.4f}, Pu{1, 0, 1, 0.4f}, YG{0.75f, 1, 0, 0.4f},
    Pk{1, 0.55f, 1, 0.4f}, Wh{1, 1, 1, 0.4f}, Bk{0, 0, 0, 0.75f}, DR{1, 0, 0, 0.5f}, DE{0, 0.5f, 0.5f, 0.5f},
    DP{0.5f, 0, 0.5f, 0.5f};

TEST_F(LiveBarTest, EveryRowShowsItsSwatchesLabelsAndFraction) {
  Load(0);
  const RowCase rows[] = {
      {0, "0", "2000", 0, Em, Or},
      {1999, "0", "2000", 1999 / 2000.0f, Em, Or},
      {2000, "2000", "4000", 0, Or, BP},
      {5000, "4000", "6000", 0.5f, BP, Gr},
      {7000, "6000", "8000", 0.5f, Gr, LB},
      {9500, "8000", "10000", 0.75f, LB, Ye},
      {12500, "10000", "15000", 0.5f, Ye, Re},
      {15000, "15000", "20000", 0, Re, Pu},
      {25000, "20000", "30000", 0.5f, Pu, YG},
      {39999, "30000", "40000", 0.9999f, YG, Pk},
      {45000, "40000", "50000", 0.5f, Pk, Wh},
      {62500, "50000", "75000", 0.5f, Wh, Bk},
      {80000, "75000", "??", 0.2f, Bk, DR},
      {125000, "100000", "??", 0.5f, DR, DE},
      {160000, "150000", "??", 0.2f, DE, DP},
      {250000, "200000", "??", 0.5f, DP, Bk},
      {300000, "300000", "??", 0, Bk, Bk},
      {450000, "300000", "??", 0.75f, Bk, Bk},
  };
  // The fraction is the score's share of its row: 12500 gives (12500 - 10000) / 5000 = 0.5. The
  // last row runs on to 500000, so 450000 gives 150000 / 200000 = 0.75. A score equal to a
  // threshold opens the next row at 0.
  for (const RowCase& r : rows) {
    SCOPED_TRACE(r.score);
    At(r.score);
    EXPECT_EQ(parts.beforeText->text(), r.before);
    EXPECT_EQ(parts.afterText->text(), r.after);
    // barValue is the raw fraction and the slider shows it clamped to 0..1. The two agree for all
    // rows of the table and part only beyond its ends.
    EXPECT_NEAR(bar->barValue, r.bar, 1e-4f);
    EXPECT_NEAR(parts.bar->value(), r.bar, 1e-4f);
    EXPECT_EQ(parts.before->color, r.beforeSwatch);
    EXPECT_EQ(parts.after->color, r.afterSwatch);
    EXPECT_TRUE(parts.root->activeSelf());
  }
  // Above 500000 the bar's fraction passes 1 and shows full; a negative
  // score falls into the top row and shows empty.
  At(600000);
  // (600000 - 300000) / 200000 = 1.5.
  EXPECT_GT(bar->barValue, 1);
  EXPECT_EQ(parts.bar->value(), 1);
  At(-100);
  EXPECT_EQ(parts.afterText->text(), "??");
  // Counted from the top row's start: (-100 - 300000) / 200000 is about -1.5.
  EXPECT_LT(bar->barValue, 0);
  EXPECT_EQ(parts.bar->value(), 0);
}

TEST_F(LiveBarTest, LabelColoursAreSetOnlyForHiddenAndTopLabels) {
  Load(0);
  At(62500);
  // Has to come before any hidden label is shown, because no later row puts the marker colour
  // back.
  EXPECT_EQ(parts.afterText->color, kUntouched);
  At(80000);
  EXPECT_EQ(parts.afterText->color, Color(1, 1, 1, 1));
  EXPECT_EQ(parts.beforeText->color, kUntouched);
  At(350000);
  EXPECT_EQ(parts.afterText->color, Color(1, 0.75f, 0, 1));
}

TEST_F(LiveBarTest, HiddenLabelsOpenUpToTheStoredBest) {
  // A best of 120000 opens 100000 and nothing above it: at 80000 the next threshold is shown, at
  // 110000 the next is 150000 and stays hidden.
  Load(120000);
  EXPECT_EQ(bar->highScore, 120000);
  At(80000);
  EXPECT_EQ(parts.afterText->text(), "100000");
  At(110000);
  EXPECT_EQ(parts.afterText->text(), "??");
  At(300000);
  EXPECT_EQ(parts.afterText->text(), "??");
  EXPECT_EQ(parts.bar->value(), 0);
  // A best made during this run opens nothing before the next scene.
  game::EncryptedPrefs::SaveString(game::ENCRYPTED_PLAYER_HIGH_SCORE_KEY, "900000");
  At(310000);
  EXPECT_EQ(parts.afterText->text(), "??");
}

TEST_F(LiveBarTest, TheTopLabelReadsCrazyFromAStoredBestOf500000) {
  Load(500000);
  // One score from each hidden row below the top: the next thresholds are 100000, 150000, 200000
  // and 300000, all within the stored best.
  for (int s : {80000, 120000, 160000, 250000}) {
    At(s);
    EXPECT_NE(parts.afterText->text(), "??") << s;
  }
  At(320000);
  EXPECT_EQ(parts.afterText->text(), "CRAZY");
}

TEST_F(LiveBarTest, AStageEntryHoldsTheBarFullForAFractionOfASecondAndFiresTheBursts) {
  Load(0);
  // 1900 / 2000 = 0.95, so the bar is not yet full and the jump to 1 is the effect's doing.
  At(1900);
  bar->PlayEffect();
  EXPECT_EQ(parts.bar->value(), 1);
  for (ParticleSystem* ps : bar->ps) EXPECT_TRUE(ps->isPlaying());
  // The score crosses into the next row during the hold: nothing moves.
  Score(2500);
  int held = 0;
  // The cap of 60 frames ends the loop if the hold never finishes; the duration check below then
  // fails instead of the test hanging.
  while (bar->effect && held < 60) {
    Step();
    ++held;
    // Asked again after the step, since that step may have ended the hold, and the values are
    // promised only while it lasts.
    if (bar->effect) {
      EXPECT_EQ(parts.bar->value(), 1);
      EXPECT_EQ(parts.beforeText->text(), "0");
    }
  }
  // 0.15 seconds is 9 frames at 60 a second. One frame either way is allowed, as the timer can
  // only end on a frame.
  EXPECT_NEAR(held * kDt, 0.15f, kDt + 1e-6f);
  // One more frame lets the bar draw the score that was held back: (2500 - 2000) / 2000 = 0.25.
  Step();
  EXPECT_EQ(parts.beforeText->text(), "2000");
  EXPECT_NEAR(parts.bar->value(), 0.25f, 1e-4f);
}

TEST_F(LiveBarTest, TheBarRunsInEveryGameState) {
  Load(0);
  // Set before the score, so the only update to 5000 happens with the run already over.
  gm().gameState = 1;
  At(5000);
  EXPECT_NEAR(parts.bar->value(), 0.5f, 1e-5f);
}

class ResultPanelTest : public StageFixture {
 protected:
  // The scene is the same for each test here, so it is loaded up front and a test starts with a
  // run in play.
  void SetUp() override {
    Build([this](Scene& s) {
      parts = MakeParts(s, "ProgressStatusResult");
      // Not on the panel it hides: the manager keeps running.
      panel = s.CreateObject("ProgressStatusManager")->AddComponent<ProgressStatusManager>();
      Wire(panel, parts);
    });
  }
  // Ends the run with the given true score and returns the frames the bar
  // takes to settle.
  int EndWith(int score) {
    // The score is in place before the state changes, because the panel takes it once, on the
    // first frame after the run ends.
    gm().addScoreTmp = score;
    gm().gameState = 1;
    int frames = 0;
    // No bar value can be -1, so at least one frame runs even when the bar starts and stays at 0.
    float last = -1;
    // Settled means that a whole frame left the value exactly as it was. The limit of 3000 frames
    // guards against a bar that never comes to rest.
    while (frames < 3000 && parts.bar->value() != last) {
      last = parts.bar->value();
      Step();
      ++frames;
    }
    return frames;
  }
  Parts parts{};
  ProgressStatusManager* panel = nullptr;
};

TEST_F(ResultPanelTest, HiddenWhileTheRunIsPlayed) {
  EXPECT_FALSE(parts.root->activeSelf());
  gm().addScoreTmp = 5000;
  Step(30);
  // A score alone does not open the panel; the end of the run does.
  EXPECT_FALSE(parts.root->activeSelf());
  EXPECT_EQ(parts.bar->value(), 0);
}

TEST_F(ResultPanelTest, AnEndScoreAtAThresholdLeavesTheBarEmpty) {
  EndWith(2000);
  EXPECT_TRUE(parts.root->activeSelf());
  EXPECT_EQ(parts.beforeText->text(), "2000");
  EXPECT_EQ(parts.afterText->text(), "4000");
  // 2000 opens the row from 2000 to 4000, and its fraction is (2000 - 2000) / 2000 = 0.
  EXPECT_EQ(parts.bar->value(), 0);
}

TEST_F(ResultPanelTest, TheBarEasesToItsFractionAndStopsThere) {
  gm().addScoreTmp = 62500;  // half of row 11
  gm().gameState = 1;
  Step();
  // (62500 - 50000) / 25000 = 0.5. The target is known in the first frame, while the slider has
  // only begun to move.
  EXPECT_EQ(panel->barValue, 0.5f);
  // Twice the remaining distance per second: the first step covers 2 x 0.5 x dt.
  EXPECT_NEAR(parts.bar->value(), 1.0f / 60, 1e-5f);
  float last = parts.bar->value();
  int frames = 1;
  while (parts.bar->value() < 0.5f && frames < 2000) {
    Step();
    ++frames;
    // Never slower than 0.075 per second, until it stops at the fraction.
    if (parts.bar->value() < 0.5f) {
      // The minimum speed takes over once 2 x the remaining distance drops below 0.075, at 0.0375
      // from the target. Pure easing would only creep closer, and the exact comparison with 0.5
      // below would not be met in good time.
      EXPECT_GE(parts.bar->value() - last, 0.075f / 60 - 1e-6f);
    }
    last = parts.bar->value();
  }
  EXPECT_EQ(parts.bar->value(), 0.5f);
  // About 1.3 seconds of easing and 0.5 at the minimum speed come to some 110 frames, so 600
  // leaves wide room.
  EXPECT_LT(frames, 600);
  // Half a second more shows that the bar neither overshoots nor drifts once it has arrived.
  Step(30);
  EXPECT_EQ(parts.bar->value(), 0.5f);
}

TEST_F(ResultPanelTest, ATopScoreReadsCrazyAndFillsTheBar) {
  EndWith(310000);
  EXPECT_EQ(parts.beforeText->text(), "300000");
  EXPECT_EQ(parts.afterText->text(), "CRAZY");
  EXPECT_EQ(parts.afterText->color, Color(1, 0.75f, 0, 1));
  // The results panel fills the bar for any score in the top row. The live bar would show 10000 /
  // 200000 = 0.05 for the same score.
  EXPECT_EQ(parts.bar->value(), 1);
}

TEST_F(ResultPanelTest, HiddenLabelsStayHiddenWhateverTheStoredBest) {
  game::EncryptedPrefs::SaveString(game::ENCRYPTED_PLAYER_HIGH_SCORE_KEY, "900000");
  EndWith(120000);
  // 120000 lies in the row that ends at 150000. That is below the saved 900000, but this panel
  // does not use the best to open a label.
  EXPECT_EQ(parts.afterText->text(), "??");
  EXPECT_EQ(parts.afterText->color, Color(1, 1, 1, 1));
}

TEST_F(ResultPanelTest, ARevivedRunKeepsTheFirstFilling) {
  // The first ending fills the panel from the row 10000 to 15000: 2500 / 5000 = 0.5.
  EndWith(12500);
  EXPECT_EQ(parts.bar->value(), 0.5f);
  gm().gameState = 0;  // revived
  gm().addScoreTmp = 45000;
  Step(30);
  gm().gameState = 1;
  Step(200);
  // 45000 would also give a half-full bar, (45000 - 40000) / 10000, so the label tells the two
  // fillings apart: 10000 against 40000.
  EXPECT_EQ(parts.beforeText->text(), "10000");
  EXPECT_EQ(parts.bar->value(), 0.5f);
}

TEST_F(ResultPanelTest, ANegativeEndScoreFillsNothing) {
  EndWith(-3000);
  // No row starts below 0, so a negative score falls through to the top one. The bar stays empty
  // there, although a real top score fills it.
  EXPECT_EQ(parts.beforeText->text(), "300000");
  EXPECT_EQ(parts.bar->value(), 0);
}

class MilestonePanelTest : public StageFixture {
 protected:
  void SetUp() override {
    Build([this](Scene& s) {
      root = s.CreateObject("ProgressStatus2");
      // The manager sits on an object of its own, so it keeps updating while the panel it controls
      // is switched off.
      panel = s.CreateObject("ProgressStatus2Manager")->AddComponent<ProgressStatus2Manager>();
      panel->progressStatus = root;
      // A manager slot takes an image and a text with the same index; both arrays have to be
      // filled completely before the manager uses them.
      for (int i = 0; i < ProgressStatus2Manager::kSlots; ++i) {
        panel->note[static_cast<size_t>(i)] = s.CreateObject("note")->AddComponent<Image>();
        panel->noteText[static_cast<size_t>(i)] = s.CreateObject("noteText")->AddComponent<Text>();
      }
      // The manager leaves this slot's colour and empty text alone, so it needs its colour here,
      // while the others get theirs from the manager.
      panel->note[0]->color = {0, 1, 1, 0.4f};  // slot 0 is the scene's
    });
  }
  GameObject* root = nullptr;
  ProgressStatus2Manager* panel = nullptr;
};

TEST_F(MilestonePanelTest, ReachedMilestonesLightUpOnceTheRunIsOver) {
  EXPECT_FALSE(root->activeSelf());
  EXPECT_EQ(panel->note[0]->color, Color(0, 1, 1, 0.4f));
  EXPECT_EQ(panel->noteText[0]->text(), "");
  for (int i = 1; i < ProgressStatus2Manager::kSlots; ++i) {
    EXPECT_EQ(panel->noteText[static_cast<size_t>(i)]->text(), "?");
    EXPECT_EQ(panel->note[static_cast<size_t>(i)]->color, Color(1, 1, 1, 0.4f));
  }
  // 37000 lies between the milestones 35000 and 50000, so slots 1 to 7 should open and slot 8
  // should not.
  gm().addScoreTmp = 37000;
  Step();
  // Reaching milestones in play changes nothing on screen; the panel waits for the run to end.
  EXPECT_FALSE(root->activeSelf());
  gm().gameState = 1;
  Step();
  EXPECT_TRUE(root->activeSelf());
  // Slot 0 has no milestone, and slots 1 to 7 go up in steps of 5000, so slot i stands for i x
  // 5000. Slot 8 breaks the pattern and stands for 50000.
  const char* texts[] = {"", "5000", "10000", "15000", "20000", "25000", "30000", "35000", "?"};
  for (int i = 0; i < ProgressStatus2Manager::kSlots; ++i) {
    EXPECT_EQ(panel->noteText[static_cast<size_t>(i)]->text(), texts[i]) << i;
  }
  EXPECT_EQ(panel->note[6]->color, Color(1, 0.7f, 0.7f, 0.4f));
  // The same colour the slot had at the start, so it was not lit.
  EXPECT_EQ(panel->note[8]->color, Color(1, 1, 1, 0.4f));
  // Filled once: a higher score later changes nothing.
  gm().addScoreTmp = 60000;
  Step();
  // 60000 would have opened the last slot if the panel were filled again.
  EXPECT_EQ(panel->noteText[8]->text(), "?");
}

TEST_F(MilestonePanelTest, NoMilestoneBetween35000And50000) {
  // One point short of the last milestone, which shows that 40000 and 45000 open nothing.
  gm().addScoreTmp = 49999;
  gm().gameState = 1;
  Step();
  EXPECT_EQ(panel->noteText[7]->text(), "35000");
  EXPECT_EQ(panel->noteText[8]->text(), "?");
}

TEST_F(MilestonePanelTest, FiftyThousandLightsTheLastSlot) {
  gm().addScoreTmp = 50000;
  gm().gameState = 1;
  Step();
  EXPECT_EQ(panel->noteText[8]->text(), "50000");
  // The lit colour of this slot equals its unlit one, so only the text shows that it was reached.
  EXPECT_EQ(panel->note[8]->color, Color(1, 1, 1, 0.4f));
}

}  // namespace
}  // namespace nt::test
