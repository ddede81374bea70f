#pragma once
// Everything the command line decides about a run.

#include <cstdint>
#include <optional>
#include <string>

namespace nt::app {

struct RunOptions {
  bool headless = false;
  std::string scene;             // first scene; empty = the boot scene
  std::optional<int64_t> frames; // stop after this many frames
  double dt = 1.0 / 60.0;        // fixed frame time headless
  std::optional<uint64_t> seed;  // default 1 headless, time-based in a window
  std::string dataDir;           // empty = the platform default
  std::string inputFile;
  bool reportJson = false;
  std::string logFile;
  bool verbose = false;
  bool focusPause = true;        // a window that loses the focus pauses a run being played
  std::string screenshot;        // write frame atFrame as PNG and exit
  int64_t atFrame = 0;
  bool offline = false;          // sign-ins and score reports fail, no video placement is ready
  bool noAnalytics = false;      // the player opted out: nothing is initialised or written
  // The window: its size (headless and screenshots: the screen's size), full
  // screen, and the display to open on. Unset: as the last launch left it.
  std::optional<int> windowWidth, windowHeight;
  bool fullScreen = false;
  std::optional<int> display;
};

// "1280x720" to a window size within 64..16384 each way; false otherwise.
bool ParseWindowSize(const std::string& text, int* width, int* height);

// NEON_TUNNEL_OFFLINE=1 and NEON_TUNNEL_NO_ANALYTICS=1 set what their flags set.
void ApplyServiceEnvironment(RunOptions& options);

// Exit codes of the process, for scripts.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the run could not be done (no display, a file not written)
inline constexpr int kExitUsage = 2;    // the command line, or a file it names, is wrong

// $XDG_DATA_HOME/neon-tunnel, else ~/.local/share/neon-tunnel, else ./neon-tunnel-data.
std::string DefaultDataDir();

}  // namespace nt::app
