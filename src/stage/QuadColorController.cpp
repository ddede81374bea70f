/*
 * Moves a surface through its colour stages by score. In each update StageStep may call
 * EnterStage, which writes the new colours, fires the entry effects, sets the run's limits and
 * raises changeColorFlag. ChangeCyberColor then advances t and the material until the transition
 * ends and the flag drops. While the flag is up no further stage is entered, so stages come
 * strictly one after another. The stage and colour are published next, and the alpha pulse is
 * written last.
 */
#include "stage/QuadColorController.h"

#include <cmath>

#include "core/GameManager.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "player/PlayerController.h"
#include "spawn/AudioManager.h"
#include "stage/ProgressStatusManager_Realtime.h"
#include "stage/ScoreFlash.h"

namespace nt::game {

namespace {

const int kSecondaryColor = PropertyId("_SecondaryColor");
const int kSeparationPattern = PropertyId("_SeparationPattern");
const int kSeparationPosition = PropertyId("_SeparationPosition");
const int kThreshold = PropertyId("_Threshold");
const int kDissolveTex = PropertyId("_DissolveTex");

constexpr float kTwoPi = 6.2831855f;
// 240 float steps of 1/60 x 0.25 fall about 5e-7 short of 1: a remainder
// that small counts as finished, so a 4 s sweep takes 240 frames, not 241.
constexpr float kFinishSlack = 1e-5f;
constexpr float kKeep = 0;  // a tuning value of 0 leaves the run state's value as it is

using Q = QuadColorController;

// The settings applied on entering one stage. Only the two frequency fields are tested against
// kKeep; maxPlayerSpeed is written as it stands, so each row from 1 on needs a real value there.
struct StageRow {
  int threshold;
  Color from, to;  // "_Color" and "_SecondaryColor"; stages 12 to 15 go by quadNum
  int pattern;
  const char* debugLine;  // null: none
  float maxPlayerSpeed;
  float appearFreqCnt;
  float appearFreqCntObs;
  bool deleteObstacleLaser;
};

constexpr char kLineGToLb[] = "change color g to lb";
constexpr char kLineLbToBp[] = "change color lb to bp";
constexpr char kLineBpToP[] = "change color bp to p";
constexpr char kLinePToR[] = "change color p to r";
constexpr char kLineRToP[] = "change color r to p";
constexpr char kLinePToW[] = "change color p to w";
constexpr char kLineWToB[] = "change color w to b";

// Stage n is entered from n - 1; row 0 is the start of every run.
constexpr StageRow kStages[] = {
    {0, Q::cyberColorEmerald, Q::cyberColorEmerald, 0, nullptr, kKeep, kKeep, kKeep, false},
    {2000, Q::cyberColorEmerald, Q::cyberColorOrange, 0, nullptr, -10, kKeep, kKeep, false},
    {4000, Q::cyberColorOrange, Q::cyberColorBluePurple, 1, nullptr, -15, kKeep, kKeep, false},
    {6000, Q::cyberColorBluePurple, Q::cyberColorGreen, 2, kLineGToLb, -20, 2, 6, false},
    {8000, Q::cyberColorGreen, Q::cyberColorLightBlue, 3, kLineLbToBp, -22, kKeep, kKeep, false},
    {10000, Q::cyberColorLightBlue, Q::cyberColorYellow, 4, kLineBpToP, -24, 1.75f, 5.5f, false},
    {15000, Q::cyberColorYellow, Q::cyberColorRed, 5, kLinePToR, -26, kKeep, kKeep, false},
    {20000, Q::cyberColorRed, Q::cyberColorPurple, 6, kLineRToP, -28, 1.6f, kKeep, false},
    {30000, Q::cyberColorPurple, Q::cyberColorYellowGreen, 7, kLinePToW, -29, kKeep, kKeep, false},
    {40000, Q::cyberColorYellowGreen, Q::cyberColorPink, 7, kLineWToB, -30, 1.5f, kKeep, false},
    {50000, Q::cyberColorPink, Q::cyberColorWhite, 7, kLineWToB, -31, kKeep, 5, false},
    {75000, Q::cyberColorWhite, Q::cyberColorBlack, 7, kLineWToB, -32.5f, kKeep, kKeep, false},
    {100000, {}, {}, 9, kLineWToB, -34, kKeep, 4, false},
    {150000, {}, {}, 9, kLineWToB, -35, kKeep, 3.75f, false},
    {200000, {}, {}, 9, kLineWToB, -36, kKeep, 3.5f, false},
    {300000, {}, {}, 9, kLineWToB, -37, kKeep, 3.75f, true},
};
// StageStep reads the row after the current stage, up to kLastStage, so the table and that
// constant have to change together.
static_assert(sizeof(kStages) / sizeof(kStages[0]) == Q::kLastStage + 1);

// Stages 12 to 15 by quadNum: 0 greys the black, 2 walks red, cyan, magenta, white.
constexpr Color kGrey{0.66f, 0.66f, 0.66f, 0.66f};
constexpr Color kDeepRed{0.6f, 0, 0, 1};
constexpr Color kCyan{0, 1, 1, 1};
constexpr Color kMagenta{1, 0, 1, 1};
// Indexed by stage minus 12. Each stage starts from the colour the one before it ended on,
// beginning with the black that stage 11 reveals.
constexpr Color kQuad2From[] = {Q::cyberColorBlack, kDeepRed, kCyan, kMagenta};
constexpr Color kQuad2To[] = {kDeepRed, kCyan, kMagenta, Q::cyberColorWhite};

}  // namespace

int QuadColorController::Threshold(int stage) {
  if (stage < 1 || stage > kLastStage) return 0;
  return kStages[stage].threshold;
}

void QuadColorController::OnStart() {
  if (auto* renderer = GetComponent<Renderer>()) material = renderer->sharedMaterial();
  if (material) {
    material->SetColor(Material::kColor, cyberColorEmerald);
    material->SetColor(kSecondaryColor, cyberColorEmerald);
    material->SetFloat(kSeparationPosition, 15);
  }
  // The fixed starting point of the background fades, which makes each frame's colour depend on t
  // alone and not on the previous frame's result.
  if (mainCamera) mainCameraColor = mainCamera->backgroundColor;
}

void QuadColorController::OnDestroyed() {
  if (!material) return;
  material->SetColor(Material::kColor, cyberColorEmerald);
  material->SetColor(kSecondaryColor, cyberColorEmerald);
  material->SetFloat(kSeparationPosition, 15);
  material->SetFloat(kThreshold, 1);
}

void QuadColorController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  StageStep();
  // Runs after StageStep, so a new transition takes its first step in the frame that entered the
  // stage.
  ChangeCyberColor(separationPattern);
  gm->colorState = colorState;
  // Read before the pulse below writes this frame's alpha, so the published colour carries the
  // alpha of the last write: the previous pulse, or the stage colour's own right after an entry.
  if (material) gm->colorStateColor = material->GetColor(kSecondaryColor);
  if (gm->gameState == 0) r += time().deltaTime * lightWeight;
  if (r >= kTwoPi) r = 0;
  // Swings between 0.4 and 0.9, and at 3 radians per second one breath takes about 2.1 s. Outside
  // gameState 0 the phase stands still and the alpha holds its value.
  sinVal = std::sin(r) * 0.25f + 0.65f;
  if (material) {
    cyberColor = material->GetColor(kSecondaryColor);
    cyberColor.a = sinVal;
    material->SetColor(kSecondaryColor, cyberColor);
  }
}

