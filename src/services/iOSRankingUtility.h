#pragma once
// The games service's calls as the iOS build makes them, over the same
// service: the leaderboard and achievements views, score and progress
// reports. The game itself calls GoogleServiceManager; this one is kept for
// tools and the other platform. Without a handler, a report's outcome goes
// to a default handler that writes it to the debug log.

#include <cstdint>
#include <functional>
#include <string_view>

namespace nt::game {

class iOSRankingUtility {
 public:
  using CallBack = std::function<void(bool success)>;

  iOSRankingUtility() = delete;

  // Does nothing in this build, as in the Android one: sign-in goes through
  // GoogleServiceManager. The handler is never called.
  static void Auth(CallBack callBack);
  static void ShowLeaderboardUI();
  // `score` widened to 64 bits.
  static void ReportScore(std::string_view leaderboardID, int32_t score, CallBack callBack = nullptr);
  static void ShowAchievementsUI();
  // Reports `achievementKey` at `percent` complete (0..100).
  static void ReportProgress(std::string_view achievementKey, float percent, CallBack callBack = nullptr);
};

}  // namespace nt::game
