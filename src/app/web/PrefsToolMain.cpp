// `neon-tunnel-prefs prefs dump|set ...` under Node: the browser build's store
// (its crypto backend, its float text) on the real file system, so a check can
// read a desktop save with it and the other way round.

#include <CLI/CLI.hpp>

#include <iostream>

#include "app/PrefsCommand.h"

int main(int argc, char** argv) {
  CLI::App cli{"The browser build's preference store"};
  nt::app::PrefsCommand prefs(cli);
  cli.require_subcommand(1);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  return prefs.Run("neon-tunnel-data", std::cout, std::cerr);
}
