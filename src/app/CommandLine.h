#pragma once
// The command line: the run options, and the `prefs` subcommands.

#include <iosfwd>

namespace nt::app {

// Parses the command line and runs what it asks; returns the exit code
// (kExitOk, kExitUsage, kExitFailure of RunOptions.h). Help and reports go
// to `out`, messages to `err` (std::cout and std::cerr without them).
int Main(int argc, char** argv);
int Main(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace nt::app
