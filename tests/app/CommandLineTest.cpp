// The command line as a script sees it: exit codes and the one message line.

#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/QuoteInput.h"
#include "app/RunOptions.h"

namespace nt::app {
namespace {

namespace fs = std::filesystem;

struct Result {
  int code;
  std::string out;
  std::string err;
};

// Each test works in a temporary directory of its own, which holds both the files it writes and
// the save folder Run passes to the program.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "nt-cli-XXXXXX").string();
    // mkdtemp swaps the six X's for a unique suffix inside the buffer itself, so it needs the
    // writable tmpl, and dir_ can only be set after the call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // The error_code overload reports a failed removal through ec instead of throwing out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Calls Main in-process with string streams for its output. The program name and --data-dir go
  // in front of the test's own words, so a subcommand such as prefs still follows the global
  // option.
  Result Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"neon-tunnel", "--data-dir", (dir_ / "data").string()});
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here on.
    for (auto& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    const int code = Main(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
  }

  fs::path dir_;
};

TEST_F(CommandLineTest, UsageErrorsExitTwoWithOneShortLine) {
  // 400 nines overflow a 64-bit number and are also longer than the 200 characters a message may
  // have, so one case tests both limits.
  const std::string huge(400, '9');
  const std::string binaryFile = (dir_ / "binary").string();
  // The length 10 keeps the three zero bytes, which would otherwise end the literal after 7
  // characters. The literal is split after \x7f because E is a hex digit and would join the
  // escape.
  std::ofstream(binaryFile, std::ios::binary) << std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10)
                                              << std::string(100000, '\x01');
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Several cases sit just past a limit: 18446744073709551616 is one more than the largest 64-bit
  // seed. The last case expects the complaint about combining the options, not the one about the
  // binary file.
  const Case cases[] = {
      {{"--frames", "abc"}, "--frames takes a whole number from 0 to 9223372036854775807, not \"abc\""},
      {{"--frames", huge}, "--frames takes a whole number"},
      {{"--frames", "-1"}, "--frames takes"},
      {{"--seed", "-5"}, "--seed takes a whole number from 0 to 18446744073709551615, not \"-5\""},
      {{"--seed", "18446744073709551616"}, "--seed takes"},
      {{"--dt", "5"}, "--dt takes seconds from 0.000001 to 1, not \"5\""},
      {{"--dt", "nan"}, "--dt takes"},
      {{"--at-frame", "-1"}, "--at-frame takes"},
      {{"--report", "xml"}, "--report takes json, not \"xml\""},
      {{"--bogus"}, "--bogus"},
      {{"--headless", std::string(5000, 'x')}, "not expected"},
      {{"--frames"}, "--frames"},
      {{"--headless", "--frames", "1", "--scene", "Nope"},
       "unknown scene \"Nope\"; the scenes are Boot, InGameDense, InGameTest, InitSecond, Title"},
      {{"--headless", "--frames", "1", "--scene", std::string(5000, 'N')}, "unknown scene"},
      {{"--headless", "--frames", "1", "--input", binaryFile}, "not a text file"},
      {{"--headless", "--frames", "1", "--input", (dir_ / "absent.txt").string()}, "cannot open the input script"},
      {{"prefs", "set", "playerLevel", std::string(5000, 'x')}, "takes a 32-bit integer"},
      {{"--headless", "--autoplay", "--input", binaryFile}, "--autoplay plays alone; it takes no --input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back().substr(0, 40));
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, kExitUsage);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("neon-tunnel: ", 0), 0u) << r.err;
    // The first newline must also be the last character. With empty err both sides would be npos
    // and agree, so it is the prefix check above that catches a silent failure.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_LT(r.err.size(), 200u) << "echoed input is cut short: " << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

TEST_F(CommandLineTest, GoodRunsHelpAndVersionExitZero) {
  const std::vector<std::string> good[] = {
      {"--headless", "--frames", "2"},
      {"--headless", "--frames", "2", "--seed", "18446744073709551615", "--dt", "0.05", "--report", "json"},
      {"--headless", "--frames", "0", "--scene", "Title"},
      {"--headless", "--frames", "2", "--autoplay"},
      {"--help"},
      {"--version"},
  };
  for (const auto& args : good) {
    SCOPED_TRACE(args.front());
    const Result r = Run(args);
    EXPECT_EQ(r.code, kExitOk) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
  EXPECT_NE(Run({"--help"}).out.find("Exit codes"), std::string::npos);
}

TEST(QuoteInputTest, QuotesCutsAndShowsOnlyPrintableText) {
  struct Case {
    std::string in;
    size_t max;
    std::string out;
  };
  // One question mark stands for each refused byte, so the three-byte surrogate gives three. The
  // limit counts the text between the quotes: 11 characters at limit 10 become 4 + 3 dots + 3, and
  // at limit 20 the split is 9 + 3 + 8.
  const Case cases[] = {
      {"abc", 60, "\"abc\""},
      {"", 60, "\"\""},
      {"tab\there\nnl\x1b[2J", 60, "\"tab?here?nl?[2J\""},
      {"h\xc3\xa9llo \xe3\x83\x8d", 60, "\"h\xc3\xa9llo \xe3\x83\x8d\""},   // UTF-8 kept
      {"bad \xff\xc3 \xed\xa0\x80 \xc0\xaf", 60, "\"bad ?? ??? ??\""},          // broken, surrogate, overlong
      {"0123456789", 10, "\"0123456789\""},
      {"0123456789A", 10, "\"0123...89A\""},                                       // start and end kept
      {std::string(1000, 'a') + "/file.png", 20, "\"aaaaaaaaa...file.png\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteInput(c.in, c.max), c.out) << c.in.substr(0, 20);
  // The limit applies to each word, not to the message: only the 100 w's shrink to 10 characters,
  // while the whole line stays longer than that.
  EXPECT_EQ(ClipMessage("keep short " + std::string(100, 'w') + " words", 10), "keep short wwww...www words");
}

}  // namespace
}  // namespace nt::app
