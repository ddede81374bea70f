#pragma once
// What the local games service keeps in `<data dir>/leaderboard.json`: the
// local player's profile, one board per leaderboard identifier and the
// achievements' progress.
//
//   {"version": 1,
//    "player": {"id": "local-…", "created": "2024-05-01T12:34:56.789Z"},
//    "leaderboards": {"ID": [{"score": 1200, "time": "…", "newest": true}, …]},
//    "achievements": {"KEY": {"percent": 50.0, "time": "…"}}}
//
// A board holds the best 100 reports, highest first, each score once; the
// latest report that made the board carries "newest". Times are UTC. Parsing
// and printing are plain functions over text, so fuzzers can drive them.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/GamesService.h"

namespace nt::platform {

class LeaderboardFile {
 public:
  static constexpr std::string_view kFileName = "leaderboard.json";
  static constexpr int kFormatVersion = 1;
  static constexpr size_t kMaxEntries = 100;

  struct Player {
    std::string id;
    std::string created;
  };

  std::optional<Player> player;
  std::map<std::string, std::vector<game::LeaderboardEntry>, std::less<>> boards;
  std::map<std::string, game::AchievementEntry, std::less<>> achievements;

  enum class AddResult {
    Added,           // on the board, marked newest
    AlreadyOnBoard,  // that score is there already: the board is unchanged
    BelowCutOff,     // a full board's scores are all higher: no entry is newest now
  };
  AddResult AddScore(std::string_view leaderboardId, int64_t score, std::string time);

  // Progress only rises; `percent` is clamped to 0..100. False when the
  // stored progress is already at least as high (nothing changed).
  bool RaiseProgress(std::string_view achievementId, double percent, std::string time);

  std::string ToText() const;
  // Null when the text as a whole is not a leaderboard file (not JSON, not an
  // object, another version). Single entries of the wrong shape are dropped
  // and counted in `skipped`; boards come back sorted and cut to 100.
  static std::optional<LeaderboardFile> Parse(std::string_view text, int* skipped = nullptr);
};

}  // namespace nt::platform
