#pragma once
// The games service of a desktop build: a local player profile, leaderboards
// and achievements kept in `<data dir>/leaderboard.json` (no folder: in
// memory only), and the service's own view drawn over the game.
//
// - Sign-in succeeds unless the game runs offline; the answer comes
//   kSignInFrames frames later. The first success creates the local profile.
// - Sign-in needs the service initialised and made active first, as the
//   real one does; reports only need a connection.
// - Reports and progress are stored at once (atomically, so a kill loses
//   nothing) and answered kAnswerFrames frames later; offline they fail and
//   store nothing.
// - A damaged file is moved aside with one log line and the boards start
//   empty; if it cannot be moved, nothing is written over it this session.
//
// Main thread only. Made with std::make_shared: a pending sign-in answer
// holds the service weakly and is dropped if the service is replaced.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ComponentRef.h"
#include "engine/AtomicFile.h"
#include "platform/LeaderboardFile.h"
#include "platform/LeaderboardView.h"
#include "services/GamesService.h"

namespace nt {
class Engine;
}

namespace nt::platform {

class LocalGamesService final : public game::GamesService, public std::enable_shared_from_this<LocalGamesService> {
 public:
  static constexpr int kSignInFrames = 30;  // half a second at 60 frames per second
  static constexpr int kAnswerFrames = 10;

  // `dataDir` empty: nothing is read or written.
  LocalGamesService(Engine& engine, std::filesystem::path dataDir, bool offline);

  void Initialize(const game::GamesClientConfiguration& configuration) override;
  void Activate() override;
  void Authenticate(ResultHandler handler) override;
  void ReportScore(int64_t score, std::string_view leaderboardId, ResultHandler handler) override;
  void ReportProgress(std::string_view achievementId, double percent, ResultHandler handler) override;
  void ShowLeaderboardUI(std::string_view leaderboardId) override;
  void ShowAchievementsUI() override;

  bool signedIn() const override { return signedIn_; }
  std::vector<game::LeaderboardEntry> Leaderboard(std::string_view leaderboardId) const override;
  std::vector<game::AchievementEntry> Achievements() const override;
  bool viewOpen() const override;

  bool offline() const { return offline_; }
  bool initialized() const { return initialized_; }
  bool active() const { return active_; }
  const LeaderboardFile& data() const { return data_; }
  const std::filesystem::path& filePath() const { return file_; }
  // The view of the loaded scene, if one was made there.
  LeaderboardView* view() const;

  // Test seam for crash safety of the file's writes.
  AtomicFile::Interrupt writeInterruptForTest;

 private:
  void Load();
  bool Save();
  void Answer(int frames, ResultHandler handler, bool success);
  LeaderboardView* OpenView();

  Engine& engine_;
  std::filesystem::path file_;
  bool offline_ = false;
  bool writable_ = true;  // false while a damaged file could not be moved aside
  bool initialized_ = false;
  bool active_ = false;
  bool signedIn_ = false;
  LeaderboardFile data_;
  ComponentRef<LeaderboardView> view_;
};

}  // namespace nt::platform
