/*
 * Works out the options that come from the environment or need parsing: the save folder, the
 * service switches and the window size.
 */
#include "app/RunOptions.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace nt::app {

std::string DefaultDataDir() {
  // A variable set to nothing counts as unset; otherwise the path would become "/neon-tunnel".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/neon-tunnel";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/neon-tunnel";
  return "neon-tunnel-data";
}

}  // namespace nt::app

namespace nt::app {

void ApplyServiceEnvironment(RunOptions& options) {
  // Matches exactly "1", so "0" or "true" changes nothing.
  auto on = [](const char* name) {
    const char* v = std::getenv(name);
    return v && std::strcmp(v, "1") == 0;
  };
  if (on("NEON_TUNNEL_OFFLINE")) options.offline = true;
  if (on("NEON_TUNNEL_NO_ANALYTICS")) options.noAnalytics = true;
}

bool ParseWindowSize(const std::string& text, int* width, int* height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto a = std::from_chars(begin, begin + x, w);
  auto b = std::from_chars(begin + x + 1, end, h);
  // Both halves must be used up: "x720" has no width, and in "1280x720x" the second x stops the
  // height early.
  if (a.ec != std::errc() || a.ptr != begin + x || b.ec != std::errc() || b.ptr != end) return false;
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  *width = w;
  *height = h;
  return true;
}

}  // namespace nt::app
