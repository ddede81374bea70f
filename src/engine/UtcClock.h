#pragma once
// Wall-clock UTC texts for what the services write to files. Game time never
// comes from here: these stamp records for whoever reads the files.

#include <string>

namespace nt {

class UtcClock {
 public:
  UtcClock() = delete;

  // "2024-05-01T12:34:56.789Z"
  static std::string NowIso8601();
  // "20240501T123456Z", for file names.
  static std::string CompactStamp();
};

}  // namespace nt
