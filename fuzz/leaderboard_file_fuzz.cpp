// Feeds arbitrary bytes to the leaderboard file reader and compares what it
// reads with what the format allows, read independently with nlohmann::json:
// the file reads when it is an object with "version": 1 whose "leaderboards"
// and "achievements", if there, are objects. Each board then holds the
// entries whose score is a whole number of 64 bits, highest first, each
// score once, the best 100, at most one of them newest; each achievement
// holds a finite percentage clamped to 0..100; the player is kept when its
// id is a non-empty text; everything else is dropped and counted. What reads
// must write back to a text that reads to the same file, with nothing dropped.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/LeaderboardFile.h"

namespace {

using Json = nlohmann::json;
using nt::platform::LeaderboardFile;

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "leaderboard_file_fuzz: %s\n", what.c_str());
  std::abort();
}

// A score is an integer whose decimal form reads as an int64_t.
bool ScoreOf(const Json& v, int64_t* out) {
  if (!v.is_number_integer()) return false;
  const std::string text = v.dump();
  auto res = std::from_chars(text.data(), text.data() + text.size(), *out);
  return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

std::string TextOr(const Json& obj, const char* key) {
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

struct Entry {
  int64_t score;
  std::string time;
  bool newest;
};

// What the format allows of one board's list, and how many entries go.
std::vector<Entry> ExpectedBoard(const Json& list, int* dropped) {
  std::vector<Entry> all;
  for (const Json& e : list) {
    int64_t score = 0;
    if (!e.is_object() || !e.contains("score") || !ScoreOf(e["score"], &score)) {
      ++*dropped;
      continue;
    }
    auto n = e.find("newest");
    all.push_back({score, TextOr(e, "time"), n != e.end() && n->is_boolean() && n->get<bool>()});
  }
  // Highest first; of equal scores the first in the file stays, newest if
  // any of them was.
  std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.score > b.score; });
  std::vector<Entry> board;
  for (const Entry& e : all) {
    if (!board.empty() && board.back().score == e.score) {
      board.back().newest = board.back().newest || e.newest;
      ++*dropped;
      continue;
    }
    board.push_back(e);
  }
  if (board.size() > LeaderboardFile::kMaxEntries) board.resize(LeaderboardFile::kMaxEntries);
  bool seen = false;
  for (Entry& e : board) {
    if (e.newest && seen) e.newest = false;
    seen = seen || e.newest;
  }
  return board;
}

void SameFile(const LeaderboardFile& a, const LeaderboardFile& b, const char* what) {
  if (a.player.has_value() != b.player.has_value() ||
      (a.player && (a.player->id != b.player->id || a.player->created != b.player->created))) {
    Finding(std::string(what) + ": another player");
  }
  if (a.boards.size() != b.boards.size()) Finding(std::string(what) + ": another number of boards");
  for (const auto& [id, board] : a.boards) {
    auto it = b.boards.find(id);
    if (it == b.boards.end() || it->second.size() != board.size()) Finding(std::string(what) + ": board " + id);
    for (size_t i = 0; i < board.size(); ++i) {
      const auto& x = board[i];
      const auto& y = it->second[i];
      if (x.score != y.score || x.time != y.time || x.newest != y.newest) {
        Finding(std::string(what) + ": entry " + std::to_string(i) + " of board " + id);
      }
    }
  }
  if (a.achievements.size() != b.achievements.size()) Finding(std::string(what) + ": achievements");
  for (const auto& [id, x] : a.achievements) {
    auto it = b.achievements.find(id);
    if (it == b.achievements.end() || it->second.id != x.id || it->second.percent != x.percent ||
        it->second.time != x.time) {
      Finding(std::string(what) + ": achievement " + id);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int skipped = -1;
  const auto file = LeaderboardFile::Parse(text, &skipped);

  const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  int64_t version = 0;
  bool readable = !root.is_discarded() && root.is_object() && root.contains("version") &&
                  ScoreOf(root["version"], &version) && version == LeaderboardFile::kFormatVersion;
  if (readable && root.contains("leaderboards") && !root["leaderboards"].is_object()) readable = false;
  if (readable && root.contains("achievements") && !root["achievements"].is_object()) readable = false;
  if (file.has_value() != readable) Finding(readable ? "a leaderboard file was refused" : "a non-file was read");
  if (!file) return 0;

  int dropped = 0;
  if (root.contains("player")) {
    const Json& p = root["player"];
    const std::string id = p.is_object() ? TextOr(p, "id") : std::string();
    if (id.empty()) {
      ++dropped;
      if (file->player) Finding("a player without an id was kept");
    } else if (!file->player || file->player->id != id || file->player->created != TextOr(p, "created")) {
      Finding("the player is not the file's");
    }
  } else if (file->player) {
    Finding("a player came from nowhere");
  }

  size_t boards = 0;
  if (root.contains("leaderboards")) {
    for (const auto& [id, list] : root["leaderboards"].items()) {
      if (!list.is_array()) {
        ++dropped;
        if (file->boards.count(id)) Finding("a board that is not a list was read: " + id);
        continue;
      }
      ++boards;
      const std::vector<Entry> want = ExpectedBoard(list, &dropped);
      auto it = file->boards.find(id);
      if (it == file->boards.end()) Finding("a board went missing: " + id);
      const auto& got = it->second;
      if (got.size() != want.size()) {
        Finding("board " + id + " holds " + std::to_string(got.size()) + " entries, not " + std::to_string(want.size()));
      }
      for (size_t i = 0; i < got.size(); ++i) {
        if (got[i].score != want[i].score || got[i].time != want[i].time || got[i].newest != want[i].newest) {
          Finding("entry " + std::to_string(i) + " of board " + id + " is not what the file allows");
        }
      }
    }
  }
  if (file->boards.size() != boards) Finding("another number of boards than the file's lists");

  size_t achievements = 0;
  if (root.contains("achievements")) {
    for (const auto& [id, a] : root["achievements"].items()) {
      const bool ok = a.is_object() && a.contains("percent") && a["percent"].is_number() &&
                      std::isfinite(a["percent"].get<double>());
      auto it = file->achievements.find(id);
      if (!ok) {
        ++dropped;
        if (it != file->achievements.end()) Finding("an achievement without a finite percentage was read: " + id);
        continue;
      }
      ++achievements;
      const double want = std::clamp(a["percent"].get<double>(), 0.0, 100.0);
      if (it == file->achievements.end() || it->second.id != id || it->second.percent != want ||
          it->second.time != TextOr(a, "time")) {
        Finding("achievement " + id + " is not what the file allows");
      }
    }
  }
  if (file->achievements.size() != achievements) Finding("another number of achievements than the file's");
  if (skipped != dropped) {
    Finding("counted " + std::to_string(skipped) + " dropped entries, not " + std::to_string(dropped));
  }

  // Written back, it reads the same, with nothing dropped, and writes the same.
  const std::string again = file->ToText();
  int skippedAgain = -1;
  const auto reread = LeaderboardFile::Parse(again, &skippedAgain);
  if (!reread) Finding("what was read does not read back");
  if (skippedAgain != 0) Finding("what was read drops entries when read back");
  SameFile(*file, *reread, "read back");
  if (reread->ToText() != again) Finding("writing what was read back is not stable");
  return 0;
}
