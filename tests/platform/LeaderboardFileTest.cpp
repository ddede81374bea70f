// The leaderboard file's model: order, cut-off, one entry per score, the
// newest mark, and reading damaged or hand-edited text.

#include "platform/LeaderboardFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace nt::platform {
namespace {

constexpr char kId[] = "board";

// Gives the scores in the order the file model keeps them. An identifier with no board gives an
// empty list, where `at` would throw.
std::vector<int64_t> Scores(const LeaderboardFile& f, const std::string& id = kId) {
  std::vector<int64_t> out;
  auto it = f.boards.find(id);
  if (it == f.boards.end()) return out;
  for (const auto& e : it->second) out.push_back(e.score);
  return out;
}

// Gives the index of the marked entry, -1 when none is marked and -2 when more than one is. A
// comparison with a real index therefore also fails on a doubled mark. The board must exist, as
// `at` throws otherwise.
int NewestIndex(const LeaderboardFile& f) {
  const auto& b = f.boards.at(kId);
  int found = -1, count = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    if (b[i].newest) {
      found = static_cast<int>(i);
      ++count;
    }
  }
  return count > 1 ? -2 : found;
}

TEST(LeaderboardFileTest, ReportsKeepTheBestHundredHighestFirst) {
  std::vector<int64_t> reports(250);
  // 250 different scores, -20 to 229. With no score twice, no report is turned away as a repeat,
  // and only the cut at a hundred decides what stays.
  std::iota(reports.begin(), reports.end(), -20);  // negative scores count like any other
  std::shuffle(reports.begin(), reports.end(), std::mt19937(7));
  LeaderboardFile f;
  for (int64_t s : reports) f.AddScore(kId, s, fmt::format("t{}", s));

  std::vector<int64_t> expected(100);
  // Filling through the reverse iterators puts 130 (229 - 99) last and 229 first, the best hundred
  // in falling order.
  std::iota(expected.rbegin(), expected.rend(), 229 - 99);
  EXPECT_EQ(Scores(f), expected);
  EXPECT_EQ(f.boards.at(kId).front().time, "t229");  // each entry keeps its own time
}

TEST(LeaderboardFileTest, EachReportsOutcomeAndTheNewestMark) {
  LeaderboardFile f;
  for (int64_t s = 1; s <= 100; ++s) f.AddScore(kId, s * 10, "t");  // full: 10..1000
  struct Case {
    int64_t score;
    LeaderboardFile::AddResult result;
    int newestIndex;  // -1: no entry marked
    size_t size;
  };
  // The cases share one board and run in order, so each starts from what the one before left. For
  // 555, the 45 scores from 1000 down to 560 stay ahead, which gives index 45. Pushing off 10
  // makes 20 the lowest score, so the later report of 20 is still found on the board, but it does
  // not bring back the mark that the 5 cleared.
  const Case cases[] = {
      {555, LeaderboardFile::AddResult::Added, 45, 100},           // between 560 and 550; 10 falls off
      {500, LeaderboardFile::AddResult::AlreadyOnBoard, 45, 100},  // a re-report keeps the mark where it was
      {5, LeaderboardFile::AddResult::BelowCutOff, -1, 100},       // the latest report did not make it
      {20, LeaderboardFile::AddResult::AlreadyOnBoard, -1, 100},
      {2000, LeaderboardFile::AddResult::Added, 0, 100},
      {int64_t{1} << 40, LeaderboardFile::AddResult::Added, 0, 100},  // 64-bit scores
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    EXPECT_EQ(f.AddScore(kId, c.score, "t"), c.result);
    EXPECT_EQ(NewestIndex(f), c.newestIndex);
    EXPECT_EQ(f.boards.at(kId).size(), c.size);
    const auto scores = Scores(f);
    // Rising order read from the back is falling order from the front.
    EXPECT_TRUE(std::is_sorted(scores.rbegin(), scores.rend()));
  }
  // Three reports were added to a full board, and each pushed off the lowest score: 10, then 20,
  // then 30.
  EXPECT_EQ(Scores(f).back(), 40);
}

TEST(LeaderboardFileTest, BoardsAreKeptPerIdentifier) {
  LeaderboardFile f;
  f.AddScore("a", 5, "t");
  f.AddScore("b", 7, "t");
  f.AddScore("a", 9, "t");
  EXPECT_EQ(Scores(f, "a"), (std::vector<int64_t>{9, 5}));
  EXPECT_EQ(Scores(f, "b"), (std::vector<int64_t>{7}));
}

TEST(LeaderboardFileTest, ProgressOnlyRisesAndStaysWithinAHundred) {
  LeaderboardFile f;
  EXPECT_TRUE(f.RaiseProgress("first_gem", 25, "t1"));
  EXPECT_FALSE(f.RaiseProgress("first_gem", 10, "t2"));
  // An equal value is no rise either, so the caller is told that nothing changed.
  EXPECT_FALSE(f.RaiseProgress("first_gem", 25, "t3"));
  // 250 is cut to 100, which is still above 25, so it counts as a rise and brings its own time.
  EXPECT_TRUE(f.RaiseProgress("first_gem", 250, "t4"));
  EXPECT_DOUBLE_EQ(f.achievements.at("first_gem").percent, 100);
  EXPECT_EQ(f.achievements.at("first_gem").time, "t4");
  // The first report of an achievement makes its entry and returns true, even though -5 is raised
  // to 0 and no progress shows.
  EXPECT_TRUE(f.RaiseProgress("other", -5, "t5"));
  EXPECT_DOUBLE_EQ(f.achievements.at("other").percent, 0);
}

