#pragma once
// Runs the game: builds the engine, registers the scenes, plays frames with
// the fixed frame time (headless) or the window loop, and prints the report.

#include <iosfwd>

#include "app/RunOptions.h"

namespace nt::app {

// Returns the process exit code. The report, when asked, goes to `out`.
int RunGame(const RunOptions& options, std::ostream& out);

}  // namespace nt::app
