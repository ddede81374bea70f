/*
 * Keeps score boards and achievement progress in memory and turns them into JSON text and back.
 * AddScore relies on each board being sorted from high to low, without repeated scores and with at
 * most one newest entry; Parse restores that order through SortAndCut, whatever the text held.
 * Parse refuses text whose overall shape or version is wrong, but drops and counts single bad
 * entries.
 */
#include "platform/LeaderboardFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace nt::platform {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Returns how many entries repeated a score (a board holds each once; a
// hand-edited file may not): the first stays, newest if any of them was.
int SortAndCut(std::vector<game::LeaderboardEntry>& board) {
  // Sorting puts equal scores side by side, and stability keeps their file order. Scores 50, 80,
  // 50 become 80, 50, 50; the loop then keeps 80 and the first 50 and returns 1. Entries cut for
  // length are not counted.
  std::stable_sort(board.begin(), board.end(),
                   [](const game::LeaderboardEntry& a, const game::LeaderboardEntry& b) { return a.score > b.score; });
  size_t kept = 0;
  for (size_t i = 0; i < board.size(); ++i) {
    if (kept > 0 && board[kept - 1].score == board[i].score) {
      board[kept - 1].newest = board[kept - 1].newest || board[i].newest;
      continue;
    }
    if (kept != i) board[kept] = std::move(board[i]);
    ++kept;
  }
  const int repeated = static_cast<int>(board.size() - kept);
  board.resize(kept);
  if (board.size() > LeaderboardFile::kMaxEntries) board.resize(LeaderboardFile::kMaxEntries);
  // One newest at most: the first marked one keeps it.
  bool seen = false;
  for (auto& e : board) {
    if (e.newest && seen) e.newest = false;
    seen = seen || e.newest;
  }
  return repeated;
}

// Accepts whole numbers that fit int64_t. The library stores non-negative integers as unsigned, so
// those above the signed maximum are refused here rather than turning negative in the cast.
std::optional<int64_t> ScoreOf(const Json& v) {
  if (!v.is_number_integer()) return std::nullopt;
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  return v.get<int64_t>();
}

std::string TextOr(const Json& obj, const char* key) {
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

LeaderboardFile::AddResult LeaderboardFile::AddScore(std::string_view leaderboardId, int64_t score, std::string time) {
  auto it = boards.find(leaderboardId);
  if (it == boards.end()) it = boards.emplace(std::string(leaderboardId), std::vector<game::LeaderboardEntry>{}).first;
  auto& board = it->second;
  // A repeated score returns before any flag changes, so the earlier newest mark stays. A score
  // below the cut-off does clear it.
  for (const auto& e : board) {
    if (e.score == score) return AddResult::AlreadyOnBoard;
  }
  for (auto& e : board) e.newest = false;
  if (board.size() >= kMaxEntries && board.back().score > score) return AddResult::BelowCutOff;
  // Inserts before the first lower score: 60 goes between 70 and 50. On a full board the lowest
  // entry then falls off the end.
  auto at = std::find_if(board.begin(), board.end(), [score](const game::LeaderboardEntry& e) { return e.score < score; });
  board.insert(at, game::LeaderboardEntry{score, std::move(time), true});
  if (board.size() > kMaxEntries) board.resize(kMaxEntries);
  return AddResult::Added;
}

// Progress never goes down: an equal or lower percentage returns false and keeps the old time. A
// first report is stored even at 0 percent.
bool LeaderboardFile::RaiseProgress(std::string_view achievementId, double percent, std::string time) {
  percent = std::clamp(percent, 0.0, 100.0);
  auto it = achievements.find(achievementId);
  if (it != achievements.end()) {
    if (it->second.percent >= percent) return false;
    it->second.percent = percent;
    it->second.time = std::move(time);
    return true;
  }
  achievements.emplace(std::string(achievementId), game::AchievementEntry{std::string(achievementId), percent, std::move(time)});
  return true;
}

std::string LeaderboardFile::ToText() const {
  OrderedJson root = OrderedJson::object();
  root["version"] = kFormatVersion;
  if (player) root["player"] = {{"id", player->id}, {"created", player->created}};
  OrderedJson lb = OrderedJson::object();
  for (const auto& [id, board] : boards) {
    OrderedJson list = OrderedJson::array();
    for (const auto& e : board) {
      OrderedJson entry = {{"score", e.score}, {"time", e.time}};
      if (e.newest) entry["newest"] = true;
      list.push_back(std::move(entry));
    }
    lb[id] = std::move(list);
  }
  root["leaderboards"] = std::move(lb);
  OrderedJson ach = OrderedJson::object();
  for (const auto& [id, a] : achievements) ach[id] = {{"percent", a.percent}, {"time", a.time}};
  root["achievements"] = std::move(ach);
  // The replace handler swaps invalid UTF-8 for U+FFFD; the default one would throw and no text
  // would come out.
  return root.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

// skipped may be null and is written only on success, so it keeps its old value when nullopt is
// returned.
std::optional<LeaderboardFile> LeaderboardFile::Parse(std::string_view text, int* skipped) {
  int dropped = 0;
  Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  auto version = root.find("version");
  if (version == root.end() || !version->is_number_integer() || version->get<int64_t>() != kFormatVersion) {
    return std::nullopt;
  }
  LeaderboardFile f;
  if (auto p = root.find("player"); p != root.end()) {
    if (p->is_object() && !TextOr(*p, "id").empty()) {
      f.player = Player{TextOr(*p, "id"), TextOr(*p, "created")};
    } else {
      ++dropped;
    }
  }
  if (auto lb = root.find("leaderboards"); lb != root.end()) {
    if (!lb->is_object()) return std::nullopt;
    for (const auto& [id, list] : lb->items()) {
      if (!list.is_array()) {
        ++dropped;
        continue;
      }
      auto& board = f.boards[id];
      for (const auto& e : list) {
        // A score is found only when e is an object, so the lookups after this check can rely on
        // that.
        std::optional<int64_t> score = e.is_object() && e.contains("score") ? ScoreOf(e["score"]) : std::nullopt;
        if (!score) {
          ++dropped;
          continue;
        }
        auto newest = e.find("newest");
        board.push_back({*score, TextOr(e, "time"), newest != e.end() && newest->is_boolean() && newest->get<bool>()});
      }
      dropped += SortAndCut(board);
    }
  }
  if (auto ach = root.find("achievements"); ach != root.end()) {
    if (!ach->is_object()) return std::nullopt;
    for (const auto& [id, a] : ach->items()) {
      // The value is tested for being an object again before pct is used, since for other types
      // pct is only an end iterator.
      auto pct = a.is_object() ? a.find("percent") : a.end();
      if (!a.is_object() || pct == a.end() || !pct->is_number() || !std::isfinite(pct->get<double>())) {
        ++dropped;
        continue;
      }
      f.achievements[id] = {id, std::clamp(pct->get<double>(), 0.0, 100.0), TextOr(a, "time")};
    }
  }
  if (skipped) *skipped = dropped;
  return f;
}

}  // namespace nt::platform
