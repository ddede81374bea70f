// The colour stages in the run scene: what a stage entry sets off, the climb
// of a high-scoring run, and the shared material after the scene.

#include <gtest/gtest.h>

#include <vector>

#include "core/PrefsKeys.h"
#include "core/RunFixture.h"
#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "player/PlayerController.h"
#include "scenes/GameAssets.h"
#include "scenes/SceneBuilders.h"
#include "stage/ProgressStatusManager.h"
#include "stage/ProgressStatusManager_Realtime.h"
#include "stage/QuadColorController.h"
#include "ui/ScoreCenterAnimater.h"

namespace nt::test {
namespace {

using game::QuadColorController;

class InGameStagesTest : public RunFixture {
 protected:
  // Makes the shown score `s` at once.
  void ScoreNow(int s) {
    gm().addScoreTmp = s;
    gm().beforeScore = s;
    gm().score = s;
  }
  int Played(const std::string& label) {
    int n = 0;
    for (const auto& r : audio().records()) n += r.label == label;
    return n;
  }
};

TEST_F(InGameStagesTest, AStageEntrySoundsFlashesPulsesAndStartsTheAuraOfTheStageLeft) {
  Load(game::kInGameScene);
  Step(5);
  auto* player = game::PlayerController::Instance();
  auto* flash = game::ScoreCenterAnimater::Instance();
  auto* bar = game::ProgressStatusManager_Realtime::Instance();
  ASSERT_TRUE(player && flash && bar);
  for (ParticleSystem* aura : player->playerPS) EXPECT_FALSE(aura->isPlaying());
  const int sounds = Played("SEChangeColor");

  ScoreNow(2000);
  Step();
  EXPECT_EQ(gm().colorState, 1);
  EXPECT_EQ(gm().maxPlayerSpeed, -10);
  EXPECT_EQ(Played("SEChangeColor"), sounds + 1);
  EXPECT_TRUE(player->playerPS[0]->isPlaying());
  EXPECT_FALSE(player->playerPS[1]->isPlaying());
  EXPECT_TRUE(flash->animateFlag);
  EXPECT_EQ(flash->textGlowColor.r, 1);  // orange
  EXPECT_EQ(flash->textGlowColor.g, 0.8f);
  EXPECT_TRUE(bar->effect);
  for (ParticleSystem* ps : bar->ps) EXPECT_TRUE(ps->isPlaying());
  // The tunnel shows it: its shared material is the stage material.
  auto* tunnel = scene().Find("Tunnel")->GetComponent<MeshRenderer>();
  EXPECT_EQ(tunnel->sharedMaterial(), game::GameAssets::Get().stageMaterial);
  EXPECT_FALSE(tunnel->hasOwnMaterial());
  EXPECT_EQ(tunnel->sharedMaterial()->GetColor("_Color"), Color(0, 1, 1, 1));
}

TEST_F(InGameStagesTest, StagePastTheAuraSlotsStillCompletesItsEntry) {
  Load(game::kInGameScene);
  Step(5);
  auto* quad = scene().Find("Tunnel")->GetComponent<QuadColorController>();
  quad->colorState = 14;  // leaves stage 14: aura index 14, past the eleven slots
  ScoreNow(300000);
  Step();
  EXPECT_EQ(gm().colorState, 15);
  EXPECT_TRUE(gm().deleteObstacleLaser);
  EXPECT_EQ(gm().appearFreqCntObs, 3.75f);
  EXPECT_EQ(capture->Count(LogLevel::Warning), 0);
}

TEST_F(InGameStagesTest, AHighScoringRunClimbsOneFinishedTransitionAtATime) {
  prefs->SetInt(game::PLAYER_ADD_SCORE_KEY, 10000);
  Load(game::kInGameScene);
  struct Entry {
    int frame, stage;
  };
  std::vector<Entry> entries;
  std::vector<float> speedsAtEntry;
  int last = 0;
  for (int frame = 0; frame < 6000; ++frame) {
    Step();
    if (gm().colorState != last) {
      last = gm().colorState;
      entries.push_back({frame, last});
      speedsAtEntry.push_back(gm().maxPlayerSpeed);
    }
  }
  // Which stage a run without input reaches depends on what it happens to
  // catch; it passes a few thresholds, which is all the check below needs.
  ASSERT_GE(gm().addScoreTmp, 20000);
  // Every stage its score reaches, in order, one at a time.
  int reached = 0;
  while (reached < 15 && gm().addScoreTmp >= QuadColorController::Threshold(reached + 1)) ++reached;
  ASSERT_EQ(static_cast<int>(entries.size()), reached);
  const float topSpeeds[] = {0, -10, -15, -20, -22, -24, -26, -28, -29, -30, -31, -32.5f, -34, -35, -36, -37};
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].stage, static_cast<int>(i) + 1);
    EXPECT_EQ(speedsAtEntry[i], topSpeeds[i + 1]) << "stage " << i + 1;
    if (i == 0) continue;
    // 240 frames after the sweeps (stage 1 and from 13 on), 150 after the dissolves.
    const int previous = entries[i - 1].stage;
    const int gap = previous == 1 || previous >= 12 ? 240 : 150;
    EXPECT_EQ(entries[i].frame - entries[i - 1].frame, gap) << "stage " << entries[i].stage;
  }
  // The session's report holds the same entries with their patterns.
  const auto& stages = session.stages();
  ASSERT_EQ(stages.size(), entries.size());
  for (size_t i = 0; i < stages.size(); ++i) {
    EXPECT_EQ(stages[i].frame, entries[i].frame);
    EXPECT_EQ(stages[i].stage, entries[i].stage);
    const int want = stages[i].stage == 1 ? 0 : stages[i].stage >= 12 ? 9 : std::min(stages[i].stage - 1, 7);
    EXPECT_EQ(stages[i].pattern, want);
  }
  EXPECT_EQ(capture->Count(LogLevel::Warning), 0);
}

