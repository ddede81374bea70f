// Pictures of the title as the player sees it: at rest, and one second into
// the start sequence's light-up. Set NT_KEEP_FRAMES to a folder to keep them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunOptions.h"
#include "app/Runner.h"
#include "engine/EngineServices.h"
#include "engine/PrefsStore.h"
#include "engine/UISystem.h"
#include "platform/FrameCheck.h"
#include "platform/HeadlessPlatform.h"
#include "platform/PngWriter.h"
#include "platform/RenderTestScene.h"
#include "scenes/GameAssets.h"
#include "scenes/GameSession.h"
#include "scenes/SceneBuilders.h"
#include "support/TempDir.h"
#include "title/TitleBackGroundController.h"

namespace nt::test {
namespace {

// Drives the title scene in-process, without the app runner: SetUp wires an engine to a fresh
// prefs store, headless backends and a session, then loads the scene. A test advances time with
// Step, takes pictures with Frame and gathers the texts of failed checks in a vector that it
// reports at its end, so one run shows them together. An empty text means the check passed. The
// shape test at the end uses no fixture and goes through app::RunGame instead, since it needs its
// own window size.
class TitleScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SharedOffscreenFrontEnd()) GTEST_SKIP() << "no OpenGL ES 3 context (software or GPU) on this machine";
    // GameAssets::Get() is shared by the tests of one process, so materials are reset before and
    // after each test; colours left by a light-up would otherwise reach the next picture.
    game::GameAssets::Get().ResetSharedMaterials();
    PrefsStore::SetActive(&prefs);
    platform::InstallHeadlessBackends(*engine);
    session.Install(*engine);
    engine->LoadScene(game::kTitleScene);
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when SetUp skipped, so these steps must also work with no
    // scene loaded. The engine goes first, while the prefs store is still the active one.
    engine.reset();
    PrefsStore::SetActive(nullptr);
    game::GameAssets::Get().ResetSharedMaterials();
  }
  void Step(int frames) {
    // A fixed step makes frame counts into times: 60 frames are one second, whatever the machine's
    // speed.
    for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60.0f);
  }
  platform::Image Frame(const std::string& name) {
    platform::Image image;
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that has
    // a result.
    EXPECT_TRUE(RenderFrame(*engine, &image));
    KeepFrame(image, name);
    return image;
  }
  // What every title frame shows, lit or not.
  static void CheckLayout(const platform::Image& image, std::vector<std::string>& failures) {
    const std::string checks[] = {
        Check(image, TextCheck{"the logo", {0.15f, 0.05f, 0.85f, 0.24f}, {0.78f, 0.96f, 1, 1}, 0.25f, 0.7f, 0.08f, 0.7f, 8}),
        Check(image, TextCheck{"START on the power button", {0.44f, 0.77f, 0.56f, 0.85f}, {0.9f, 1, 1, 1}, 0.2f, 0.75f, 0.05f, 0.7f, 4}),
        Check(image, TextCheck{"the ADD SCORE label", {0.82f, 0.83f, 0.96f, 0.93f}, {1, 0.92f, 0.7f, 1}, 0.25f, 0.7f, 0.03f, 0.6f, 4}),
        Check(image, ColorCheck{"the settings button's frame", {0.02f, 0.82f, 0.1f, 0.95f}, {0.3f, 0.8f, 1, 1}, 0.25f, 0.5f, 0.05f, 1.0f}),
        Check(image, ColorCheck{"the stage display's gems round the sphere", {0.37f, 0.25f, 0.63f, 0.7f}, {1, 0, 0, 1}, 0.3f, 0.5f, 0.0003f, 0.05f}),
        Check(image, ColorCheck{"the digits on the sphere", {0.45f, 0.4f, 0.55f, 0.55f}, {0.35f, 0.95f, 1, 1}, 0.3f, 0.3f, 0.05f, 1.0f}),
    };
    for (const std::string& c : checks) {
      if (!c.empty()) failures.push_back(c);
    }
  }

  PrefsStore prefs;
  game::GameSession session;
  // Declared last and so destroyed first: the session and the prefs store outlive the engine.
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(1);
};

TEST_F(TitleScreenshotTest, AtRestTheTitleShowsItsSphereLogoButtonsAndDimCircuits) {
  Step(60);
  const platform::Image image = Frame("Title-rest");
  std::vector<std::string> failures;
  CheckLayout(image, failures);
  // The circuits glow dim in their resting cyan on both planes, and nothing
  // is lit yet.
  const std::string planes[] = {
      Check(image, ColorCheck{"the back plane's dim circuits", {0, 0.3f, 0.3f, 0.6f}, {0, 1, 1, 1}, 0.3f, 0.08f, 0.05f, 0.7f}),
      Check(image, ColorCheck{"the floor's dim circuits", {0.15f, 0.68f, 0.4f, 0.98f}, {0, 1, 1, 1}, 0.3f, 0.08f, 0.05f, 0.8f}),
      Check(image, ColorCheck{"a dark, unlit power button", {0.47f, 0.74f, 0.53f, 0.77f}, {0.5f, 0.5f, 1, 1}, 0.1f, 0.3f, 0, 0.02f}),
  };
  for (const std::string& c : planes) {
    if (!c.empty()) failures.push_back(c);
  }
  for (const std::string& f : failures) ADD_FAILURE() << f;
}

