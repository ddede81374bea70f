// The headless runner and its report: the end-to-end harness of the game.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RunOptions.h"
#include "app/Runner.h"
#include "engine/PrefsStore.h"
#include "platform/AnalyticsLog.h"
#include "support/TempDir.h"

namespace nt::app {
namespace {

// Runs the game in-process through RunGame and judges each run by its return code, the JSON report
// on the output stream and the files it leaves behind. A typical test takes its options from
// Headless, changes a few fields, writes an input script with File, then parses the report.
// GoogleTest builds the fixture anew for each test, while RunGame calls within one test share a
// data directory, so saves made by one run are there for the next.
class RunnerTest : public ::testing::Test {
 protected:
  // The data directory is a subdirectory, so scripts and logs placed in dir_ stay apart from the
  // game's own saves.
  RunOptions Headless(int64_t frames) const {
    RunOptions o;
    o.headless = true;
    o.frames = frames;
    o.reportJson = true;
    o.dataDir = (dir_ / "data").string();
    return o;
  }
  std::string File(const std::string& name, const std::string& text) const {
    std::string path = (dir_ / name).string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before RunGame opens it. Reusing a name replaces the earlier text.
    std::ofstream(path) << text;
    return path;
  }

  // dir_ is bound from tmp_, and members are initialised in declaration order, so tmp_ has to stay
  // first.
  test::TempDir tmp_{"nt-runner"};
  const std::filesystem::path& dir_ = tmp_.path();
};

// A file that cannot be opened gives an empty string rather than an error; a JSON parse of that
// result then throws.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Whether an outside JSON tool reads the file (true when there is no python3
// to ask: the parse in the test itself still runs).
bool JsonToolReads(const std::filesystem::path& p, bool linePerObject) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) return true;
  // json.tool takes the whole file as one document, so a file with one object per line needs the
  // loop that parses each line by itself. The path goes in as an argument, which keeps it out of
  // the Python source.
  const std::string cmd = linePerObject
                              ? "python3 -c 'import json,sys; [json.loads(l) for l in open(sys.argv[1])]' '" +
                                    p.string() + "' >/dev/null 2>&1"
                              : "python3 -m json.tool '" + p.string() + "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

TEST_F(RunnerTest, HeadlessRunReportsFramesScenesAndLogCounts) {
  std::ostringstream out;
  // A fatal assertion, because parsing the empty output of a failed run would throw and hide the
  // real cause.
  ASSERT_EQ(RunGame(Headless(120), out), 0);
  auto report = nlohmann::json::parse(out.str());
  EXPECT_EQ(report.at("frames"), 120);
  ASSERT_TRUE(report.at("scene").is_string());
  ASSERT_TRUE(report.at("scenes").is_array());
  // front() and back() on an empty array are undefined, so the test has to stop here if no scene
  // was listed.
  ASSERT_FALSE(report.at("scenes").empty());
  // The boot scene comes first; the current scene is the last loaded.
  EXPECT_EQ(report["scenes"].front(), "Boot");
  EXPECT_EQ(report["scenes"].back(), report["scene"]);
  for (const char* level : {"info", "warning", "error"}) {
    // at() throws on a missing key, whereas [] on a non-const json inserts a null. Checking
    // through at() first makes the later [] reads meaningful.
    ASSERT_TRUE(report.at("log").at(level).is_number_integer()) << level;
    EXPECT_GE(report["log"][level].get<int>(), 0);
  }
  EXPECT_EQ(report["log"]["error"], 0);
  // 120 frames at 60 a second make 2.0 seconds; the tolerance leaves room for rounding.
  EXPECT_NEAR(report.at("seconds").get<double>(), 2.0, 1e-3);
}

TEST_F(RunnerTest, ZeroFramesStillReports) {
  std::ostringstream out;
  ASSERT_EQ(RunGame(Headless(0), out), 0);
  auto report = nlohmann::json::parse(out.str());
  EXPECT_EQ(report.at("frames"), 0);
  // One scene is listed even though no frame ran, so the first scene is loaded before the frame
  // loop.
  EXPECT_EQ(report.at("scenes").size(), 1u);
}

TEST_F(RunnerTest, SameSeedAndInputGiveTheSameReport) {
  RunOptions o = Headless(90);
  o.seed = 7;
  // The last event is at frame 60 of 90, so the whole script plays out within the run.
  o.inputFile = File("in.txt", "0 tilt 0.2 0 -1\n30 tap 10 10\n45 keydown left\n60 keyup left\n");
  std::ostringstream a, b;
  ASSERT_EQ(RunGame(o, a), 0);
  ASSERT_EQ(RunGame(o, b), 0);
  // Compares the raw text, so key order and number formatting must match too. The second run also
  // starts on the data directory the first one left.
  EXPECT_EQ(a.str(), b.str());
}

TEST_F(RunnerTest, NoReportUnlessAsked) {
  RunOptions o = Headless(5);
  o.reportJson = false;
  std::ostringstream out;
  EXPECT_EQ(RunGame(o, out), 0);
  EXPECT_TRUE(out.str().empty());
}

TEST_F(RunnerTest, UnknownSceneIsAnErrorExit) {
  RunOptions o = Headless(10);
  o.scene = "NoSuchScene";
  std::ostringstream out;
  EXPECT_NE(RunGame(o, out), 0);
  EXPECT_TRUE(out.str().empty());
}

// Unsets a variable of the environment for the life of the guard.
class UnsetEnv {
 public:
  explicit UnsetEnv(const char* name) : name_(name) {
    // The value is copied before unsetenv, which may invalidate the pointer from getenv. saved_
    // stays empty for a variable that was not set, which differs from one set to an empty string.
    if (const char* v = std::getenv(name)) saved_ = v;
    unsetenv(name);
  }
  ~UnsetEnv() {
    // Restores only what existed before; a variable that was absent is left absent.
    if (saved_) setenv(name_, saved_->c_str(), 1);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
  const char* name_;
  std::optional<std::string> saved_;
};

TEST_F(RunnerTest, AWindowWithoutADisplayIsRefusedRatherThanPlayedUnseen) {
  // Clears the X11 and Wayland displays as well as a forced SDL driver. The guards put them back
  // when the test ends, also after a failed assertion.
  UnsetEnv display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
  RunOptions o = Headless(5);
  o.headless = false;
  std::ostringstream out, err;
  EXPECT_EQ(RunGame(o, out, err), kExitFailure);
  EXPECT_NE(err.str().find("no display"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("--headless"), std::string::npos) << err.str();
  EXPECT_TRUE(out.str().empty());
}

TEST_F(RunnerTest, BadInputScriptIsAnErrorExit) {
  RunOptions o = Headless(10);
  // The first line is valid and the second has an unknown verb, so a script that starts well must
  // still be refused without a report.
  o.inputFile = File("bad.txt", "0 tilt 0 0 -1\n4 wobble\n");
  std::ostringstream out;
  EXPECT_NE(RunGame(o, out), 0);
  EXPECT_TRUE(out.str().empty());

  o.inputFile = (dir_ / "absent.txt").string();
  EXPECT_NE(RunGame(o, out), 0);
}

TEST_F(RunnerTest, LogFileReceivesTheDebugLog) {
  RunOptions o = Headless(3);
  // A press on a button that does not exist logs a warning, which guarantees at least one line to
  // look for.
  o.inputFile = File("press.txt", "1 press NoSuchButton\n");
  o.logFile = (dir_ / "run.log").string();
  std::ostringstream out;
  ASSERT_EQ(RunGame(o, out), 0);
  auto report = nlohmann::json::parse(out.str());
  std::ifstream log(o.logFile);
  std::stringstream text;
  text << log.rdbuf();
  // Every counted line reached the file.
  int lines = 0;
  // The equality below needs one line per log entry, and the file has to be complete by the time
  // RunGame returns.
  for (std::string line; std::getline(text, line);) ++lines;
  EXPECT_EQ(lines, report["log"]["info"].get<int>() + report["log"]["warning"].get<int>() +
                       report["log"]["error"].get<int>());
  EXPECT_GE(report["log"]["warning"].get<int>(), 1);
}

// A whole scripted session: boot, title, a run that ends on a laser with no
// steering, then home through the second boot scene, with the saves kept.
TEST_F(RunnerTest, ScriptedSessionFromBootThroughARunBackToTheTitle) {
  // 3600 frames are 60 seconds. START at frame 400 plus 4 seconds (240 frames) begins the run near
  // frame 640, which leaves it about 2660 frames, or 44 seconds, to end before the press at 3300.
  RunOptions o = Headless(3600);
  o.inputFile = File("session.txt",
                     "400 press buttonStart     # the title after five seconds of boot\n"
                     "3300 press buttonInGameTitle   # the run starts 4 s after START and ends on a laser\n");
  std::ostringstream out;
  ASSERT_EQ(RunGame(o, out), 0);
  auto report = nlohmann::json::parse(out.str());
  EXPECT_EQ(report["scenes"], nlohmann::json({"Boot", "Title", "InGameTest", "InitSecond", "Title"}));
  ASSERT_EQ(report["runs"].size(), 1u);
  EXPECT_GE(report["runs"][0]["score"].get<int>(), 500);
  EXPECT_FALSE(report["runs"][0]["revived"].get<bool>());
  EXPECT_EQ(report["log"]["error"], 0);
  EXPECT_EQ(report["log"]["warning"], 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "prefs.json"));
}

// The keys alone: Enter starts a run from the title, P pauses it, and a
// window that loses the focus pauses a run unless told not to.
TEST_F(RunnerTest, KeysStartAndPauseARunAndALostFocusPausesIt) {
  RunOptions o = Headless(1000);
  o.inputFile = File("keys.txt",
                     "400 keydown enter   # START has the focus first; the run loads 4 s later\n"
                     "401 keyup enter\n"
                     "900 keydown p\n"
                     "901 keyup p\n");
  std::ostringstream out;
  ASSERT_EQ(RunGame(o, out), 0);
  auto report = nlohmann::json::parse(out.str());
  EXPECT_EQ(report["scenes"].back(), "InGameTest");
  // 1000 is the state reported for a paused run; the blur cases below show 0 for one that plays
  // on. P goes down at frame 900, about 260 frames after the run loads.
  EXPECT_EQ(report["run"]["gameState"], 1000);

  o = Headless(200);
  // Starting in the run scene skips boot and title, so the blur at frame 120 falls within the run.
  o.scene = "InGameTest";
  o.inputFile = File("blur.txt", "120 blur\n");
  for (bool focusPause : {true, false}) {
    SCOPED_TRACE(focusPause);
    o.focusPause = focusPause;
    // A new stream for each pass, since two reports in one stream would not parse as a single
    // document.
    std::ostringstream blurred;
    ASSERT_EQ(RunGame(o, blurred), 0);
    auto r = nlohmann::json::parse(blurred.str());
    EXPECT_EQ(r["run"]["gameState"], focusPause ? 1000 : 0);
  }
}

TEST_F(RunnerTest, TheReportListsEveryStageEntryOfAHighScoringRun) {
  {
    // Seeds the data directory the run will use. The block ends the store's life before RunGame
    // works on the same files.
    PrefsStore store(dir_ / "data");
    store.SetInt("playerAddScore", 10000);
    ASSERT_TRUE(store.Save());
  }
  RunOptions o = Headless(4000);
  o.scene = "InGameTest";
  std::ostringstream out;
  ASSERT_EQ(RunGame(o, out), 0);
  auto report = nlohmann::json::parse(out.str());
  const auto& stages = report.at("stages");
  ASSERT_GE(stages.size(), 5u);
  // Starts below zero so that an entry at frame 0 passes. The strict comparison rules out two
  // entries in one frame.
  int64_t lastFrame = -1;
  for (size_t i = 0; i < stages.size(); ++i) {
    // Stages count from 1 without gaps or repeats: index 0 holds stage 1, index 4 holds stage 5.
    EXPECT_EQ(stages[i].at("stage"), static_cast<int>(i) + 1);
    EXPECT_GT(stages[i].at("frame").get<int64_t>(), lastFrame);
    lastFrame = stages[i]["frame"].get<int64_t>();
    ASSERT_TRUE(stages[i].at("pattern").is_number_integer());
  }
  EXPECT_EQ(report["run"]["colorState"], stages.back()["stage"]);
  EXPECT_TRUE(report["run"]["maxPlayerSpeed"].is_number());
}

// Boot to title: the boot scene signs in, the title checks and initialises
// analytics, and both leave files any JSON tool reads.
TEST_F(RunnerTest, BootToTitleSignsInAndInitialisesAnalytics) {
  std::ostringstream out;
  // The title loads after about 300 frames, which leaves some 60 for its analytics start.
  ASSERT_EQ(RunGame(Headless(360), out), 0);
  auto report = nlohmann::json::parse(out.str());
  EXPECT_EQ(report["scenes"], nlohmann::json({"Boot", "Title"}));
  // Each inner list is a pair that begins with a string, so the library builds an object here,
  // while the flat list of scene names becomes an array.
  EXPECT_EQ(report.at("services"), nlohmann::json({{"signedIn", true}, {"analytics", "Available"}}));
  EXPECT_EQ(report.at("events"), nlohmann::json::array());
  EXPECT_EQ(report.at("leaderboard").at("id"), "neon_tunnel_high_score");
  EXPECT_EQ(report["log"]["error"], 0);

  const auto data = dir_ / "data";
  const auto records = platform::AnalyticsLog::ReadRecords(ReadText(data / "analytics.jsonl"));
  std::vector<std::string> types;
  for (const auto& r : records) types.push_back(r.at("type"));
  // Comparing the whole list checks the order and also catches missing or extra records.
  EXPECT_EQ(types, (std::vector<std::string>{"status", "collection", "user_property", "user_id", "session_settings",
                                             "session_settings"}));
  EXPECT_EQ(records.at(0).at("status"), "Available");
  EXPECT_TRUE(JsonToolReads(data / "analytics.jsonl", true));
  EXPECT_TRUE(JsonToolReads(data / "leaderboard.json", false));
  auto board = nlohmann::json::parse(ReadText(data / "leaderboard.json"));
  EXPECT_TRUE(board.at("player").at("id").get<std::string>().starts_with("local-"));
}

TEST_F(RunnerTest, OfflineTheSignInFailsSilently) {
  RunOptions o = Headless(360);
  o.offline = true;
  std::ostringstream out;
  ASSERT_EQ(RunGame(o, out), 0);
  auto report = nlohmann::json::parse(out.str());
  EXPECT_EQ(report["services"]["signedIn"], false);
  // Being offline affects the sign-in only; analytics still starts.
  EXPECT_EQ(report["services"]["analytics"], "Available");
  EXPECT_EQ(report["dialogs"], nlohmann::json::array());
  EXPECT_EQ(report["log"]["error"], 0);
  EXPECT_EQ(report["log"]["warning"], 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "leaderboard.json")) << "no profile was made";
}

TEST_F(RunnerTest, OptedOutOfAnalyticsNothingIsWritten) {
  RunOptions o = Headless(360);
  o.noAnalytics = true;
  std::ostringstream out;
  ASSERT_EQ(RunGame(o, out), 0);
  auto report = nlohmann::json::parse(out.str());
  EXPECT_EQ(report["services"]["analytics"], "UnavailableDisabled");
  // The opt-out leaves the sign-in alone.
  EXPECT_EQ(report["services"]["signedIn"], true);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "analytics.jsonl"));
}

