// The local games service: sign-in answers, the leaderboard file (atomic,
// damage moved aside, nothing lost to a kill), offline failures and the
// service's own view.

#include "platform/LocalGamesService.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/EngineServices.h"
#include "engine/RectTransform.h"
#include "engine/UISystem.h"
#include "platform/LocalServices.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace nt::platform {
namespace {

namespace fs = std::filesystem;
constexpr char kId[] = "board";

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Without the board the list is empty, so a caller must check that before it uses `front`.
std::vector<int64_t> ScoresIn(const LeaderboardFile& f) {
  std::vector<int64_t> out;
  if (auto it = f.boards.find(kId); it != f.boards.end()) {
    for (const auto& e : it->second) out.push_back(e.score);
  }
  return out;
}

class LocalGamesServiceTest : public test::EngineFixture {
 protected:
  // The button's listener counts into `gamePresses`, which lets the tests prove that a press did
  // not get through. Canvas and button both stretch, so the button lies under every point of the
  // screen.
  LocalGamesServiceTest() {
    LoadNew("Scene", [this](Scene& s) {
      // A game button under the view's window, to see the view keep presses off it.
      GameObject* root = s.CreateObject("HUD");
      root->AddComponent<Canvas>();
      root->AddComponent<RectTransform>()->stretch = true;
      GameObject* b = s.CreateObject("gameButton", &root->transform());
      b->AddComponent<RectTransform>()->stretch = true;
      b->AddComponent<Image>();
      b->AddComponent<Button>()->AddListener([this] { ++gamePresses; });
    });
  }

  // Installing again on the same folder acts as a new launch: the new service has only the file to
  // learn from.
  LocalGamesService& Install(bool offline = false) {
    InstallLocalServices(*engine, {dir.path().string(), offline, false});
    return games();
  }
  LocalGamesService& games() {
    return static_cast<LocalGamesService&>(*engine->services().Get<game::GamesService>());
  }
  fs::path file() const { return dir / std::string(LeaderboardFile::kFileName); }
  // Reads the disk afresh on each call, so it shows what a new launch would find and not what the
  // service holds in memory. A missing file reads as empty text, which Parse refuses, so the
  // result is empty.
  std::optional<LeaderboardFile> Stored() const { return LeaderboardFile::Parse(ReadText(file())); }
  int ErrorLines() const { return capture->Count(LogLevel::Error); }

  // Steps frames until `done` (at most `limit`); the number of frames stepped.
  template <class F>
  int StepUntil(F done, int limit = 200) {
    // The condition is tested before each step, so one that already holds costs no frame. At the
    // limit it returns with the condition still unmet, so callers check the outcome themselves.
    int n = 0;
    while (!done() && n < limit) {
      Step();
      ++n;
    }
    return n;
  }

