// The desktop settings file: what the window remembers between launches.

#include "platform/DesktopSettings.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/RunOptions.h"
#include "app/Runner.h"
#include "app/WindowLoop.h"
#include "engine/Log.h"
#include "platform/FrontEnd.h"
#include "platform/RenderTestScene.h"
#include "support/TempDir.h"

namespace nt::platform {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh temporary folder for the settings file and a sink that records what the
// global log receives, so a test can check both the files left behind and the number of warnings.
class DesktopSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log outlives a test, so the sink is added here and taken out again in TearDown. Left in,
    // it would go on collecting the lines of later tests.
    GlobalLog().AddSink(capture);
  }
  void TearDown() override { GlobalLog().RemoveSink(capture.get()); }
  // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
  // the file closed before a test loads it.
  void Write(const std::string& text) { std::ofstream(dir / DesktopSettings::kFileName) << text; }
  // Counts the direct entries of the folder whatever their names, so a leftover temporary file
  // shows up without the test knowing what it would be called.
  int Files() const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
  }

  std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
  test::TempDir tmp{"nt-desktop"};
  // Refers into tmp, so it has to be declared after it: members are initialised in declaration
  // order.
  const fs::path& dir = tmp.path();
};

// Settings that differ from the defaults, with an entry in others as well. A field lost on the way
// to the file and back, or left untouched by a failed parse, then shows up in a comparison.
DesktopSettings Full() {
  DesktopSettings s;
  s.width = 1600;
  s.height = 900;
  s.x = -1200;  // a monitor left of the main one
  s.y = 40;
  s.display = 1;
  s.fullScreen = true;
  s.pauseOnFocusLoss = false;
  s.others["gamepadDeadZone"] = "0.2";
  return s;
}

TEST_F(DesktopSettingsTest, WhatIsWrittenReadsBackTheSame) {
  std::string why, dropped;
  DesktopSettings back;
  // The next parse reuses back, which by then holds the values of Full(), so it also shows that
  // parsing resets fields the text does not set.
  ASSERT_TRUE(ParseDesktopSettings(FormatDesktopSettings(Full()), &back, &why, &dropped)) << why;
  EXPECT_EQ(back, Full());
  EXPECT_TRUE(dropped.empty());
  // An empty settings object is the defaults.
  ASSERT_TRUE(ParseDesktopSettings(FormatDesktopSettings({}), &back, &why, &dropped));
  EXPECT_EQ(back, DesktopSettings{});
}