TEST_F(InGameStagesTest, TheStageMaterialAndTheCameraAreBackToStageZeroAfterTheScene) {
  Load(game::kInGameScene);
  Step(5);
  auto* quad = scene().Find("Tunnel")->GetComponent<QuadColorController>();
  quad->colorState = 11;
  ScoreNow(100000);
  Step(100);  // a fading sweep half done
  Camera* cam = quad->mainCamera;
  EXPECT_GT(cam->backgroundColor.r, 0.02f);
  Load(game::kTitleScene);
  Step();
  const auto& m = *game::GameAssets::Get().stageMaterial;
  EXPECT_EQ(m.GetColor("_Color"), Color(0, 1, 1, 1));
  EXPECT_EQ(m.GetColor("_SecondaryColor"), Color(0, 1, 1, 1));
  EXPECT_EQ(m.GetFloat("_SeparationPosition"), 15);
  EXPECT_EQ(m.GetFloat("_Threshold"), 1);
  // A new run starts in stage 0 with its own camera colour.
  Load(game::kInGameScene);
  Step();
  EXPECT_EQ(gm().colorState, 0);
  auto* again = scene().Find("Tunnel")->GetComponent<QuadColorController>();
  EXPECT_LT(again->mainCamera->backgroundColor.r, 0.01f);
}

TEST_F(InGameStagesTest, TheResultsPanelFillsWhenTheRunEnds) {
  Load(game::kInGameScene);
  Step(5);
  auto* panel = game::ProgressStatusManager::Instance();
  ASSERT_TRUE(panel && panel->progressStatus);
  EXPECT_FALSE(panel->progressStatus->activeInHierarchy());
  ScoreNow(12500);
  gm().gameState = 1;
  Step(240);
  EXPECT_TRUE(panel->progressStatus->activeInHierarchy());
  EXPECT_EQ(panel->noteBeforeText->text(), "10000");
  EXPECT_EQ(panel->bar->value(), 0.5f);
}

}  // namespace
}  // namespace nt::test
