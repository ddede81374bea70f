#include "app/CommandLine.h"

#include <iostream>

#include <CLI/CLI.hpp>

#include "app/PrefsCommand.h"
#include "app/RunOptions.h"
#include "app/Runner.h"

namespace nt::app {

int Main(int argc, char** argv) {
  CLI::App cli{"Neon Tunnel: a glowing sphere, an endless tunnel, gems and lasers."};
  cli.set_version_flag("--version", "neon-tunnel 0.1");
  RunOptions o;
  cli.add_flag("--headless", o.headless, "Run with no window and no audio device, with a fixed frame time");
  cli.add_option("--scene", o.scene, "First scene (default: the boot scene)");
  int64_t frames = -1;
  cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--dt", o.dt, "Fixed frame time in seconds (headless)")->check(CLI::Range(1e-6, 1.0));
  uint64_t seed = 0;
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of every random draw (default 1 headless, time-based in a window)");
  cli.add_option("--data-dir", o.dataDir, "Folder of saves, local leaderboard and analytics log");
  cli.add_option("--input", o.inputFile, "Scripted input file")->check(CLI::ExistingFile);
  std::string report;
  cli.add_option("--report", report, "Print a report on stdout at exit")->check(CLI::IsMember({"json"}));
  cli.add_option("--log", o.logFile, "Write the debug log to FILE");
  cli.add_flag("--verbose", o.verbose, "Print the debug log on stderr");
  cli.add_option("--screenshot", o.screenshot, "Render offscreen with the fixed frame time and write frame N (--at-frame) to FILE as PNG, then exit");
  cli.add_option("--at-frame", o.atFrame, "The frame --screenshot writes: the picture after N frames (default 0)")
      ->check(CLI::NonNegativeNumber);
  std::string window;
  cli.add_option("--window", window, "Window size, WIDTHxHEIGHT (headless and screenshots: the screen's size)")
      ->check([](const std::string& v) {
        int w = 0, h = 0;
        return ParseWindowSize(v, &w, &h) ? std::string() : std::string("expected WIDTHxHEIGHT, each 64 to 16384");
      });
  cli.add_flag("--fullscreen", o.fullScreen, "Open in full screen (F11 or Alt+Enter switches)");
  int display = -1;
  auto* displayOpt = cli.add_option("--display", display, "The monitor to open on, from 0")->check(CLI::Range(0, 63));
  PrefsCommand prefs(cli);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  if (prefs.selected()) return prefs.Run(o.dataDir.empty() ? DefaultDataDir() : o.dataDir, std::cout, std::cerr);
  if (frames >= 0) o.frames = frames;
  if (*seedOpt) o.seed = seed;
  if (int w = 0, h = 0; !window.empty() && ParseWindowSize(window, &w, &h)) {
    o.windowWidth = w;
    o.windowHeight = h;
  }
  if (*displayOpt) o.display = display;
  o.reportJson = report == "json";
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  return RunGame(o, std::cout);
}

}  // namespace nt::app