  test::TempDir dir{"nt-games"};
  int gamePresses = 0;
};

TEST_F(LocalGamesServiceTest, SignInAnswersLaterOnTheMainThreadAndMakesTheProfileOnce) {
  LocalGamesService& g = Install();
  // Both calls have to come before Authenticate; the next test shows that sign-in fails without
  // them.
  g.Initialize(game::GamesClientConfiguration::Default());
  g.Activate();
  std::optional<bool> answer;
  std::thread::id answeredOn;
  g.Authenticate([&](bool ok) {
    answer = ok;
    answeredOn = std::this_thread::get_id();
  });
  EXPECT_FALSE(answer) << "never inside the call";
  EXPECT_FALSE(g.signedIn());
  // The answer comes in the step after the fixed number of frames, so the count is one more.
  EXPECT_EQ(StepUntil([&] { return answer.has_value(); }), LocalGamesService::kSignInFrames + 1);
  EXPECT_EQ(answer, true);
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
  EXPECT_TRUE(g.signedIn());

  auto stored = Stored();
  ASSERT_TRUE(stored && stored->player);
  const std::string id = stored->player->id;
  EXPECT_TRUE(id.starts_with("local-"));

  // A later launch signs the same player in.
  InstallLocalServices(*engine, {dir.path().string(), false, false});
  LocalGamesService& again = games();
  again.Initialize({});
  again.Activate();
  // A sign-in may go without a callback, so the wait is on the service's own state.
  again.Authenticate(nullptr);
  StepUntil([&] { return again.signedIn(); });
  EXPECT_EQ(Stored()->player->id, id);
}

TEST_F(LocalGamesServiceTest, SignInFailsOfflineOrBeforeTheServiceIsActive) {
  // One service is active but offline, the other online but never activated. Each cause alone must
  // be enough to fail the sign-in.
  struct Case {
    bool offline;
    bool activate;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offline);
    LocalGamesService& g = Install(c.offline);
    if (c.activate) {
      g.Initialize({});
      g.Activate();
    }
    std::optional<bool> answer;
    g.Authenticate([&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    StepUntil([&] { return answer.has_value(); });
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(g.signedIn());
    EXPECT_FALSE(fs::exists(file())) << "nothing to remember";
  }
  EXPECT_EQ(ErrorLines(), 0) << "a failed sign-in is silent";
}

TEST_F(LocalGamesServiceTest, ReportsAreStoredAtOnceAndAnsweredLater) {
  LocalGamesService& g = Install();
  std::vector<bool> answers;
  // The second 300 is already on the board, so it adds nothing and leaves the mark on 200. It is
  // still answered with true, as the score is stored.
  for (int64_t s : {300, 100, 200, 300}) g.ReportScore(s, kId, [&](bool ok) { answers.push_back(ok); });
  EXPECT_TRUE(answers.empty());
  // No frame has been stepped yet, so the file was written inside the calls and only the answers
  // wait.
  auto stored = Stored();
  ASSERT_TRUE(stored);
  EXPECT_EQ(ScoresIn(*stored), (std::vector<int64_t>{300, 200, 100}));
  EXPECT_TRUE(stored->boards.at(kId)[1].newest);  // 200, the last new score
  // The service's own board must match the one on disk.
  EXPECT_EQ(ScoresIn(*stored), [&] {
    std::vector<int64_t> v;
    for (const auto& e : g.Leaderboard(kId)) v.push_back(e.score);
    return v;
  }());
  StepUntil([&] { return answers.size() == 4; });
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true}));

  // Times are UTC with milliseconds.
  const std::string& t = stored->boards.at(kId)[0].time;
  ASSERT_EQ(t.size(), 24u) << t;
  EXPECT_EQ(t[10], 'T');
  EXPECT_EQ(t[19], '.');
  EXPECT_EQ(t.back(), 'Z');

  g.ReportProgress("first_gem", 40, nullptr);
  // A lower value does not take progress back, so 40 stays in the file.
  g.ReportProgress("first_gem", 20, nullptr);
  EXPECT_DOUBLE_EQ(Stored()->achievements.at("first_gem").percent, 40);
}

TEST_F(LocalGamesServiceTest, OfflineReportsFailAndStoreNothing) {
  LocalGamesService& g = Install(true);
  std::vector<bool> answers;
  g.ReportScore(500, kId, [&](bool ok) { answers.push_back(ok); });
  g.ReportProgress("first_gem", 50, [&](bool ok) { answers.push_back(ok); });
  StepUntil([&] { return answers.size() == 2; });
  // Offline, a report still gets its answer, so a game waiting for the callback does not wait for
  // ever.
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_TRUE(g.Leaderboard(kId).empty());
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(LocalGamesServiceTest, BadReportsFail) {
  LocalGamesService& g = Install();
  std::vector<bool> answers;
  // An empty identifier, for a score or for progress, and a percentage that is not a number. They
  // fail through the callback, like offline reports, and no file is made for them.
  g.ReportScore(1, "", [&](bool ok) { answers.push_back(ok); });
  g.ReportProgress("", 10, [&](bool ok) { answers.push_back(ok); });
  g.ReportProgress("a", std::nan(""), [&](bool ok) { answers.push_back(ok); });
  StepUntil([&] { return answers.size() == 3; });
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(LocalGamesServiceTest, ADamagedFileIsMovedAsideWithOneLineAndTheBoardsStartEmpty) {
  // JSON cut off in the middle, text that is no JSON, and whole JSON of another version. The last
  // is well formed, yet must be moved aside like the others instead of being overwritten by the
  // next report.
  const std::string damaged[] = {"{\"version\": 1, \"leaderboards\": {\"board\": [{\"sc", "garbage", "{\"version\": 9}"};
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    // Clears what the round before left, so that the count of files moved aside is for this round
    // alone.
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    std::ofstream(file(), std::ios::binary) << text;
    capture->Clear();

    LocalGamesService& g = Install();
    EXPECT_TRUE(g.Leaderboard(kId).empty());
    ASSERT_EQ(capture->entries().size(), 1u);
    EXPECT_EQ(capture->entries()[0].level, LogLevel::Error);
    EXPECT_TRUE(capture->Contains("moved to"));
    EXPECT_FALSE(fs::exists(file()));
    int asides = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      if (e.path().filename().string().starts_with("leaderboard.json.corrupt-")) {
        ++asides;
        EXPECT_EQ(ReadText(e.path()), text) << "the player's bytes are kept";
      }
    }
    EXPECT_EQ(asides, 1);

    // After the move the service goes on as with no file: the next report makes a new one holding
    // just that score.
    g.ReportScore(42, kId, nullptr);
    ASSERT_TRUE(Stored());
    EXPECT_EQ(ScoresIn(*Stored()), (std::vector<int64_t>{42}));
  }
}

