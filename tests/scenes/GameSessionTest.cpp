// What the session adds around the scenes: the notice of a data folder that
// takes no saves, and the run it follows for the browser's page.

#include "scenes/GameSession.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/RunFixture.h"
#include "engine/UISystem.h"
#include "scenes/SceneBuilders.h"
#include "services/Dialog.h"
#include "ui/PauseController.h"

namespace nt::test {
namespace {

namespace fs = std::filesystem;

class GameSessionTest : public RunFixture {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "nt-session-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    PrefsStore::SetActive(prefs.get());
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Open(const fs::path& folder) {
    store_ = std::make_unique<PrefsStore>(folder);
    PrefsStore::SetActive(store_.get());
  }
  int Notices() const {
    const auto& shown = game::Dialog::shownTitles();
    return static_cast<int>(std::count(shown.begin(), shown.end(), "Progress Cannot Be Saved"));
  }

  fs::path dir_;
  std::unique_ptr<PrefsStore> store_;
};

TEST_F(GameSessionTest, AnUnwritableDataFolderIsToldOnceOnTheTitleAndPlayGoesOn) {
  std::ofstream(dir_ / "data") << "a file where the folder should be";
  Open(dir_ / "data");
  Load(game::kBootScene.data());
  Step(60);
  EXPECT_EQ(Notices(), 0) << "the boot scene passes too soon to read it";
  Step(300);  // the title after five seconds
  ASSERT_EQ(scene().name(), game::kTitleScene);
  EXPECT_EQ(Notices(), 1);
  auto* dialog = scene().FindComponent<game::Dialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->box().isOpen());
  EXPECT_NE(dialog->box().message().find("data"), std::string::npos) << dialog->box().message();
  // Once a session, across scenes, while runs play on.
  Load(game::kInGameScene);
  Step(120);
  EXPECT_EQ(gm().gameState, 0);
  Load(game::kTitleScene);
  Step(10);
  EXPECT_EQ(Notices(), 1);
}

TEST_F(GameSessionTest, ASaveThatFailsDuringARunIsToldInTheRun) {
  Open(dir_);
  // The folder is fine at open; the first commit finds its file blocked.
  fs::create_directory(dir_ / "prefs.json.tmp");
  Load(game::kInGameScene);
  Step(2);  // the run's start stores the missing best score
  EXPECT_FALSE(store_->writeProblem().empty());
  EXPECT_EQ(Notices(), 1);
  Step(60);
  EXPECT_EQ(gm().gameState, 0);
}

TEST_F(GameSessionTest, AWritableFolderShowsNoNotice) {
  Open(dir_);
  Load(game::kInGameScene);
  Step(60);
  EXPECT_EQ(Notices(), 0);
}

// What the browser's page shows of a run (its state and its interface's
// phase), followed across the title, a pause and the run's end.
TEST_F(GameSessionTest, TheRunsStateAndPhaseAreFollowedFrameByFrame) {
  using Phase = game::CanvasManager::Phase;
  Load(game::kTitleScene);
  Step();
  EXPECT_EQ(session.runState(), -1);
  EXPECT_EQ(session.hudPhase(), Phase::Playing);

  Load(game::kInGameScene);
  Step(61);  // the opening fade is over
  EXPECT_EQ(session.runState(), 0);
  auto press = [&](const char* name) {
    ASSERT_EQ(scene().GetSystem<UISystem>().PressByName(name), UISystem::PressResult::Pressed) << name;
    Step();
  };
  press("buttonPause");
  EXPECT_EQ(session.runState(), game::PauseController::kPausedState);
  press("buttonPlay");
  EXPECT_EQ(session.runState(), 0);

  // Left alone, the sphere meets a laser within a minute.
  for (int i = 0; i < 3600 && session.runs().empty(); ++i) Step();
  ASSERT_EQ(session.runs().size(), 1u);
  EXPECT_TRUE(session.runState() == 1 || session.runState() == 2) << session.runState();
  Step();
  EXPECT_EQ(session.hudPhase(), Phase::RunOver);  // the revive is offered
  RestoreStageMaterial();
}

}  // namespace
}  // namespace nt::test
