// The game playing itself: from the title through runs, revives, the
// results, restarts and trips home, through nothing but the tilt and button
// presses; the same seed plays the same session; a person's input in a
// window takes the game back.

#include "app/Autoplayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RunOptions.h"
#include "app/Runner.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "platform/HeadlessPlatform.h"
#include "platform/LocalServices.h"
#include "scenes/GameSession.h"
#include "scenes/SceneBuilders.h"
#include "services/Dialog.h"
#include "support/TempDir.h"

namespace nt::app {
namespace {

constexpr float kDt = 1.0f / 60;

// A headless session of the game as the runner sets it up, played by an
// autoplayer the test can tune.
class AutoSession {
 public:
  explicit AutoSession(uint64_t seed, std::string_view first = game::kBootScene, bool offline = false)
      : prefs_(dir_.path().string()), engine_(seed), autoplayer(seed) {
    PrefsStore::SetActive(&prefs_);
    GlobalLog().ClearSinks();
    GlobalLog().ResetCounts();
    GlobalLog().AddSink(log_);
    session_.Install(engine_);
    platform::InstallHeadlessBackends(engine_);
    platform::InstallLocalServices(engine_, {dir_.path().string(), offline, false});
    session_.ApplySoundSetting(engine_);
    engine_.LoadScene(first);
  }
  ~AutoSession() {
    GlobalLog().ClearSinks();
    PrefsStore::SetActive(nullptr);
  }

  // One frame: the autoplayer's input (after `before`, a person's), then the step.
  void Frame() {
    {
      Engine::EventScope events(engine_);
      autoplayer.BeforeFrame(engine_);
    }
    engine_.Step(kDt);
  }
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
  }
  // Plays until `done` holds or `frames` have gone; whether it held.
  template <class F>
  bool PlayUntil(int frames, F done) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  Engine& engine() { return engine_; }
  const game::GameSession& session() const { return session_; }
  const CaptureLogSink& log() const { return *log_; }
  game::GameManager* run() const {
    return engine_.scene() ? engine_.scene()->FindComponent<game::GameManager>() : nullptr;
  }
  int Loads(const std::string& scene) const {
    int n = 0;
    for (const auto& s : engine_.sceneHistory()) n += s == scene;
    return n;
  }

 private:
  test::TempDir dir_{"nt-autoplay"};
  PrefsStore prefs_;
  Engine engine_;
  game::GameSession session_;
  std::shared_ptr<CaptureLogSink> log_ = std::make_shared<CaptureLogSink>();

 public:
  Autoplayer autoplayer;
};

TEST(AutoplayerTest, FromTheTitleItStartsARunAndSteersThroughIt) {
  AutoSession s(3);
  // Every laser noticed: a run it steers is not lost in three minutes.
  s.autoplayer.missChanceLow = s.autoplayer.missChanceHigh = 0;
  ASSERT_TRUE(s.PlayUntil(60 * 30, [&] { return s.run() != nullptr; })) << "no run started from the title";
  EXPECT_EQ(s.engine().sceneHistory(), (std::vector<std::string>{"Boot", "Title", "InGameTest"}));
  s.Play(60 * 180);
  game::GameManager* gm = s.run();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->gameState, 0) << "a laser ended a run it saw coming, at " << gm->addScoreTmp;
  EXPECT_TRUE(s.session().runs().empty());
  // It goes for the gems: three minutes of play pass the middle stages.
  EXPECT_GE(gm->colorState, 7);
  EXPECT_GE(gm->breakGemCnt, 300);
  EXPECT_EQ(s.autoplayer.summary().runCount, 1);
  EXPECT_EQ(s.autoplayer.summary().bestScore, gm->addScoreTmp);
  EXPECT_EQ(s.autoplayer.summary().highestStage, gm->colorState);
  EXPECT_EQ(s.log().Count(LogLevel::Warning) + s.log().Count(LogLevel::Error), 0);
}

