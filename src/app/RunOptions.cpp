#include "app/RunOptions.h"

#include <cstdlib>
#include <cstring>

namespace nt::app {

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/neon-tunnel";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/neon-tunnel";
  return "neon-tunnel-data";
}

}  // namespace nt::app

namespace nt::app {

void ApplyServiceEnvironment(RunOptions& options) {
  auto on = [](const char* name) {
    const char* v = std::getenv(name);
    return v && std::strcmp(v, "1") == 0;
  };
  if (on("NEON_TUNNEL_OFFLINE")) options.offline = true;
  if (on("NEON_TUNNEL_NO_ANALYTICS")) options.noAnalytics = true;
}

}  // namespace nt::app