TEST_F(RunnerTest, TheServiceSwitchesComeFromTheEnvironmentToo) {
  // A null pointer means the variable is unset. Only "1" turns a switch on: "0", "yes" and the
  // empty string leave it off.
  const struct {
    const char* offline;
    const char* noAnalytics;
    bool wantOffline;
    bool wantNoAnalytics;
  } cases[] = {
      {nullptr, nullptr, false, false}, {"1", nullptr, true, false}, {nullptr, "1", false, true},
      {"0", "0", false, false},         {"yes", "", false, false},   {"1", "1", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.offline ? c.offline : "-") + " " + (c.noAnalytics ? c.noAnalytics : "-"));
    // Both variables are written or removed for each case; otherwise the "1" of the second case
    // would still be set in the third.
    auto set = [](const char* name, const char* v) { v ? ::setenv(name, v, 1) : ::unsetenv(name); };
    set("NEON_TUNNEL_OFFLINE", c.offline);
    set("NEON_TUNNEL_NO_ANALYTICS", c.noAnalytics);
    // Fresh options for each case, so a switch turned on by an earlier one cannot carry over.
    RunOptions o;
    ApplyServiceEnvironment(o);
    EXPECT_EQ(o.offline, c.wantOffline);
    EXPECT_EQ(o.noAnalytics, c.wantNoAnalytics);
  }
  ::unsetenv("NEON_TUNNEL_OFFLINE");
  ::unsetenv("NEON_TUNNEL_NO_ANALYTICS");
}

}  // namespace
}  // namespace nt::app
