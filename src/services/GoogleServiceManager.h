#pragma once
// The game's calls to the games service: sign-in, the high-score report and
// the leaderboard view. A successful sign-in stores true under
// "gameCenterAuth" in the encrypted store; nothing sets it back. Failures
// are silent. Main thread only; every answer comes later.

#include <cstdint>
#include <string_view>

namespace nt::game {

class GoogleServiceManager {
 public:
  GoogleServiceManager() = delete;

  // Initialises the service with its default configuration, makes it the
  // active one and asks it to sign the local player in; returns at once.
  static void Auth();
  static void ShowLeaderboard();
  // `score` widened to 64 bits; the result is ignored.
  static void ReportScore(int32_t score, std::string_view id);
};

}  // namespace nt::game