void QuadColorController::StageStep() {
  GameManager* gm = GameManager::Instance();
  const int s = gm->score;
  const int k = colorState;
  // A score that jumps from 0 to 5000 enters stage 1 now and stage 2 only after the first sweep
  // has ended. The test of k against kLastStage must come before the table lookup, which would
  // otherwise read past the last row.
  if (!changeColorFlag && k < kLastStage && k >= 0 && s >= kStages[k + 1].threshold) {
    EnterStage(k + 1);
  } else if (s >= kTopSpeedScore) {
    // Also reached while a transition holds back the next entry. A later entry writes its own
    // row's limit, and the following frame restores this one.
    gm->maxPlayerSpeed = kTopSpeed;
  }
}

// Needs a live GameManager and n from 1 to kLastStage; StageStep ensures both.
void QuadColorController::EnterStage(int n) {
  const StageRow& row = kStages[n];
  // Saved before colorState is overwritten, because the aura effect is given the stage being left.
  const int left = colorState;
  t = 0;
  colorState = n;
  changeColorFlag = true;

  if (material) {
    // Rows 12 to 15 hold no colours of their own, so quadNum picks them. With a quadNum other than
    // 0 or 2 the material keeps its present colours.
    if (n < 12) {
      material->SetColor(Material::kColor, row.from);
      material->SetColor(kSecondaryColor, row.to);
    } else if (quadNum == 0) {
      material->SetColor(Material::kColor, cyberColorBlack);
      material->SetColor(kSecondaryColor, kGrey);
    } else if (quadNum == 2) {
      material->SetColor(Material::kColor, kQuad2From[n - 12]);
      material->SetColor(kSecondaryColor, kQuad2To[n - 12]);
    }
  }
  if (row.debugLine) log().Info(std::string_view(row.debugLine));
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySEChangeColor();
  if (PlayerController* player = PlayerController::Instance()) player->PlayPlayerAuraEffect(left);
  separationPattern = row.pattern;
  if (ScoreFlash* flash = scene().FindComponent<ScoreFlash>()) {
    // Read back from the material, so the colours above must be written first.
    flash->AnimationScoreText(material ? material->GetColor(kSecondaryColor) : row.to);
  } else {
    log().Warning("ScoreCenterAnimateris nothing");
  }
  if (auto* bar = ProgressStatusManager_Realtime::Instance()) bar->PlayEffect();

  GameManager* gm = GameManager::Instance();
  gm->maxPlayerSpeed = row.maxPlayerSpeed;
  if (row.appearFreqCnt != kKeep) gm->appearFreqCnt = row.appearFreqCnt;
  if (row.appearFreqCntObs != kKeep) gm->appearFreqCntObs = row.appearFreqCntObs;
  if (row.deleteObstacleLaser) gm->deleteObstacleLaser = true;
}

