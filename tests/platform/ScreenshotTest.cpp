#include <gtest/gtest.h>

#include <filesystem>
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
    if (!SharedOffscreenFrontEnd()) GTEST_SKIP() << "no OpenGL ES 3 context (software or GPU) on this machine";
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

}  // namespace
}  // namespace nt::test