TEST_F(TitleScreenshotTest, MidLightUpTheCircuitsTurnTheSecondaryColourAndThePowerButtonIsLit) {
  Step(10);
  {
    // The inner block closes the event scope before the next Step runs.
    Engine::EventScope events(*engine);
    ASSERT_EQ(engine->scene()->GetSystem<UISystem>().PressByName("buttonStart"), UISystem::PressResult::Pressed);
  }
  Step(60);  // a second into the two-second light-up
  auto* bg = game::TitleBackGroundController::Instance();
  ASSERT_NE(bg, nullptr);
  // A copy, so both pictures below are measured against the same colour.
  const Color lit = bg->matSecondaryColor;
  // Rules out black and the exact resting cyan (0, 1, 1), with which lit circuits would look like
  // unlit ones.
  ASSERT_TRUE(lit.r + lit.g + lit.b > 0 && !(lit.r == 0 && lit.g == 1 && lit.b == 1))
      << "this seed's secondary colour cannot be told from the resting cyan";
  const platform::Image image = Frame("Title-lightup");
  std::vector<std::string> failures;
  CheckLayout(image, failures);
  // Kept in a variable because the later picture is measured with the same region and colour; only
  // then can the two shares be compared.
  ColorCheck planes{"the planes partly lit in the secondary colour", {0, 0.3f, 1, 1}, lit, 0.3f, 0.1f, 0.05f, 0.95f};
  const float litShare = FractionShowing(image, planes);
  const std::string more[] = {
      Check(image, planes),
      Check(image, ColorCheck{"the lit power button", {0.47f, 0.74f, 0.53f, 0.77f}, {0.5f, 0.5f, 1, 1}, 0.12f, 0.6f, 0.3f, 1.0f}),
      Check(image, ColorCheck{"its cyan rim", {0.43f, 0.7f, 0.57f, 0.92f}, {0, 1, 1, 1}, 0.15f, 0.7f, 0.03f, 1.0f}),
  };
  for (const std::string& c : more) {
    if (!c.empty()) failures.push_back(c);
  }
  // Half-way: the light-up has neither just begun nor ended.
  Step(75);
  const float litLater = FractionShowing(Frame("Title-lit"), planes);
  // Growth must exceed 0.05 of the region: 0.30 then 0.36 passes, 0.30 then 0.34 fails.
  if (!(litLater > litShare + 0.05f)) {
    failures.push_back("the lit share did not grow towards the end of the light-up (" + std::to_string(litShare) +
                       " then " + std::to_string(litLater) + ")");
  }
  for (const std::string& f : failures) ADD_FAILURE() << f;
}

// Another window shape: the interface and the 3D view both follow the
// screen's height, so START still sits on the power button.
TEST(TitleWindowShapeTest, ANarrowWindowKeepsStartOnThePowerButton) {
  if (!SharedOffscreenFrontEnd()) GTEST_SKIP() << "no OpenGL ES 3 context (software or GPU) on this machine";
  const test::TempDir tmp("nt-title-shape");
  const std::filesystem::path& dir = tmp.path();
  app::RunOptions o;
  o.headless = true;
  o.scene = "Title";
  o.screenshot = (dir / "frame.png").string();
  o.atFrame = 30;
  o.dataDir = (dir / "data").string();
  // A 5:4 picture, against the 16:9 of a headless run's usual 1920x1080.
  o.windowWidth = 1000;
  o.windowHeight = 800;
  std::ostringstream out;
  ASSERT_EQ(app::RunGame(o, out), 0);
  platform::Image image;
  std::string error;
  ASSERT_TRUE(platform::ReadPng(o.screenshot, &image, &error)) << error;
  KeepFrame(image, "Title-1000x800");
  EXPECT_EQ(image.width, 1000);
  EXPECT_EQ(image.height, 800);
  // Regions are fractions of the picture: START's box spans x 420 to 580 and y 616 to 680 here. It
  // is wider than in CheckLayout because an interface scaled by height takes a larger share of a
  // narrower width.
  const std::string checks[] = {
      Check(image, TextCheck{"START", {0.42f, 0.77f, 0.58f, 0.85f}, {0.9f, 1, 1, 1}, 0.2f, 0.75f, 0.05f, 0.7f, 4}),
      Check(image, ColorCheck{"the power button's rim round it", {0.38f, 0.7f, 0.62f, 0.92f}, {1, 1, 1, 1}, 0.15f, 0.35f, 0.03f, 0.6f}),
  };
  for (const std::string& c : checks) {
    if (!c.empty()) ADD_FAILURE() << c;
  }
  // The rim is a circle, not squeezed by a picture of another shape: its
  // bright grey reaches as far across as up and down from the centre.
  auto greyRim = [&](int x, int y) {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
    // Bright and nearly neutral: (180, 190, 200) counts, with a spread of 20, while pure cyan
    // fails with 255. There is no bounds check, so callers must stay inside the picture.
    return hi > 120 && hi - lo < 40;
  };
  // For 1000x800 the centre is (500, 645).
  const int cx = image.width / 2, cy = static_cast<int>(0.807f * image.height);
  int across = 0, down = 0;
  // The farthest match on either side wins, so any other bright grey on this row would also widen
  // the reach.
  for (int x = 0; x < image.width; ++x) {
    if (greyRim(x, cy)) across = std::max(across, std::abs(x - cx));
  }
  // Rows 485 to 777 here. The limits keep the scan inside the picture at any height, as 0.807 +
  // 1/6 is below 1.
  for (int y = cy - image.height / 5; y < cy + image.height / 6; ++y) {
    if (greyRim(cx, y)) down = std::max(down, std::abs(y - cy));
  }
  EXPECT_GT(down, 0);
  // The check above does not stop the test, so max(down, 1) avoids a division by zero. With 100 px
  // up and down, 110 across passes and 115 fails; no match across gives 0 and fails too.
  EXPECT_NEAR(static_cast<float>(across) / static_cast<float>(std::max(down, 1)), 1.0f, 0.12f)
      << "rim reach across " << across << " px, up and down " << down << " px";
}

}  // namespace
}  // namespace nt::test
