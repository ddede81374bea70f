/*
 * Turns the command line into a RunOptions and hands it to RunGame, or to PrefsCommand when
 * `prefs` was chosen. CLI11 fills flags and plain strings straight into the options, while most
 * numbers land in local strings that are checked after the parse. The order is parse, `prefs`,
 * number checks, defaults, environment, run, and a check that fails returns through Usage before
 * the game is started.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <string_view>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/PrefsCommand.h"
#include "app/QuoteInput.h"
#include "app/RunOptions.h"
#include "app/Runner.h"

namespace nt::app {

namespace {

// Numbers are taken as text and read here, so that a bad one gets a short
// message with the range in plain words (and the input cut short).
template <class T>
bool ParseWhole(std::string_view text, T min, T max, T* out) {
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it can't use, so the end test is what refuses "12x",
  // and ec catches overflow. It takes no leading space or '+', and a '-' only for signed types, so
  // "-1" fails for a uint64_t. `*out` is written only on success, which lets callers pass a field
  // that already holds its default.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
  *out = v;
  return true;
}

bool ParseSeconds(std::string_view text, double min, double max, double* out) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars reads "nan" and "inf" as numbers. A NaN compares false against both limits, so
  // without isfinite it would pass the range test.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < min ||
      v > max) {
    return false;
  }
  *out = v;
  return true;
}

// Returns the exit code so that a caller can report and leave in one statement.
int Usage(std::ostream& err, std::string_view message) {
  err << "neon-tunnel: " << message << " (see --help)\n";
  return kExitUsage;
}

}  // namespace

int Main(int argc, char** argv) { return Main(argc, argv, std::cout, std::cerr); }

int Main(int argc, char** argv, std::ostream& out, std::ostream& err) {
  CLI::App cli{"Neon Tunnel: a glowing sphere, an endless tunnel, gems and lasers."};
  cli.set_version_flag("--version", "neon-tunnel " NT_VERSION);
  RunOptions o;
  // These stay text through the parse, so a malformed number is worded by the checks below and not
  // by CLI11.
  std::string frames, dt, seed, atFrame, report;
  cli.add_flag("--headless", o.headless, "Run with no window and no audio device, with a fixed frame time");
  cli.add_option("--scene", o.scene, "First scene (default: the boot scene)")->type_name("NAME");
  cli.add_option("--frames", frames, "Stop after N frames")->type_name("N");
  cli.add_option("--dt", dt, "Fixed frame time in seconds (headless; default 1/60)")->type_name("SECONDS");
  cli.add_option("--seed", seed, "Seed of every random draw (default 1 headless, time-based in a window)")
      ->type_name("N");
  cli.add_option("--data-dir", o.dataDir, "Folder of saves")->type_name("DIR");
  cli.add_option("--input", o.inputFile, "Scripted input file")->type_name("FILE");
  cli.add_option("--report", report, "Print a report on stdout at exit (json)")->type_name("FORMAT");
  cli.add_option("--log", o.logFile, "Write the debug log to FILE")->type_name("FILE");
  cli.add_flag("--verbose", o.verbose, "Print the debug log on stderr");
  bool noFocusPause = false;
  cli.add_flag("--no-focus-pause", noFocusPause, "Keep a run going when the window loses the focus");
  cli.add_option("--screenshot", o.screenshot,
                 "Render offscreen with the fixed frame time and write frame N (--at-frame) to FILE as PNG, then exit")
      ->type_name("FILE");
  cli.add_option("--at-frame", atFrame, "The frame --screenshot writes: the picture after N frames (default 0)")
      ->type_name("N");
  cli.footer("Exit codes: 0 done, 1 the run could not be done, 2 a bad command line or input file.");
  cli.add_flag("--offline", o.offline, "Play as without a network: sign-in and score reports fail, no video is ready");
  cli.add_flag("--no-analytics", o.noAnalytics, "Opt out of analytics: nothing is initialised or written");
  std::string window;
  cli.add_option("--window", window, "Window size, WIDTHxHEIGHT (headless and screenshots: the screen's size)")
      ->check([](const std::string& v) {
        // This check runs inside cli.parse, so a bad size arrives as a ParseError and leaves as a
        // usage error. The numbers read here are dropped; the size is read again after the parse.
        int w = 0, h = 0;
        return ParseWindowSize(v, &w, &h) ? std::string() : std::string("expected WIDTHxHEIGHT, each 64 to 16384");
      });
  cli.add_flag("--fullscreen", o.fullScreen, "Open in full screen (F11 or Alt+Enter switches)");
  int display = -1;
  // The option's handle is kept to tell "not given" from a value, so the -1 above never reaches
  // the options.
  auto* displayOpt = cli.add_option("--display", display, "The monitor to open on, from 0")->check(CLI::Range(0, 63));
  // Has to exist before the parse, which must know the subcommand and writes into this object's
  // fields.
  PrefsCommand prefs(cli);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end the parse too, successfully.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return cli.exit(e, out, err);
    return Usage(err, ClipMessage(e.what()));
  }
  // A --data-dir given before `prefs` is only the fallback: `--data-dir A prefs dump --data-dir B`
  // reads B.
  if (prefs.selected()) return prefs.Run(o.dataDir.empty() ? DefaultDataDir() : o.dataDir, out, err);

  constexpr int64_t kMaxFrames = std::numeric_limits<int64_t>::max();
  constexpr uint64_t kMaxSeed = std::numeric_limits<uint64_t>::max();
  // Asks whether the option was given, not whether its text is empty, so an empty value is refused
  // instead of being taken as no limit.
  if (cli.count("--frames")) {
    int64_t n = 0;
    if (!ParseWhole<int64_t>(frames, 0, kMaxFrames, &n)) {
      return Usage(err, fmt::format("--frames takes a whole number from 0 to {}, not {}", kMaxFrames, QuoteInput(frames)));
    }
    o.frames = n;
  }
  // Zero is out of range, so a fixed step moves time forward. Without the option, o.dt keeps 1/60.
  if (cli.count("--dt") && !ParseSeconds(dt, 1e-6, 1.0, &o.dt)) {
    return Usage(err, fmt::format("--dt takes seconds from 0.000001 to 1, not {}", QuoteInput(dt)));
  }
  if (cli.count("--seed")) {
    uint64_t s = 0;
    if (!ParseWhole<uint64_t>(seed, 0, kMaxSeed, &s)) {
      return Usage(err, fmt::format("--seed takes a whole number from 0 to {}, not {}", kMaxSeed, QuoteInput(seed)));
    }
    // Left unset without --seed, because RunGame picks the default by the kind of run.
    o.seed = s;
  }
  if (cli.count("--at-frame") && !ParseWhole<int64_t>(atFrame, 0, kMaxFrames, &o.atFrame)) {
    return Usage(err,
                 fmt::format("--at-frame takes a whole number from 0 to {}, not {}", kMaxFrames, QuoteInput(atFrame)));
  }
  if (cli.count("--report") && report != "json") {
    return Usage(err, fmt::format("--report takes json, not {}", QuoteInput(report)));
  }
  // Width and height are set together or not at all; RunGame applies them as the screen's size
  // only when both are there.
  if (int w = 0, h = 0; !window.empty() && ParseWindowSize(window, &w, &h)) {
    o.windowWidth = w;
    o.windowHeight = h;
  }
  if (*displayOpt) o.display = display;
  o.reportJson = report == "json";
  o.focusPause = !noFocusPause;
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  // Comes after the flags and can only switch options on, so a flag or its variable is enough by
  // itself.
  ApplyServiceEnvironment(o);
  return RunGame(o, out, err);
}

}  // namespace nt::app
