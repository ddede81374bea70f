#include "scenes/GameSession.h"

#include <cmath>
#include <memory>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/EncryptedPrefs.h"
#include "core/EncryptedSignInStore.h"
#include "core/PrefsKeys.h"
#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "scenes/GameAssets.h"
#include "scenes/GameShaders.h"
#include "scenes/SceneBuilders.h"
#include "services/AnalyticsService.h"
#include "services/Dialog.h"
#include "services/GamesService.h"
#include "services/ServiceSettings.h"
#include "ui/CurtainController.h"

namespace nt::game {

namespace {
// Report floats rounded to a millionth: a fade that ends 3e-7 short of 0
// after 60 float steps reads as the 0 it is.
double Tidy(double v) { return std::round(v * 1e6) / 1e6; }

nlohmann::json ParamsJson(const std::vector<AnalyticsParameter>& params) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& p : params) {
    nlohmann::json v;
    if (const auto* text = std::get_if<std::string>(&p.value)) {
      v = *text;
    } else {
      v = std::get<int64_t>(p.value);
    }
    list.push_back({{"name", p.name}, {"value", v}});
  }
  return list;
}

// The services' part of the report. Wall-clock times stay in the files, so
// a headless report is the same from run to run.
void WriteServices(const Engine& engine, nlohmann::json& report) {
  const EngineServices& services = engine.services();
  nlohmann::json events = nlohmann::json::array();
  nlohmann::json summary = {{"signedIn", false}, {"analytics", "NotInstalled"}};
  if (const auto* analytics = services.Get<AnalyticsService>()) {
    for (const auto& e : analytics->sentEvents()) events.push_back({{"name", e.name}, {"params", ParamsJson(e.params)}});
    summary["analytics"] = analytics->statusName();
  }
  const std::string id = ServiceSettings::LeaderboardId();
  nlohmann::json board = {{"id", id}, {"scores", nlohmann::json::array()}, {"newest", nullptr}};
  if (const auto* games = services.Get<GamesService>()) {
    summary["signedIn"] = games->signedIn();
    const auto entries = games->Leaderboard(id);
    for (size_t i = 0; i < entries.size(); ++i) {
      board["scores"].push_back(entries[i].score);
      if (entries[i].newest) board["newest"] = i + 1;
    }
  }
  report["events"] = std::move(events);
  report["leaderboard"] = std::move(board);
  report["services"] = std::move(summary);
}
}  // namespace

void GameSession::Install(Engine& engine) {
  // The game's own look: its shaders and meshes, known to the renderer before
  // the first scene draws.
  shaders::RegisterGameShaders(engine.shaders());
  GameAssets::Get().RegisterMeshes(engine.meshes());
  engine.RegisterScene(std::string(kBootScene), BuildBoot);
  engine.RegisterScene(kInitSecondScene, BuildInitSecond);
  engine.RegisterScene(kTitleScene, BuildTitle);
  engine.RegisterScene(kInGameScene, BuildInGameTest);
  engine.RegisterScene(kInGameDenseScene, BuildInGameDense);
  runs_.reserve(1024);  // run ends are events; this covers hours of play without growing
  stages_.reserve(4096);  // at most 15 entries per run
  Dialog::ClearShownTitles();
  // A successful sign-in is remembered in the encrypted store.
  engine.services().Set<SignInStore>(std::make_shared<EncryptedSignInStore>());
  engine.AddFrameEndHook([this](Engine& e) { ObserveFrame(e); });
  ApplySoundSetting(engine);
}

void GameSession::ApplySoundSetting(Engine& engine) const {
  // The player's sound switch holds from the first frame of a launch, in
  // whichever scene the launch starts, not only once the title has run.
  if (auto* audio = engine.services().Get<AudioBackend>()) {
    audio->SetMasterVolume(EncryptedPrefs::LoadBool(ENCRYPTED_PLAYER_SETTING_VOLUME_KEY, true) ? 1.0f : 0.0f);
  }
}

void GameSession::NoticeSaveProblem(Engine& engine) {
  if (saveNoticeShown_) return;
  const PrefsStore& prefs = PrefsStore::Active();
  if (prefs.writeProblem().empty()) return;
  Scene* scene = engine.scene();
  // The boot scenes pass in seconds, and a scene about to go takes its
  // dialog with it: the notice waits for a scene the player stays in.
  if (!scene || engine.loadPending() || scene->name() == kBootScene || scene->name() == kInitSecondScene) return;
  Dialog* dialog = scene->FindComponent<Dialog>();
  if (!dialog) dialog = scene->CreateObject("Dialog")->AddComponent<Dialog>();
  dialog->ShowDialogSaveFailed(prefs.folder().string(), prefs.writeProblem());
  saveNoticeShown_ = true;
}

