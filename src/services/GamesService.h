#pragma once
// The games service as the game uses it: sign-in of the local player,
// leaderboards, achievements and the service's own views. The platform
// installs the implementation into EngineServices; game code reaches it
// through GoogleServiceManager and iOSRankingUtility.
//
// Every result handler runs later, on the main thread, between frames' work
// (never inside the call that asked); the caller never waits for it. A
// handler may outlive the scene that asked, so it must not hold components.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nt::game {

// The service's client configuration. The game asks for the default one.
struct GamesClientConfiguration {
  static GamesClientConfiguration Default() { return {}; }
};

struct LeaderboardEntry {
  int64_t score = 0;
  std::string time;     // UTC, ISO 8601 with milliseconds
  bool newest = false;  // the latest report that made the board
};

struct AchievementEntry {
  std::string id;
  double percent = 0;  // completion, 0..100
  std::string time;    // UTC of the last report that raised it
};

class GamesService {
 public:
  using ResultHandler = std::function<void(bool success)>;

  virtual ~GamesService() = default;

  // Sets the service up with a configuration and makes it the active one.
  virtual void Initialize(const GamesClientConfiguration& configuration) = 0;
  virtual void Activate() = 0;
  // Signs the local player in; the handler gets the outcome.
  virtual void Authenticate(ResultHandler handler) = 0;
  virtual void ReportScore(int64_t score, std::string_view leaderboardId, ResultHandler handler) = 0;
  virtual void ReportProgress(std::string_view achievementId, double percent, ResultHandler handler) = 0;
  // The service's own views, drawn over everything until closed.
  // An empty identifier shows the first board the service holds.
  virtual void ShowLeaderboardUI(std::string_view leaderboardId) = 0;
  virtual void ShowAchievementsUI() = 0;

  // What the service holds now (the report and tests read these).
  virtual bool signedIn() const = 0;
  virtual std::vector<LeaderboardEntry> Leaderboard(std::string_view leaderboardId) const = 0;
  virtual std::vector<AchievementEntry> Achievements() const = 0;
  virtual bool viewOpen() const = 0;
};

}  // namespace nt::game