TEST_F(DesktopSettingsTest, UnreadableTextsGiveTheDefaults) {
  const char* texts[] = {
      "",
      "not json",
      "[1, 2]",
      R"({"window": {"width": 800, "height": 600}})",               // no version
      R"({"version": 2, "window": {"width": 800, "height": 600}})",  // a later format
      R"({"version": "1"})",
      R"({"version": 1, "window": [800, 600]})",
      "{\"version\": 1, \"window\": {\"width\": 800",  // torn
  };
  for (const char* text : texts) {
    // Starts from filled settings so that the comparison with the defaults proves the failed parse
    // overwrote them. Starting from an empty object would prove nothing.
    DesktopSettings s = Full();
    std::string why, dropped;
    EXPECT_FALSE(ParseDesktopSettings(text, &s, &why, &dropped)) << text;
    EXPECT_EQ(s, DesktopSettings{}) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}

// A bad field does not fail the parse: it is named in dropped and the rest still applies. Width
// and height stand or fall together, as do x and y. In the first case width 10 is refused and is
// the only name reported, yet the valid height 600 goes too, while the corner 5, 6 stays.
TEST_F(DesktopSettingsTest, FieldsOutOfRangeAreDroppedAndTheOthersKept) {
  struct Case {
    const char* window;
    // The names expected in dropped, joined by a comma and a space when there are several, as in
    // the case with a bad display and a bad fullScreen.
    const char* dropped;
    bool hasSize, hasCorner, hasDisplay, fullScreen;
  };
  const Case cases[] = {
      {R"({"width": 10, "height": 600, "x": 5, "y": 6})", "width", false, true, false, false},
      {R"({"width": 800, "height": 99999999999, "display": 2})", "height", false, false, true, false},
      {R"({"width": 800, "height": 600, "x": "left", "y": 6})", "x", true, false, false, false},
      {R"({"width": 800.5, "height": 600, "fullScreen": true})", "width", false, false, false, true},
      {R"({"width": 800, "height": 600, "display": -1, "fullScreen": "yes"})", "display, fullScreen", true, false, false, false},
      {R"({"x": 70000, "y": 0, "width": 800, "height": 600})", "x", true, false, false, false},
  };
  for (const Case& c : cases) {
    DesktopSettings s;
    std::string why, dropped;
    ASSERT_TRUE(ParseDesktopSettings(std::string(R"({"version": 1, "window": )") + c.window + "}", &s, &why, &dropped))
        << c.window;
    EXPECT_EQ(dropped, c.dropped) << c.window;
    EXPECT_EQ(s.width.has_value() && s.height.has_value(), c.hasSize) << c.window;
    // When no size is expected, the check above would also pass with one half left over. This one
    // demands both or neither.
    EXPECT_EQ(s.width.has_value(), s.height.has_value()) << c.window;
    EXPECT_EQ(s.x.has_value() && s.y.has_value(), c.hasCorner) << c.window;
    EXPECT_EQ(s.display.has_value(), c.hasDisplay) << c.window;
    EXPECT_EQ(s.fullScreen, c.fullScreen) << c.window;
  }
  // The focus-loss switch takes only true or false.
  for (const char* value : {"0", "\"no\"", "null"}) {
    DesktopSettings s;
    std::string why, dropped;
    ASSERT_TRUE(ParseDesktopSettings(std::string(R"({"version": 1, "pauseOnFocusLoss": )") + value + "}", &s, &why,
                                     &dropped));
    EXPECT_EQ(dropped, "pauseOnFocusLoss") << value;
    EXPECT_TRUE(s.pauseOnFocusLoss) << value;
    // A refused value of a known key must not end up among the other settings either.
    EXPECT_TRUE(s.others.empty()) << value;
  }
}

TEST_F(DesktopSettingsTest, AMissingFileIsTheDefaultsWithoutALogLine) {
  EXPECT_EQ(LoadDesktopSettings(dir), DesktopSettings{});
  EXPECT_EQ(capture->entries().size(), 0u);
}

TEST_F(DesktopSettingsTest, ADamagedFileIsMovedAsideWithOneLogLineAndTheDefaultsApply) {
  Write("{\"version\": 1, \"window\": {\"wid");
  EXPECT_EQ(LoadDesktopSettings(dir), DesktopSettings{});
  EXPECT_EQ(capture->Count(LogLevel::Warning), 1);
  EXPECT_FALSE(fs::exists(dir / DesktopSettings::kFileName));
  bool aside = false;
  for (const auto& e : fs::directory_iterator(dir)) {
    // Matches the start of the name only, since what follows the dash is not fixed here. The |=
    // keeps an earlier match whatever order the folder is listed in.
    aside |= e.path().filename().string().rfind("desktop.json.corrupt-", 0) == 0;
  }
  EXPECT_TRUE(aside) << "the damaged file is kept aside";
}

TEST_F(DesktopSettingsTest, SavingIsAtomicAndKeepsTheOtherSettings) {
  ASSERT_TRUE(SaveDesktopSettings(dir, Full()));
  EXPECT_EQ(Files(), 1) << "no temporary file is left behind";
  EXPECT_EQ(LoadDesktopSettings(dir), Full());
  // A folder that cannot be written: one log line, nothing lost.
  fs::path blocked = dir / "file";
  std::ofstream(blocked) << "x";
  // The target folder is really a regular file, so nothing can be created beneath it, whatever
  // rights the test runs with.
  EXPECT_FALSE(SaveDesktopSettings(blocked, Full()));
  // The count covers the whole test, so it also shows that the successful save and load above gave
  // no warning.
  EXPECT_EQ(capture->Count(LogLevel::Warning), 1);
}

TEST(WindowOptionsTest, TheCommandLineWinsOverTheLastLaunch) {
  DesktopSettings last;
  last.width = 1600;
  last.height = 900;
  last.x = 100;
  last.y = 50;
  last.display = 1;
  app::RunOptions none;
  FrontEndOptions o = app::WindowOptions(none, last);
  EXPECT_EQ(o.width, 1600);
  EXPECT_EQ(o.height, 900);
  EXPECT_EQ(o.x, 100);
  EXPECT_EQ(o.y, 50);
  EXPECT_EQ(o.display, 1);
  EXPECT_FALSE(o.fullScreen);

  app::RunOptions asked;
  asked.windowWidth = 800;
  asked.windowHeight = 600;
  // Display 0 is a request like any other and has to win over the remembered 1, not be taken for
  // "nothing asked".
  asked.display = 0;
  asked.fullScreen = true;
  o = app::WindowOptions(asked, last);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.display, 0);
  EXPECT_FALSE(o.x) << "a display asked for by number centres the window";
  EXPECT_TRUE(o.fullScreen);

  // Full screen comes back only when the last launch ended in it.
  last.fullScreen = true;
  EXPECT_TRUE(app::WindowOptions(none, last).fullScreen);
  EXPECT_FALSE(app::WindowOptions(none, {}).fullScreen);
  EXPECT_EQ(app::WindowOptions(none, {}).width, 1280);
}