int GameSession::runState() const {
  const GameManager* gm = watched_.get();
  return gm ? gm->gameState : -1;
}

CanvasManager::Phase GameSession::hudPhase() const {
  const CanvasManager* canvas = watchedCanvas_.get();
  return canvas ? canvas->phase() : CanvasManager::Phase::Playing;
}

void GameSession::ObserveFrame(Engine& engine) {
  NoticeSaveProblem(engine);
  Scene* scene = engine.scene();
  if (!scene) return;
  // Searched once per scene load (a scene without a run is not searched
  // every frame).
  const size_t load = engine.sceneHistory().size();
  if (load != watchedLoad_) {
    watchedLoad_ = load;
    watched_.Reset(scene->FindComponent<GameManager>());
    watchedStage_.Reset(scene->FindComponent<QuadColorController>());
    watchedCanvas_.Reset(scene->FindComponent<CanvasManager>());
    runOfThisScene_ = false;
    lastState_ = 0;
    lastStage_ = 0;
  }
  if (QuadColorController* stage = watchedStage_.get()) {
    // Entries come one per finished transition, so one frame holds at most one.
    if (stage->colorState != lastStage_) {
      lastStage_ = stage->colorState;
      stages_.push_back({engine.time().frameCount, stage->colorState, stage->separationPattern});
    }
  }
  GameManager* gm = watched_.get();
  if (!gm) return;
  if (lastState_ == 0 && (gm->gameState == 1 || gm->gameState == 2)) {
    runs_.push_back({engine.time().frameCount, gm->addScoreTmp, gm->colorState, gm->breakGemCnt, gm->reviveFlag});
    runOfThisScene_ = true;
  }
  // The results decide in the frame the run ends; looking on while the run
  // stays over also catches a decision a frame later.
  if (runOfThisScene_ && gm->gameState != 0) {
    if (const CanvasManager* canvas = watchedCanvas_.get(); canvas && canvas->newBest()) runs_.back().newBest = true;
  }
  lastState_ = gm->gameState;
}

void GameSession::WriteReport(Engine& engine, nlohmann::json& report) const {
  nlohmann::json runs = nlohmann::json::array();
  for (const RunEnd& r : runs_) {
    runs.push_back({{"endFrame", r.endFrame},
                    {"score", r.score},
                    {"colorState", r.colorState},
                    {"breakGemCnt", r.breakGemCnt},
                    {"revived", r.revived},
                    {"newBest", r.newBest}});
  }
  report["runs"] = runs;
  nlohmann::json stages = nlohmann::json::array();
  for (const StageEntry& e : stages_) {
    stages.push_back({{"frame", e.frame}, {"stage", e.stage}, {"pattern", e.pattern}});
  }
  report["stages"] = stages;
  report["dialogs"] = Dialog::shownTitles();
  WriteServices(engine, report);
  // The master volume at exit: 0 while the player's sound switch is off.
  if (auto* audio = engine.services().Get<AudioBackend>()) report["masterVolume"] = Tidy(audio->masterVolume());

  Scene* scene = engine.scene();
  if (!scene) return;
  // Searched without the singleton accessor: a scene without a run is not
  // worth a warning here.
  if (auto* gm = scene->FindComponent<GameManager>()) {
    nlohmann::json run = {{"gameState", gm->gameState},
                          {"playerSpeed", Tidy(gm->playerSpeed)},
                          {"maxPlayerSpeed", Tidy(gm->maxPlayerSpeed)},
                          {"score", gm->score},
                          {"addScoreTmp", gm->addScoreTmp},
                          {"colorState", gm->colorState},
                          {"breakGemCnt", gm->breakGemCnt},
                          {"reviveFlag", gm->reviveFlag}};
    if (auto* curtain = scene->FindComponent<CurtainController>()) run["curtainAlpha"] = Tidy(curtain->curtainAlpha);
    report["run"] = run;
  }
  if (auto* canvas = scene->FindComponent<CanvasManager>()) {
    report["hud"] = CanvasManager::PhaseName(canvas->phase());
  }
}

}  // namespace nt::game
