// The scripted input of headless runs: what it accepts and how it refuses.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/InputScript.h"
#include "support/TempDir.h"

namespace nt::app {
namespace {

using Kind = InputEvent::Kind;

// The text is deliberately out of frame order: frame 10 comes first and frame 0 sixth. Parsing has
// to sort by frame and keep file order among equal frames, so the events come out as 0, 3, 3, 3,
// 7, 10, 12, 14.
TEST(InputScriptTest, ParsesEveryKindOfLineInFrameOrder) {
  const std::string text =
      "# a session\n"
      "\n"
      "10 tilt 0.25 -0.5 -1   # lean right\n"
      "   3 keydown left\n"
      "3 keyup left\n"
      "0 tap 120 48.5\n"
      "7 press RestartButton\n"
      "3 tilt 0 0 -1\n"
      "12 blur\n"
      "14 focus   # back\n";
  std::string error;
  auto script = InputScript::Parse(text, "session.txt", &error);
  ASSERT_TRUE(script) << error;
  const auto& ev = script->events;
  // Ten lines of text give eight events, since the comment line and the blank line add none. The
  // assertion stops the test on a wrong count, so the indexing below stays in range.
  ASSERT_EQ(ev.size(), 8u);

  EXPECT_EQ(ev[0].frame, 0);
  EXPECT_EQ(ev[0].kind, Kind::Tap);
  EXPECT_FLOAT_EQ(ev[0].vec.x, 120);
  EXPECT_FLOAT_EQ(ev[0].vec.y, 48.5f);

  // Same frame: file order is kept.
  EXPECT_EQ(ev[1].kind, Kind::KeyDown);
  EXPECT_EQ(ev[1].key, Key::Left);
  // Source lines count from 1 and include comments and blanks: the comment is 1, the blank 2, the
  // frame 10 tilt 3 and this key 4.
  EXPECT_EQ(ev[1].line, 4);
  EXPECT_EQ(ev[2].kind, Kind::KeyUp);
  EXPECT_EQ(ev[3].kind, Kind::Tilt);
  EXPECT_EQ(ev[3].frame, 3);
  EXPECT_FLOAT_EQ(ev[3].vec.z, -1);

  EXPECT_EQ(ev[4].kind, Kind::Press);
  EXPECT_EQ(ev[4].name, "RestartButton");
  EXPECT_EQ(ev[4].frame, 7);

  EXPECT_EQ(ev[5].kind, Kind::Tilt);
  EXPECT_EQ(ev[5].frame, 10);
  EXPECT_FLOAT_EQ(ev[5].vec.x, 0.25f);
  EXPECT_FLOAT_EQ(ev[5].vec.y, -0.5f);
  // Sorting moved this event from first to sixth, yet it still carries the line it was written on.
  EXPECT_EQ(ev[5].line, 3);

  EXPECT_EQ(ev[6].kind, Kind::Blur);
  EXPECT_EQ(ev[6].frame, 12);
  EXPECT_EQ(ev[7].kind, Kind::Focus);
  EXPECT_EQ(ev[7].frame, 14);
}

TEST(InputScriptTest, EmptyOrCommentOnlyScriptHasNoEvents) {
  std::string error;
  auto script = InputScript::Parse("# nothing\n\n   \n", "empty.txt", &error);
  ASSERT_TRUE(script);
  EXPECT_TRUE(script->events.empty());
  // An empty script is a success with nothing to play, told apart from a refusal by the result
  // testing true.
  EXPECT_TRUE(InputScript::Parse("", "empty.txt", &error));
}

TEST(InputScriptTest, EveryBadLineStopsWithFileAndLine) {
  struct Case {
    const char* line;
    const char* reason;  // a fragment of the message
  } cases[] = {
      {"tilt 0 0 1", "frame"},
      {"-1 tilt 0 0 1", "frame"},
      {"1.5 tap 1 2", "frame"},
      {"12", "expected"},
      {"5 jump", "unknown event"},
      {"5 tilt 0 0", "tilt"},
      {"5 tilt 0 0 1 2", "tilt"},
      {"5 tilt 0 x 1", "bad number"},
      {"5 tilt nan 0 1", "bad number"},
      {"5 tilt inf 0 1", "bad number"},
      {"5 tap 10", "tap"},
      {"5 tap 10 y", "bad number"},
      {"5 press", "press"},
      {"5 press A B", "press"},
      {"5 keydown", "key"},
      {"5 keydown banana", "unknown key"},
      {"5 keyup UP", "unknown key"},
      {"5 blur now", "blur"},
      {"5 focus 1", "focus"},
  };
  for (const auto& c : cases) {
    // The bad line is always the third, between valid ones, so the reported number must count the
    // comment and one bad line must refuse the whole script.
    const std::string text = std::string("# header\n0 tilt 0 0 -1\n") + c.line + "\n9 tap 1 1\n";
    std::string error;
    auto script = InputScript::Parse(text, "moves.txt", &error);
    EXPECT_FALSE(script) << c.line;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check.
    EXPECT_EQ(error.rfind("moves.txt:3: ", 0), 0u) << c.line << " -> " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " -> " << error;
  }
}

TEST(InputScriptTest, LoadNamesThePathInItsErrors) {
  const test::TempDir tmp("nt-input-script");
  const std::filesystem::path& dir = tmp.path();
  const std::string good = (dir / "good.txt").string();
  const std::string bad = (dir / "bad.txt").string();
  // Each temporary stream closes at the end of its statement, so the text is on disk before Load
  // reads it.
  std::ofstream(good) << "0 tilt 0 0 -1\n2 keydown space\n";
  std::ofstream(bad) << "0 tilt 0 0 -1\n\n2 keydown spacebar\n";

  std::string error;
  auto loaded = InputScript::Load(good, &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->events.size(), 2u);

  EXPECT_FALSE(InputScript::Load(bad, &error));
  EXPECT_EQ(error.rfind(bad + ":3: ", 0), 0u) << error;

  const std::string missing = (dir / "missing.txt").string();
  // With no file there is no line to report, so the path may stand anywhere in the message.
  EXPECT_FALSE(InputScript::Load(missing, &error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
}

}  // namespace
}  // namespace nt::app