TEST(WindowSizeTest, ParsesWidthByHeight) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  };
  const Case cases[] = {{"1280x720", true, 1280, 720}, {"800X600", true, 800, 600}, {"64x64", true, 64, 64},
                        {"63x600", false, 0, 0},      {"800x", false, 0, 0},       {"x600", false, 0, 0},
                        {"800x600x2", false, 0, 0},   {"-800x600", false, 0, 0},   {"800 x 600", false, 0, 0},
                        {"20000x600", false, 0, 0},   {"", false, 0, 0}};
  for (const Case& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(app::ParseWindowSize(c.text, &w, &h), c.ok) << c.text;
    // The outputs are compared for accepted texts only. What they hold after a refusal is not part
    // of the check.
    if (c.ok) {
      EXPECT_EQ(w, c.w) << c.text;
      EXPECT_EQ(h, c.h) << c.text;
    }
  }
}

// A real SDL window on the offscreen video driver: it opens as asked, and
// what it reports to remember is its windowed size, also from full screen.
TEST(WindowRememberTest, TheWindowOpensAsAskedAndRemembersItsWindowedSize) {
  test::UseSoftwareGl();
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // Copied because the pointer from getenv may no longer be valid once setenv changes the
  // variable.
  const std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  FrontEndOptions o;
  o.width = 720;
  o.height = 400;
  auto fe = FrontEnd::Create(o);
  // Restored before the skip below, which returns from the test. The old pointer still tells an
  // unset variable from an empty one, which the saved string cannot.
  if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
  if (!fe) GTEST_SKIP() << "SDL's offscreen driver gives no GL ES 3 context here";
  DesktopSettings s = fe->WindowSettings();
  EXPECT_EQ(s.width, 720);
  EXPECT_EQ(s.height, 400);
  EXPECT_FALSE(s.fullScreen);
  fe->ToggleFullScreen();
  // The toggle may not take effect on this driver, and then there is no full screen state to
  // check.
  if (fe->fullScreen()) {
    s = fe->WindowSettings();
    EXPECT_TRUE(s.fullScreen);
    EXPECT_EQ(s.width, 720) << "the size to come back to, not the full screen's";
    EXPECT_EQ(s.height, 400);
  }
}

// Two windowed launches: the second opens at the size the first left.
TEST_F(DesktopSettingsTest, ALaunchOpensAtTheSizeTheLastOneLeft) {
  test::UseSoftwareGl();
  // The last argument 0 leaves a value already in the environment in force.
  setenv("ALSOFT_DRIVERS", "null", 0);  // no sound card needed
  const char* old = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  app::RunOptions o;
  o.frames = 2;
  o.dataDir = dir.string();
  o.windowWidth = 700;
  o.windowHeight = 420;
  std::ostringstream out;
  ASSERT_EQ(app::RunGame(o, out), 0);
  // Taken between the two launches: a settings file at this point shows that the first one ran
  // with a window and saved its size.
  const bool windowed = fs::exists(dir / DesktopSettings::kFileName);
  // Asks for no size, so 700 by 420 can only come from the file. With nothing remembered,
  // WindowOptions would give a width of 1280.
  app::RunOptions again;
  again.frames = 2;
  again.dataDir = dir.string();
  ASSERT_EQ(app::RunGame(again, out), 0);
  if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
  if (!windowed) GTEST_SKIP() << "no window front end here";
  const DesktopSettings s = LoadDesktopSettings(dir);
  EXPECT_EQ(s.width, 700);
  EXPECT_EQ(s.height, 420);
  EXPECT_FALSE(s.fullScreen);
}

}  // namespace
}  // namespace nt::platform