void QuadColorController::ChangeCyberColor(int sp) {
  if (!changeColorFlag) return;
  const float dt = time().deltaTime;
  if (sp == 0 || sp == 8 || sp == 9) {
    t += dt * 0.25f;
    // At 0.25 per second the sweep takes 4 s and passes 0 at t = 0.5. The last step can carry t
    // beyond 1, and the cap keeps the boundary at 15.
    SeparationPosition = -15 + 30 * (t > 1 ? 1 : t);
    if (sp != 0) {
      const float g = sp == 8 ? 0.2f : 0.05f;
      mainCameraColorAfter.r = Lerp(mainCameraColor.r, g, t);
      mainCameraColorAfter.g = Lerp(mainCameraColor.g, g, t);
      mainCameraColorAfter.b = Lerp(mainCameraColor.b, g, t);
      if (mainCamera) mainCamera->backgroundColor = mainCameraColorAfter;
    }
    if (material) {
      material->SetInt(kSeparationPattern, 0);
      material->SetFloat(kSeparationPosition, SeparationPosition);
    }
  } else {
    // At 0.4 per second the dissolve takes 2.5 s.
    t += dt * 0.4f;
    if (material) {
      material->SetInt(kSeparationPattern, 1);
      material->SetFloat(kThreshold, t);
      // A pattern outside the array passes a null texture instead of indexing past its end.
      const bool slot = sp >= 0 && sp < static_cast<int>(dissolveTex.size());
      material->SetTexture(kDissolveTex, slot ? dissolveTex[static_cast<size_t>(sp)] : nullptr);
    }
  }
  // Tested after the material writes, so the last frame still puts down the end look before
  // further calls return early.
  if (t >= 1 - kFinishSlack) changeColorFlag = false;
}

}  // namespace nt::game