TEST_F(LocalGamesServiceTest, AWriteCutShortLeavesTheOldBoardOrTheNewOne) {
  LocalGamesService& g = Install();
  g.ReportScore(100, kId, nullptr);
  const std::string before = ReadText(file());

  // The hook is asked at each step of a write, and returning false ends the write there. At this
  // step the new text is only in the temporary file, so the real one still has its old bytes.
  g.writeInterruptForTest = [](AtomicFile::Step s) { return s != AtomicFile::Step::TempWritten; };
  g.ReportScore(200, kId, nullptr);
  EXPECT_EQ(ReadText(file()), before);

  g.writeInterruptForTest = [](AtomicFile::Step s) { return s != AtomicFile::Step::Renamed; };
  g.ReportScore(300, kId, nullptr);
  // This write was ended only after the rename, so the new board is in place. It also has the 200
  // whose own write was cut short: the service kept it in memory, and each write stores the whole
  // board.
  EXPECT_EQ(ScoresIn(*Stored()), (std::vector<int64_t>{300, 200, 100}));
}

// A child reports rising scores as fast as it can and is killed at a random
// moment; the file must always read as a whole board, old or new.
TEST_F(LocalGamesServiceTest, AKillDuringAWriteLosesNothing) {
  int64_t last = 0;
  {
    LocalGamesService seed(*engine, dir.path(), false);
    for (last = 1; last <= 5; ++last) seed.ReportScore(last, kId, nullptr);
    // The loop ends with `last` at 6, one past the highest score reported, so this brings it back
    // to 5.
    --last;
  }
  std::mt19937 rng(11);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    // The child must never get back into the test framework, or the remaining tests would run
    // twice. Its loop has no end, so it stops only when it is killed.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      LocalGamesService writer(*engine, dir.path(), false);
      // Each score is higher than all before it, so every report changes the board, writes the
      // file and puts the newest mark on the first entry.
      for (int64_t s = last + 1;; ++s) writer.ReportScore(s, kId, nullptr);
    }
    // Let it write a few boards, then kill it somewhere inside one.
    const auto start = std::chrono::steady_clock::now();
    // The time limit keeps the test from hanging if the child never gets that far.
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
      // The parent reads while the child is writing. A read that yields no board simply leads to
      // another try.
      auto f = Stored();
      // At least four new scores must be on disk before the kill, so each round makes real
      // progress.
      if (f && !ScoresIn(*f).empty() && ScoresIn(*f).front() > last + 3) break;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // A wait of up to 3 milliseconds makes the kill land at a different point of the write in each
    // round.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child must have died from the signal and not ended by itself. It has been waited for by
    // now, so nothing writes to the file any more while it is checked.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto f = Stored();
    ASSERT_TRUE(f) << "the file must be whole";
    const auto scores = ScoresIn(*f);
    ASSERT_FALSE(scores.empty());
    const int64_t top = scores.front();
    EXPECT_GE(top, last) << "nothing written before is lost";
    // Exactly the board after the report of `top`: the best 100 of 1..top.
    std::vector<int64_t> expected;
    // Counts down from `top` until it passes 1 or the board is full. With a top of 130, for
    // example, and a limit of 100, it gives 130 down to 31.
    for (int64_t s = top; s >= 1 && expected.size() < LeaderboardFile::kMaxEntries; --s) expected.push_back(s);
    EXPECT_EQ(scores, expected);
    EXPECT_TRUE(f->boards.at(kId).front().newest);
    // The next child goes on at `top` + 1, so the scores have no gap and the expected board can be
    // worked out from `top` alone.
    last = top;
  }
  // Each of the six rounds adds at least four scores, so 5 grows to 29 or more, well past the 23
  // asked for here.
  EXPECT_GT(last, 5 + 6 * 3);
}

