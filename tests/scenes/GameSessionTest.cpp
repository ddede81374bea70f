// What the session adds around the scenes: the notice of a data folder that
// takes no saves.

#include "scenes/GameSession.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/RunFixture.h"
#include "scenes/SceneBuilders.h"
#include "services/Dialog.h"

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

}  // namespace
}  // namespace nt::test