// The choices at a run's end, each forced one way: the next run must begin
// the way the choice says.
TEST(AutoplayerTest, ReviveSkipRestartHomeAndTheLeaderboardAsChosen) {
  struct Case {
    const char* name;
    float revive, home, leaderboard;
  };
  const Case cases[] = {
      {"revive, then restart", 1, 0, 0},
      {"skip, then restart", 0, 0, 0},
      {"skip, then home and start again", 0, 1, 0},
      {"skip, a look at the board, then restart", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoSession s(5, game::kInGameScene);
    // Blind to lasers: runs end soon.
    s.autoplayer.missChanceLow = s.autoplayer.missChanceHigh = 1;
    s.autoplayer.reviveChance = c.revive;
    s.autoplayer.homeChance = c.home;
    s.autoplayer.leaderboardChance = c.leaderboard;
    const size_t finals = c.revive > 0 ? 2 : 1;
    ASSERT_TRUE(s.PlayUntil(60 * 600, [&] {
      const auto& runs = s.session().runs();
      return runs.size() >= finals && s.run() && s.run()->gameState == 0 && !s.run()->reviveFlag &&
             s.engine().sceneHistory().size() > (c.home > 0 ? 3u : 1u);
    })) << "no second run began";
    s.Frame();  // the autoplayer's first look at the new run
    const auto& runs = s.session().runs();
    const Autoplayer::Summary& a = s.autoplayer.summary();
    EXPECT_EQ(a.runCount, 2);
    if (c.revive > 0) {
      ASSERT_GE(runs.size(), 2u);
      EXPECT_FALSE(runs[0].revived);
      EXPECT_TRUE(runs[1].revived);
      EXPECT_EQ(a.revives, 1);
    } else {
      EXPECT_EQ(a.revives, 0);
      EXPECT_FALSE(runs[0].revived);
    }
    EXPECT_EQ(s.Loads("Title"), c.home > 0 ? 1 : 0);
    EXPECT_EQ(s.Loads("InitSecond"), c.home > 0 ? 1 : 0);
    EXPECT_EQ(s.Loads("InGameTest"), 2);
    EXPECT_EQ(s.log().Contains("Games service: LEADERBOARD closed"), c.leaderboard > 0);
    EXPECT_EQ(a.bestScore, std::max(runs[0].score, runs.back().score));
    EXPECT_EQ(s.log().Count(LogLevel::Warning) + s.log().Count(LogLevel::Error), 0);
  }
}

// Offline, a run's end and a revive each show a dialog: it reads and
// answers them (the box's OK) and plays on.
TEST(AutoplayerTest, OfflineItAnswersTheDialogsAndPlaysOn) {
  AutoSession s(4, game::kInGameScene, /*offline=*/true);
  s.autoplayer.missChanceLow = s.autoplayer.missChanceHigh = 1;
  s.autoplayer.reviveChance = 1;
  s.autoplayer.homeChance = 0;
  ASSERT_TRUE(s.PlayUntil(60 * 600, [&] { return s.engine().sceneHistory().size() >= 3; }))
      << "the runs stopped at a dialog";
  const auto& shown = game::Dialog::shownTitles();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Internet Connection Lost");
  // Each dialog shown before the second restart was answered.
  int answered = 0;
  for (const auto& e : s.log().entries()) answered += e.text == "OK";
  EXPECT_GE(answered, 2);
  EXPECT_EQ(s.autoplayer.summary().revives, 0);  // offline, a revive cannot be had
  EXPECT_EQ(s.log().Count(LogLevel::Error), 0);
}

TEST(AutoplayerTest, APersonsKeyOrClickInAWindowTakesTheGameBack) {
  struct Case {
    const char* name;
    bool watch;
    void (*act)(Input&);
    bool takesOver;
  };
  const Case cases[] = {
      {"a key", true, [](Input& in) { in.SetKey(Key::Left, true); }, true},
      {"a click", true, [](Input& in) { in.PointerDown({100, 100}); }, true},
      {"a stick", true, [](Input& in) { in.SetStickTilt(0.4f); }, true},
      {"full screen only changes the view", true, [](Input& in) { in.SetKey(Key::F11, true); }, false},
      {"headless, nobody is watched for", false, [](Input& in) { in.SetKey(Key::Left, true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoSession s(2, game::kInGameScene);
    s.autoplayer.SetWatchForPerson(c.watch);
    s.Play(200);
    ASSERT_TRUE(s.autoplayer.playing());
    // The person's input arrives with the frame's events, before the autoplayer looks.
    c.act(s.engine().input());
    s.Frame();
    EXPECT_EQ(s.autoplayer.playing(), !c.takesOver);
    EXPECT_EQ(s.log().Contains("Autoplay: the player took over"), c.takesOver);
    // Once the person lets go, nothing tilts but them.
    Input& in = s.engine().input();
    in.SetKey(Key::Left, false);
    in.SetKey(Key::F11, false);
    in.SetStickTilt(0);
    in.PointerUp({100, 100});
    s.Play(60);
    if (c.takesOver) {
      EXPECT_EQ(in.acceleration().x, 0.0f);
    }
  }
}

TEST(AutoplayerTest, TheSameSeedPlaysTheSameSession) {
  auto session = [](uint64_t seed) {
    test::TempDir dir("nt-autoplay-seed");
    RunOptions o;
    o.headless = true;
    o.autoplay = true;
    o.frames = 60 * 60 * 4;
    o.seed = seed;
    o.reportJson = true;
    o.dataDir = (dir.path() / "data").string();
    std::ostringstream out;
    EXPECT_EQ(RunGame(o, out), 0);
    return nlohmann::json::parse(out.str());
  };
  const nlohmann::json a = session(11), b = session(11), c = session(12);
  EXPECT_EQ(a, b);
  EXPECT_NE(a.at("runs"), c.at("runs"));
  const nlohmann::json& summary = a.at("autoplay");
  EXPECT_EQ(summary.size(), 4u);
  EXPECT_GE(summary.at("runCount"), 2);
  // The summary agrees with the session's own list of run ends.
  int best = 0, stage = 0, revived = 0;
  for (const auto& r : a.at("runs")) {
    best = std::max(best, r.at("score").get<int>());
    stage = std::max(stage, r.at("colorState").get<int>());
    revived += r.at("revived").get<bool>();
  }
  EXPECT_GE(summary.at("bestScore"), best);
  EXPECT_GE(summary.at("highestStage"), stage);
  EXPECT_GE(summary.at("revives"), revived);
  EXPECT_LE(summary.at("revives"), revived + 1);
  EXPECT_EQ(a.at("log").at("warning"), 0);
  EXPECT_EQ(a.at("log").at("error"), 0);
}

}  // namespace
}  // namespace nt::app
