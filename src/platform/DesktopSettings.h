#pragma once
// What the desktop remembers of its window between launches, kept in
// `desktop.json` in the data folder, apart from the game's own preferences:
//
//   {"version": 1,
//    "window": {"width": 1280, "height": 720, "x": 320, "y": 180,
//               "display": 0, "fullScreen": false},
//    "pauseOnFocusLoss": true}
//
// width and height are the windowed size (the size to come back to from full
// screen), x and y its top-left corner on the desktop. pauseOnFocusLoss
// false keeps a run going when the window loses the focus (the player edits
// it; the game only keeps it). Other keys belong to other desktop settings
// and are kept as they were.
//
// The reader is a function over text (fuzz targets call it). A file that is
// not a settings file of this version is moved aside as
// `desktop.json.corrupt-<UTC time>` with one log line, and the defaults
// apply; a single field out of range is dropped with one log line for the
// file, the others kept. Writes are atomic: a temporary file, flushed,
// synced and renamed over the old one.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace nt::platform {

struct DesktopSettings {
  static constexpr std::string_view kFileName = "desktop.json";
  static constexpr int kFormatVersion = 1;
  static constexpr int kMinSize = 64;
  static constexpr int kMaxSize = 16384;
  static constexpr int kMaxCoordinate = 65536;
  static constexpr int kMaxDisplay = 63;

  std::optional<int> width, height;  // windowed size
  std::optional<int> x, y;           // windowed top-left corner, desktop pixels
  std::optional<int> display;        // the monitor it was on
  bool fullScreen = false;
  bool pauseOnFocusLoss = true;
  // Other top-level keys, as JSON texts, written back unchanged.
  std::map<std::string, std::string> others;

  friend bool operator==(const DesktopSettings&, const DesktopSettings&) = default;
};

// Reads the file's text. False, with *why saying what is wrong, when the
// text as a whole is unreadable (out is then the defaults); fields out of
// range are left unset and named in *dropped ("width, x").
bool ParseDesktopSettings(std::string_view text, DesktopSettings* out, std::string* why, std::string* dropped);
std::string FormatDesktopSettings(const DesktopSettings& settings);

// <dir>/desktop.json: a missing file gives the defaults silently.
DesktopSettings LoadDesktopSettings(const std::filesystem::path& dir);
// False, with one log line, when it cannot be written.
bool SaveDesktopSettings(const std::filesystem::path& dir, const DesktopSettings& settings);

}  // namespace nt::platform