TEST_F(LocalGamesServiceTest, TheViewShowsTheTopTenWithTheNewestMarked) {
  LocalGamesService& g = Install();
  for (int64_t s : {5000, 12000, 700, 1234567, 90, 4000, 3000, 2000, 1000, 800, 600, 20000}) g.ReportScore(s, kId, nullptr);
  g.ReportScore(2500, kId, nullptr);  // the newest: rank 7
  g.ShowLeaderboardUI(kId);
  LeaderboardView* v = g.view();
  ASSERT_TRUE(v && v->isOpen());
  EXPECT_TRUE(g.viewOpen());
  EXPECT_EQ(v->title(), "LEADERBOARD");
  EXPECT_EQ(v->subtitle(), kId);
  ASSERT_EQ(v->shownRows(), 10);
  EXPECT_EQ(v->cell(0, 0), "1");
  EXPECT_EQ(v->cell(0, 1), "1,234,567");
  EXPECT_EQ(v->cell(1, 1), "20,000");
  EXPECT_EQ(v->cell(9, 0), "10");
  // In order the scores are 1234567, 20000, 12000, 5000, 4000, 3000, 2500, 2000, 1000, 800, 700,
  // 600 and 90. Rows count from 0, so row 8 shows 1,000, row 9 shows 800, and the last three are
  // left out.
  EXPECT_EQ(v->cell(8, 1), "1,000");
  EXPECT_EQ(v->cell(9, 1), "800");
  // The third column shows only the date, the first 10 characters of the stored time.
  EXPECT_EQ(v->cell(0, 2), Stored()->boards.at(kId)[0].time.substr(0, 10));
  for (int r = 0; r < 10; ++r) EXPECT_EQ(v->rowMarked(r), r == 6) << r;
  EXPECT_EQ(v->cell(6, 1), "2,500");
  EXPECT_TRUE(capture->Contains("Games service: LEADERBOARD board shown, 13 scores"));

  // Modal: a click in the middle of the screen does not reach the game's button.
  const Vec2 centre(static_cast<float>(engine->screen().width()) / 2, static_cast<float>(engine->screen().height()) / 2);
  engine->input().PointerDown(centre);
  Step();
  engine->input().PointerUp(centre);
  Step();
  EXPECT_EQ(gamePresses, 0);
  EXPECT_TRUE(v->isOpen());
}

TEST_F(LocalGamesServiceTest, TheNewestBelowTheTopTenIsNamedAndAnEmptyBoardSaysSo) {
  LocalGamesService& g = Install(true);
  g.ShowLeaderboardUI(kId);
  ASSERT_TRUE(g.view());
  EXPECT_EQ(g.view()->shownRows(), 0);
  EXPECT_EQ(g.view()->emptyText(), "No scores yet");
  EXPECT_EQ(g.view()->subtitle(), std::string(kId) + "   |   offline: scores on this device");

  LocalGamesService& online = Install();
  // The scores are reported from high to low, so the newest is also the lowest and falls outside
  // the ten rows shown.
  for (int64_t s = 100; s >= 20; s -= 5) online.ReportScore(s, kId, nullptr);  // 17 scores, 20 the newest
  online.ShowLeaderboardUI("");  // no identifier: the first board
  ASSERT_TRUE(online.view());
  EXPECT_EQ(online.view()->emptyText(), "");
  // With the newest score at rank 17 there is no row to mark, so the subtitle names its place
  // instead.
  EXPECT_EQ(online.view()->subtitle(), std::string(kId) + "   |   your latest: #17");
  for (int r = 0; r < 10; ++r) EXPECT_FALSE(online.view()->rowMarked(r));
}

