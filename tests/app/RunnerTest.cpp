// The headless runner and its report: the end-to-end harness of the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/RunOptions.h"
#include "app/Runner.h"

namespace nt::app {
namespace {

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("nt_runner_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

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
    std::ofstream(path) << text;
    return path;
  }

  std::filesystem::path dir_;
};

TEST_F(RunnerTest, HeadlessRunReportsFramesScenesAndLogCounts) {
  std::ostringstream out;
  ASSERT_EQ(RunGame(Headless(120), out), 0);
  auto report = nlohmann::json::parse(out.str());
  EXPECT_EQ(report.at("frames"), 120);
  ASSERT_TRUE(report.at("scene").is_string());
  ASSERT_TRUE(report.at("scenes").is_array());
  ASSERT_FALSE(report.at("scenes").empty());
  // The boot scene comes first; the current scene is the last loaded.
  EXPECT_EQ(report["scenes"].front(), "Boot");
  EXPECT_EQ(report["scenes"].back(), report["scene"]);
  for (const char* level : {"info", "warning", "error"}) {
    ASSERT_TRUE(report.at("log").at(level).is_number_integer()) << level;
    EXPECT_GE(report["log"][level].get<int>(), 0);
  }
  EXPECT_EQ(report["log"]["error"], 0);
  EXPECT_NEAR(report.at("seconds").get<double>(), 2.0, 1e-3);
}

TEST_F(RunnerTest, ZeroFramesStillReports) {
  std::ostringstream out;
  ASSERT_EQ(RunGame(Headless(0), out), 0);
  auto report = nlohmann::json::parse(out.str());
  EXPECT_EQ(report.at("frames"), 0);
  EXPECT_EQ(report.at("scenes").size(), 1u);
}

TEST_F(RunnerTest, SameSeedAndInputGiveTheSameReport) {
  RunOptions o = Headless(90);
  o.seed = 7;
  o.inputFile = File("in.txt", "0 tilt 0.2 0 -1\n30 tap 10 10\n45 keydown left\n60 keyup left\n");
  std::ostringstream a, b;
  ASSERT_EQ(RunGame(o, a), 0);
  ASSERT_EQ(RunGame(o, b), 0);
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

TEST_F(RunnerTest, BadInputScriptIsAnErrorExit) {
  RunOptions o = Headless(10);
  o.inputFile = File("bad.txt", "0 tilt 0 0 -1\n4 wobble\n");
  std::ostringstream out;
  EXPECT_NE(RunGame(o, out), 0);
  EXPECT_TRUE(out.str().empty());

  o.inputFile = (dir_ / "absent.txt").string();
  EXPECT_NE(RunGame(o, out), 0);
}

TEST_F(RunnerTest, LogFileReceivesTheDebugLog) {
  RunOptions o = Headless(3);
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
  for (std::string line; std::getline(text, line);) ++lines;
  EXPECT_EQ(lines, report["log"]["info"].get<int>() + report["log"]["warning"].get<int>() +
                       report["log"]["error"].get<int>());
  EXPECT_GE(report["log"]["warning"].get<int>(), 1);
}

// A whole scripted session: boot, title, a run that ends on a laser with no
// steering, then home through the second boot scene, with the saves kept.
TEST_F(RunnerTest, ScriptedSessionFromBootThroughARunBackToTheTitle) {
  RunOptions o = Headless(2900);
  o.inputFile = File("session.txt",
                     "400 press buttonStart     # the title after five seconds of boot\n"
                     "2700 press buttonInGameTitle   # the run starts 4 s after START and ends on a laser\n");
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

}  // namespace
}  // namespace nt::app
