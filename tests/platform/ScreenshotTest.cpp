#include <gtest/gtest.h>
#include <unistd.h>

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
    // The process's id: two runs started in the same millisecond share a seed.
    dir = fs::temp_directory_path() / ("nt-shot-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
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

// The frame a run played from the start without input ends in.
int64_t FirstRunEnd(const app::RunOptions& base) {
  app::RunOptions o = base;
  o.screenshot.clear();
  o.atFrame = 0;
  o.frames = 4000;
  o.reportJson = true;
  std::ostringstream out;
  if (app::RunGame(o, out) != 0) return -1;
  const auto report = nlohmann::json::parse(out.str());
  return report.at("runs").empty() ? -1 : report["runs"][0].at("endFrame").get<int64_t>();
}

// The revive offer over the dimmed run: the round button with its orange
// countdown rim, the ring, the skip key, the score with the stored best under
// it, and nothing of the laser block that hit the sphere in the middle.
TEST_F(ScreenshotTest, ReviveOfferShowsTheButtonItsCountdownAndTheBest) {
  const int64_t end = FirstRunEnd(Options("InGameTest", 0));
  ASSERT_GT(end, 0) << "the run never ended";
  auto shoot = [&](const std::string& name, int64_t frame) {
    app::RunOptions o = Options("InGameTest", frame);
    o.dataDir = (dir / name).string();
    o.screenshot = (dir / (name + ".png")).string();
    std::ostringstream out;
    EXPECT_EQ(app::RunGame(o, out), 0);
    platform::Image image;
    std::string error;
    EXPECT_TRUE(platform::ReadPng(o.screenshot, &image, &error)) << error;
    KeepFrame(image, "InGameTest-" + name);
    return image;
  };
  const platform::Image playing = shoot("before-the-end", end - 30);
  const platform::Image offer = shoot("revive-offer", end + 45);
  ASSERT_GT(offer.width, 0);

  const Region side{0.0f, 0.2f, 0.2f, 0.9f};
  EXPECT_LT(Measure(offer, side).mean.y, Measure(playing, side).mean.y * 0.6f) << "the run is not dimmed";
  for (const std::string& failure :
       {Check(offer, ColorCheck{"the countdown rim in orange", {0.43f, 0.63f, 0.57f, 0.88f}, {1, 0.75f, 0, 1}, 0.2f,
                                0.4f, 0.08f}),
        Check(offer, ColorCheck{"the ring around the button", {0.41f, 0.6f, 0.59f, 0.91f}, {0.4f, 1, 1, 1}, 0.2f,
                                0.4f, 0.03f}),
        Check(offer, TextCheck{"the REVIVE caption", {0.46f, 0.715f, 0.54f, 0.765f}}),
        Check(offer, TextCheck{"the SKIP caption", {0.46f, 0.925f, 0.54f, 0.962f}}),
        // A first run always beats the empty store: the score in the new best's gold.
        Check(offer, TextCheck{"the centre score in gold", {0.42f, 0.3f, 0.58f, 0.4f}, {1, 0.9f, 0.45f, 1}}),
        Check(offer, TextCheck{"the BEST caption", {0.41f, 0.41f, 0.5f, 0.46f}, {0, 1, 1, 1}}),
        Check(offer, TextCheck{"the stored best", {0.505f, 0.41f, 0.57f, 0.46f}})}) {
    if (!failure.empty()) ADD_FAILURE() << failure;
  }
  // Dimmed by the curtain, the block is a dark red.
  const ColorCheck red{"the laser block", {0.3f, 0.35f, 0.7f, 0.95f}, {1, 0.12f, 0.1f, 1}, 0.15f, 0.25f};
  EXPECT_LT(FractionShowing(offer, red), 0.02f) << "the block that hit the sphere covers the offer";
}

// The final results after a skipped offer: the best, the results panel, the
// round HOME and RANK buttons in their rings, and the restart hint.
TEST_F(ScreenshotTest, FinalResultsShowTheButtonsTheHintAndThePanel) {
  const int64_t end = FirstRunEnd(Options("InGameTest", 0));
  ASSERT_GT(end, 0) << "the run never ended";
  const int64_t skip = end + 30;
  // The hint's alpha pulses from its first frame on; 47 frames in it is near its peak.
  app::RunOptions o = Options("InGameTest", skip + 47);
  o.dataDir = (dir / "results").string();
  o.inputFile = (dir / "skip.txt").string();
  std::ofstream(o.inputFile) << skip << " press buttonReviveSkip\n";
  std::ostringstream out;
  ASSERT_EQ(app::RunGame(o, out), 0);
  platform::Image image;
  std::string error;
  ASSERT_TRUE(platform::ReadPng(o.screenshot, &image, &error)) << error;
  KeepFrame(image, "InGameTest-results");

  for (const std::string& failure :
       {Check(image, ColorCheck{"the HOME disc", {0.395f, 0.87f, 0.45f, 0.93f}, {0, 0.75f, 0.9f, 1}, 0.2f, 0.4f, 0.4f}),
        Check(image, ColorCheck{"the RANK disc", {0.55f, 0.87f, 0.605f, 0.93f}, {0, 1, 1, 1}, 0.25f, 0.4f, 0.4f}),
        Check(image, TextCheck{"the HOME caption", {0.395f, 0.88f, 0.45f, 0.92f}}),
        Check(image, TextCheck{"the RANK caption", {0.55f, 0.88f, 0.605f, 0.92f}}),
        Check(image, TextCheck{"the restart hint", {0.35f, 0.72f, 0.65f, 0.78f}, {1, 1, 1, 1}, 0.2f, 0.6f}),
        Check(image, TextCheck{"the centre score", {0.42f, 0.3f, 0.58f, 0.4f}}),
        Check(image, TextCheck{"the BEST caption", {0.41f, 0.41f, 0.5f, 0.46f}, {0, 1, 1, 1}}),
        Check(image, ColorCheck{"the results panel's bar", {0.32f, 0.53f, 0.45f, 0.545f}, {1, 1, 1, 1}, 0.1f, 0.7f,
                                0.5f})}) {
    if (!failure.empty()) ADD_FAILURE() << failure;
  }
  const ColorCheck orange{"the revive rim", {0.43f, 0.63f, 0.57f, 0.88f}, {1, 0.75f, 0, 1}, 0.2f, 0.4f};
  EXPECT_LT(FractionShowing(image, orange), 0.01f) << "the revive offer still shows";
}

}  // namespace
}  // namespace nt::test
