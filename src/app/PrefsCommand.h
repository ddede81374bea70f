#pragma once
// `neon-tunnel prefs dump|set`: reads or writes the saved settings in a data
// folder the way the game itself does.
//
//   prefs dump [--data-dir DIR]          one JSON object: every key and its value
//   prefs set KEY VALUE [--data-dir DIR] writes one key in its own store and commits

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace nt::app {

class PrefsCommand {
 public:
  // Adds the `prefs` subcommand to `cli`, which must outlive this object.
  explicit PrefsCommand(CLI::App& cli);

  // True after parsing when the command line chose `prefs`.
  bool selected() const;
  // Runs the chosen action. `fallbackDataDir` is used when the subcommand was
  // given no --data-dir. Returns the exit code; errors go to `err`.
  int Run(const std::string& fallbackDataDir, std::ostream& out, std::ostream& err) const;

 private:
  int Dump(std::ostream& out) const;
  int Set(std::ostream& err) const;

  CLI::App* prefs_ = nullptr;
  CLI::App* dump_ = nullptr;
  CLI::App* set_ = nullptr;
  std::string dataDir_;
  std::string key_;
  std::string value_;
};

}  // namespace nt::app
