#include "app/RunOptions.h"

#include <cstdlib>

namespace nt::app {

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/neon-tunnel";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/neon-tunnel";
  return "neon-tunnel-data";
}

}  // namespace nt::app
