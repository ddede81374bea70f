#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/RunOptions.h"
#include "app/Runner.h"
#include "platform/FrameCheck.h"
#include "platform/PngWriter.h"
#include "platform/RenderTestScene.h"

namespace nt::test {
namespace {

namespace fs = std::filesystem;

// Runs the game in-process as `neon-tunnel --screenshot ...` would.
class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseSoftwareGl();
    NT_REQUIRE_GL(SharedOffscreenFrontEnd(), "no OpenGL ES 3 context (software or GPU) on this machine");
    dir = fs::temp_directory_path() / ("nt-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }
  app::RunOptions Options(const std::string& scene, int64_t atFrame) {
    app::RunOptions o;
    o.headless = true;
    o.scene = scene;
    o.screenshot = (dir / "frame.png").string();
    o.atFrame = atFrame;
    o.dataDir = (dir / "data").string();
    o.seed = 1;
    return o;
  }
  fs::path dir;
};

TEST_F(ScreenshotTest, WritesTheFrameAsPngAndReportsThatFrame) {
  app::RunOptions o = Options("", 5);  // the boot scene
  o.reportJson = true;
  std::ostringstream out;
  ASSERT_EQ(app::RunGame(o, out), 0);
  platform::Image image;
  std::string error;
  ASSERT_TRUE(platform::ReadPng(o.screenshot, &image, &error)) << error;
  // The headless screen size: a screenshot sees what a headless run has.
  EXPECT_EQ(image.width, 1920);
  EXPECT_EQ(image.height, 1080);
  auto report = nlohmann::json::parse(out.str());
  EXPECT_EQ(report["frames"], 5);
}

TEST_F(ScreenshotTest, ARunThatEndsBeforeTheFrameFailsAndWritesNothing) {
  app::RunOptions o = Options("", 10);
  o.frames = 3;
  std::ostringstream out;
  EXPECT_NE(app::RunGame(o, out), 0);
  EXPECT_FALSE(fs::exists(o.screenshot));
}

TEST_F(ScreenshotTest, AnUnwritablePathFailsAtOnceAndSaysWhy) {
  const std::pair<fs::path, const char*> cases[] = {
      {dir / "no-such-folder" / "frame.png", "no such folder"},
      {dir, "it is a folder"},
  };
  for (const auto& [path, why] : cases) {
    app::RunOptions o = Options("", 1);
    o.screenshot = path.string();
    std::ostringstream out, err;
    EXPECT_EQ(app::RunGame(o, out, err), app::kExitFailure);
    EXPECT_NE(err.str().find("cannot write the screenshot"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(why), std::string::npos) << err.str();
  }
}

// A frame of a run: the tunnel in the stage colour, the sphere, the centre
// score.
TEST_F(ScreenshotTest, InGameFrameShowsTunnelSphereAndScore) {
  app::RunOptions o = Options("InGameTest", 300);
  std::ostringstream out;
  ASSERT_EQ(app::RunGame(o, out), 0);
  platform::Image image;
  std::string error;
  ASSERT_TRUE(platform::ReadPng(o.screenshot, &image, &error)) << error;
  KeepFrame(image, "InGameTest-300");
  for (const std::string& failure : CheckInGameFrame(image)) ADD_FAILURE() << failure;
}

// A paused run: the run dimmed behind the pause curtain, "PAUSED" and the
// way back, framed by the keyboard focus that P handed to it.
TEST_F(ScreenshotTest, PausedRunShowsTheCurtainTheTitleAndResume) {
  auto shoot = [&](const std::string& name, const std::string& script) {
    app::RunOptions o = Options("InGameTest", 110);
    o.screenshot = (dir / (name + ".png")).string();
    if (!script.empty()) {
      o.inputFile = (dir / (name + ".txt")).string();
      std::ofstream(o.inputFile) << script;
    }
    std::ostringstream out;
    EXPECT_EQ(app::RunGame(o, out), 0);
    platform::Image image;
    std::string error;
    EXPECT_TRUE(platform::ReadPng(o.screenshot, &image, &error)) << error;
    KeepFrame(image, "InGameTest-" + name);
    return image;
  };
  const platform::Image playing = shoot("playing", "");
  const platform::Image paused = shoot("paused", "100 keydown p\n101 keyup p\n102 keydown tab\n103 keyup tab\n");
  ASSERT_GT(paused.width, 0);

  const Region side{0.0f, 0.2f, 0.2f, 0.9f};
  EXPECT_LT(Measure(paused, side).mean.y, Measure(playing, side).mean.y * 0.6f) << "the run is not dimmed";
  for (const std::string& failure :
       {Check(paused, TextCheck{"the PAUSED title", {0.3f, 0.1f, 0.7f, 0.3f}, {0, 1, 1, 1}}),
        Check(paused, TextCheck{"the RESUME caption", {0.4f, 0.47f, 0.6f, 0.6f}}),
        Check(paused, ColorCheck{"the RESUME button", {0.38f, 0.46f, 0.62f, 0.61f}, {0, 0.9f, 1, 1}, 0.2f, 0.5f, 0.3f}),
        Check(paused, ColorCheck{"the focus frame above RESUME", {0.4f, 0.467f, 0.6f, 0.473f}, {0.75f, 1, 1, 1}, 0.2f,
                                 0.45f, 0.3f})}) {
    if (!failure.empty()) ADD_FAILURE() << failure;
  }
}

}  // namespace
}  // namespace nt::test
