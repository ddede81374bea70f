/*
 * Reads the system clock once per call, splits the count into UTC calendar fields and
 * milliseconds, and formats them in one of two layouts.
 */
#include "engine/UtcClock.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace nt {

namespace {
std::tm UtcNow(int& millis) {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // The second remainder keeps millis in 0..999 for a clock set before 1970 too: ms = -1 gives (-1
  // + 1000) % 1000 = 999, and the seconds below become (-1 - 999) / 1000 = -1, with nothing left
  // to round.
  millis = static_cast<int>(((ms % 1000) + 1000) % 1000);
  // Seconds and milliseconds from the same count, so they always agree.
  const auto secs = static_cast<std::time_t>((ms - millis) / 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  return tm;
}
}  // namespace

std::string UtcClock::NowIso8601() {
  int millis = 0;
  std::tm tm = UtcNow(millis);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
}

std::string UtcClock::CompactStamp() {
  int millis = 0;
  std::tm tm = UtcNow(millis);
  return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                     tm.tm_min, tm.tm_sec);
}

}  // namespace nt