TEST_F(LocalGamesServiceTest, TheViewClosesByItsButtonEscapeOrBackspace) {
  LocalGamesService& g = Install();
  g.ReportScore(10, kId, nullptr);
  enum class How { Button, Escape, Backspace };
  for (How how : {How::Button, How::Escape, How::Backspace}) {
    SCOPED_TRACE(static_cast<int>(how));
    g.ShowLeaderboardUI(kId);
    Step();
    ASSERT_TRUE(g.viewOpen());
    if (how == How::Button) {
      EXPECT_EQ(scene().GetSystem<UISystem>().PressByName("buttonLeaderboardClose"), UISystem::PressResult::Pressed);
    } else {
      const Key key = how == How::Escape ? Key::Escape : Key::Backspace;
      // The key is held for one step and then let go, so that the next round's press is a new one.
      engine->input().SetKey(key, true);
      Step();
      engine->input().SetKey(key, false);
    }
    EXPECT_FALSE(g.viewOpen());
    // The same view is opened again in the next round, so this also shows that closing it does not
    // use it up.
    Step();
  }
  EXPECT_TRUE(capture->Contains("Games service: LEADERBOARD closed"));
  EXPECT_EQ(gamePresses, 0);
}

TEST_F(LocalGamesServiceTest, TheViewTakesTheFocusSoEnterClosesItAndHandsTheFocusBack) {
  LocalGamesService& g = Install();
  UISystem& ui = scene().GetSystem<UISystem>();
  Button* game = scene().Find("gameButton")->GetComponent<Button>();
  for (bool focusedBefore : {true, false}) {
    SCOPED_TRACE(focusedBefore ? "a game button had the focus" : "nothing had the focus");
    Step();
    // A null button takes the focus away, which sets up the case where there is nothing to hand
    // back.
    ASSERT_TRUE(ui.SetFocus(focusedBefore ? game : nullptr));
    g.ShowLeaderboardUI(kId);
    ASSERT_NE(ui.focused(), nullptr);
    EXPECT_EQ(ui.focused()->gameObject().name(), "buttonLeaderboardClose");
    // If this second call noted the focus afresh, it would remember the close button, and the
    // game's button would not get the focus back.
    g.ShowLeaderboardUI(kId);  // shown again while open: the focus stays, the way back too
    Step();
    engine->input().SetKey(Key::Enter, true);
    Step();
    engine->input().SetKey(Key::Enter, false);
    Step();
    EXPECT_FALSE(g.viewOpen());
    // The Enter that closes the view must not also press the game's button, which has the focus
    // again once the view is gone.
    EXPECT_EQ(gamePresses, 0);
    EXPECT_EQ(ui.focused(), focusedBefore ? game : nullptr);
  }
}

TEST_F(LocalGamesServiceTest, AchievementsShowInTheSameView) {
  LocalGamesService& g = Install();
  g.ReportProgress("first_gem", 100, nullptr);
  g.ReportProgress("stage_5", 62.5, nullptr);
  g.ShowAchievementsUI();
  LeaderboardView* v = g.view();
  ASSERT_TRUE(v && v->isOpen());
  EXPECT_EQ(v->title(), "ACHIEVEMENTS");
  EXPECT_EQ(v->subtitle(), "1 of 2 complete");
  ASSERT_EQ(v->shownRows(), 2);
  EXPECT_EQ(v->cell(0, 0), "first_gem");
  EXPECT_EQ(v->cell(0, 1), "100%");
  // In this view a marked row is a completed achievement, where on a leaderboard it is the newest
  // score.
  EXPECT_TRUE(v->rowMarked(0));
  // A fraction is shown when there is one, while a whole number such as 100% has no decimals.
  EXPECT_EQ(v->cell(1, 1), "62.5%");
  EXPECT_FALSE(v->rowMarked(1));
}

TEST_F(LocalGamesServiceTest, TheViewGoesWithItsSceneAndComesBackInTheNext) {
  LocalGamesService& g = Install();
  g.ShowLeaderboardUI(kId);
  ASSERT_TRUE(g.viewOpen());
  LoadNew("Next", [](Scene&) {});
  EXPECT_FALSE(g.viewOpen());
  // The view belongs to the scene it was opened in, so the service has to forget it when that
  // scene goes; a kept pointer would lead to a destroyed object.
  EXPECT_EQ(g.view(), nullptr);
  g.ShowLeaderboardUI(kId);
  ASSERT_TRUE(g.view());
  // The new view must be built in the scene that is current now.
  EXPECT_EQ(&g.view()->scene(), &scene());
  EXPECT_TRUE(g.viewOpen());
}

}  // namespace
}  // namespace nt::platform
