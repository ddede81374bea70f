#pragma once
// The command line: the run options, and the `prefs` subcommands.

namespace nt::app {

int Main(int argc, char** argv);

}  // namespace nt::app
