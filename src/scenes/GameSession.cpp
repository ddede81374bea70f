#include "scenes/GameSession.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/EncryptedPrefs.h"
#include "core/PrefsKeys.h"
#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/Scene.h"
#include "scenes/SceneBuilders.h"
#include "services/Dialog.h"
#include "ui/CurtainController.h"

namespace nt::game {

namespace {
// Report floats rounded to a millionth: a fade that ends 3e-7 short of 0
// after 60 float steps reads as the 0 it is.
double Tidy(double v) { return std::round(v * 1e6) / 1e6; }
}  // namespace

void GameSession::Install(Engine& engine) {
  engine.RegisterScene(std::string(kBootScene), BuildBoot);
  engine.RegisterScene(kInitSecondScene, BuildInitSecond);
  engine.RegisterScene(kTitleScene, BuildTitle);
  engine.RegisterScene(kInGameScene, BuildInGameTest);
  runs_.reserve(1024);  // run ends are events; this covers hours of play without growing
  Dialog::ClearShownTitles();
  engine.AddFrameEndHook([this](Engine& e) { ObserveFrame(e); });
  // The player's sound switch holds from the first frame of a launch, in
  // whichever scene the launch starts, not only once the title has run.
  if (auto* audio = engine.services().Get<AudioBackend>()) {
    audio->SetMasterVolume(EncryptedPrefs::LoadBool(ENCRYPTED_PLAYER_SETTING_VOLUME_KEY, true) ? 1.0f : 0.0f);
  }
}

void GameSession::ObserveFrame(Engine& engine) {
  Scene* scene = engine.scene();
  if (!scene) return;
  // Searched once per scene load (a scene without a run is not searched
  // every frame).
  const size_t load = engine.sceneHistory().size();
  if (load != watchedLoad_) {
    watchedLoad_ = load;
    watched_.Reset(scene->FindComponent<GameManager>());
    lastState_ = 0;
  }
  GameManager* gm = watched_.get();
  if (!gm) return;
  if (lastState_ == 0 && (gm->gameState == 1 || gm->gameState == 2)) {
    runs_.push_back({engine.time().frameCount, gm->addScoreTmp, gm->colorState, gm->breakGemCnt, gm->reviveFlag});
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
                    {"revived", r.revived}});
  }
  report["runs"] = runs;
  report["dialogs"] = Dialog::shownTitles();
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
}

}  // namespace nt::game