TEST(LeaderboardFileTest, TextRoundTripsWithTheDocumentedShape) {
  LeaderboardFile f;
  f.player = LeaderboardFile::Player{"local-1", "2024-01-01T00:00:00.000Z"};
  f.AddScore(kId, 300, "2024-01-02T00:00:00.000Z");
  f.AddScore(kId, 100, "2024-01-03T00:00:00.000Z");
  f.RaiseProgress("a", 50, "2024-01-04T00:00:00.000Z");
  const std::string text = f.ToText();

  auto j = nlohmann::json::parse(text);
  EXPECT_EQ(j.at("version"), 1);
  EXPECT_EQ(j.at("player").at("id"), "local-1");
  ASSERT_EQ(j.at("leaderboards").at(kId).size(), 2u);
  // The whole object is compared, so this also shows that an entry without the mark has no
  // `newest` key at all. The 100 was reported last and carries it.
  EXPECT_EQ(j["leaderboards"][kId][0], (nlohmann::json{{"score", 300}, {"time", "2024-01-02T00:00:00.000Z"}}));
  EXPECT_EQ(j["leaderboards"][kId][1].at("newest"), true);
  EXPECT_EQ(j.at("achievements").at("a").at("percent"), 50.0);

  auto back = LeaderboardFile::Parse(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToText(), text);
}

TEST(LeaderboardFileTest, TextThatIsNoLeaderboardFileIsRefused) {
  // Text that is not JSON, a root that is no object, a version missing or other than 1, a section
  // of the wrong type, and bytes that are not UTF-8. Each refuses the whole file, while a bad
  // entry inside a good section is only dropped, as the next test shows.
  const char* texts[] = {
      "",
      "{",
      "[]",
      "42",
      "{\"version\": 2, \"leaderboards\": {}}",
      "{\"leaderboards\": {}}",
      "{\"version\": 1, \"leaderboards\": []}",
      "{\"version\": 1, \"achievements\": 3}",
      "\xff\xfe{\"version\": 1}",
  };
  for (const char* t : texts) EXPECT_FALSE(LeaderboardFile::Parse(t)) << t;
}

TEST(LeaderboardFileTest, DamagedEntriesAreDroppedAndTheRestSortedAndCut) {
  nlohmann::json board = nlohmann::json::array();
  for (int i = 0; i < 120; ++i) board.push_back({{"score", i}, {"time", "t"}});
  board.push_back("not an entry");
  board.push_back({{"score", 1.5}});
  board.push_back({{"score", "7"}});
  board.push_back({{"score", 18446744073709551615ULL}});  // past int64
  board.push_back({{"time", "no score"}});
  board.push_back({{"score", 500}, {"newest", true}});
  board.push_back({{"score", 400}, {"newest", true}});
  nlohmann::json root = {{"version", 1},
                         {"player", "nobody"},
                         {"leaderboards", {{kId, board}, {"other", "nope"}}},
                         {"achievements", {{"good", {{"percent", 30}}}, {"bad", {{"percent", "x"}}}, {"worse", 1}}}};
  int skipped = 0;
  auto f = LeaderboardFile::Parse(root.dump(), &skipped);
  ASSERT_TRUE(f);
  // Five bad entries in the board, the board `other`, the player that is no object, and two bad
  // achievements. Entries lost to the cut at a hundred are not counted as skipped.
  EXPECT_EQ(skipped, 5 + 1 + 1 + 2);
  EXPECT_FALSE(f->player);
  const auto scores = Scores(*f);
  ASSERT_EQ(scores.size(), 100u);
  EXPECT_EQ(scores.front(), 500);
  EXPECT_EQ(scores[1], 400);
  // 120 good scores and the two marked ones make 122, so the cut takes the lowest 22, which are 0
  // to 21.
  EXPECT_EQ(scores.back(), 22);
  // Both 500 and 400 came in marked; the higher one keeps the mark.
  EXPECT_EQ(NewestIndex(*f), 0);  // one mark at most
  EXPECT_EQ(f->achievements.size(), 1u);
}

// A hand-edited board with a score twice reads as the game keeps boards:
// each score once (the repeat dropped and counted), the newest mark kept.
TEST(LeaderboardFileTest, ARepeatedScoreIsReadOnce) {
  const nlohmann::json root = {{"version", 1},
                               {"leaderboards",
                                {{kId,
                                  {{{"score", 5}, {"time", "first"}},
                                   {{"score", 9}, {"time", "nine"}},
                                   {{"score", 5}, {"time", "again"}, {"newest", true}},
                                   {{"score", 5}, {"time", "third"}}}}}}};
  int skipped = 0;
  auto f = LeaderboardFile::Parse(root.dump(), &skipped);
  ASSERT_TRUE(f);
  EXPECT_EQ(skipped, 2);
  EXPECT_EQ(Scores(*f), (std::vector<int64_t>{9, 5}));
  // The first of the three entries stays with its own time, but takes over the mark that only the
  // second one had. Dropping a repeat together with its mark would leave the board with no newest
  // score.
  EXPECT_EQ(f->boards.at(kId)[1].time, "first");
  EXPECT_EQ(NewestIndex(*f), 1);
  // A report of that score finds it on the board, as for any board the game wrote.
  EXPECT_EQ(f->AddScore(kId, 5, "later"), LeaderboardFile::AddResult::AlreadyOnBoard);
}

}  // namespace
}  // namespace nt::platform
