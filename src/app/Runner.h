#pragma once
// Runs the game: builds the engine, registers the scenes, plays frames with
// the fixed frame time (headless) or the window loop, and prints the report.

#include <iosfwd>

#include "app/RunOptions.h"

namespace nt::app {

// Returns the process exit code (kExitOk, kExitUsage, kExitFailure). The
// report, when asked, goes to `out`; what stopped a run, to `err` (stderr
// without it).
int RunGame(const RunOptions& options, std::ostream& out, std::ostream& err);
int RunGame(const RunOptions& options, std::ostream& out);

}  // namespace nt::app
