#pragma once
// The run scene with in-memory outside services (online unless told), and
// the ways a test ends its run: the run state set as an obstacle hit sets it.

#include <memory>
#include <string>
#include <vector>

#include "core/EncryptedPrefs.h"
#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "core/RunFixture.h"
#include "engine/UISystem.h"
#include "platform/LocalServices.h"
#include "platform/LocalVideoAdService.h"
#include "scenes/SceneBuilders.h"
#include "services/AnalyticsService.h"
#include "services/Dialog.h"
#include "services/GamesService.h"
#include "services/ServiceSettings.h"
#include "services/VideoAdService.h"
#include "stage/QuadColorController.h"
#include "ui/CanvasManager.h"
#include "ui/ReviveController.h"

namespace nt::test {

class RunEndFixture : public RunFixture {
 protected:
  // Loads the run scene and lets its start steps run.
  void StartRun() {
    Load(game::kInGameScene);
    Step(2);
    canvas = game::CanvasManager::Instance();
    revive = scene().FindComponent<game::ReviveController>();
    ASSERT_TRUE(canvas && revive);
  }
  // Every outside service as without a network (before the run starts).
  void SetOffline() { platform::InstallLocalServices(*engine, {"", true, false}); }
  // Only the video-ad readiness, the connection test of the results and the revive.
  void SetVideoReady(bool ready) {
    engine->services().Set<game::VideoAdService>(std::make_shared<platform::LocalVideoAdService>(!ready));
  }
  static void StoreBest(int score, int stage) {
    game::EncryptedPrefs::SaveString(game::ENCRYPTED_PLAYER_HIGH_SCORE_KEY, std::to_string(score));
    game::EncryptedPrefs::SaveString(game::ENCRYPTED_PLAYER_COLOR_STATE_KEY, std::to_string(stage));
  }
  static int StoredBest() { return game::EncryptedPrefs::LoadInt(game::ENCRYPTED_PLAYER_HIGH_SCORE_KEY, -1); }
  static int StoredStage() { return game::EncryptedPrefs::LoadInt(game::ENCRYPTED_PLAYER_COLOR_STATE_KEY, -1); }
  // The run ends with this score in this stage; no frame is stepped.
  void EndRun(int score, int stage = 0) {
    gm().addScoreTmp = score;
    // The stage surfaces hold the stage the run state reads each frame.
    scene().FindComponent<game::QuadColorController>()->colorState = stage;
    gm().colorState = stage;
    gm().gameState = 1;
  }
  bool Press(const char* name) {
    return scene().GetSystem<UISystem>().PressByName(name) == UISystem::PressResult::Pressed;
  }
  // Event names sent so far; a high-score event reads as its content type.
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const auto& e : engine->services().Get<game::AnalyticsService>()->sentEvents()) {
      names.push_back(e.params.empty() ? e.name : std::get<std::string>(e.params[0].value));
    }
    return names;
  }
  std::vector<int64_t> Board() const {
    std::vector<int64_t> scores;
    for (const auto& e : engine->services().Get<game::GamesService>()->Leaderboard(game::ServiceSettings::LeaderboardId())) {
      scores.push_back(e.score);
    }
    return scores;
  }
  const std::vector<std::string>& Dialogs() const { return game::Dialog::shownTitles(); }
  int InfoLines(std::string_view text) const {
    int n = 0;
    for (const auto& e : capture->entries()) n += e.level == LogLevel::Info && e.text == text;
    return n;
  }

  game::CanvasManager* canvas = nullptr;
  game::ReviveController* revive = nullptr;
};

}  // namespace nt::test
