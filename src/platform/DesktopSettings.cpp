/*
 * Turns the window settings into JSON text and back, and moves that text through AtomicFile.
 * Loading parses the file field by field and, when the text as a whole is unusable, moves it aside
 * and gives the defaults. Saving formats the settings and replaces the file. Parsing and
 * formatting touch neither files nor the log; loading and saving do both. Top-level keys unknown
 * here pass through both ways as JSON text.
 */
#include "platform/DesktopSettings.h"

#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace nt::platform {

namespace {

using Json = nlohmann::json;

// An integer field within [lo, hi]; anything else is dropped.
void ReadInt(const Json& window, const char* key, int lo, int hi, std::optional<int>* out, std::string* dropped) {
  auto it = window.find(key);
  if (it == window.end()) return;
  // A number written as 1280.0 parses as floating point, so it is dropped like a wrong type.
  if (it->is_number_integer()) {
    // Capped before the cast: 18446744073709551615 would otherwise turn into -1, which is a valid
    // x or y. Capped, it stays far above hi and is dropped.
    const int64_t v = it->is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(it->get<uint64_t>(), INT64_MAX))
                                               : it->get<int64_t>();
    if (v >= lo && v <= hi) {
      *out = static_cast<int>(v);
      return;
    }
  }
  if (!dropped->empty()) *dropped += ", ";
  *dropped += key;
}

}  // namespace

bool ParseDesktopSettings(std::string_view text, DesktopSettings* out, std::string* why, std::string* dropped) {
  *out = DesktopSettings{};
  dropped->clear();
  const Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    *why = "it is not a JSON object";
    return false;
  }
  auto version = root.find("version");
  // The integer test comes before get, which would throw on a string or an object.
  if (version == root.end() || !version->is_number_integer() ||
      version->get<int64_t>() != DesktopSettings::kFormatVersion) {
    *why = "it has no version 1 marker";
    return false;
  }
  // Filled apart from *out and moved there at the end, so a failure further down still leaves *out
  // at the defaults.
  DesktopSettings s;
  for (const auto& [key, value] : root.items()) {
    if (key != "version" && key != "window" && key != "pauseOnFocusLoss") s.others[key] = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  auto window = root.find("window");
  if (window != root.end()) {
    if (!window->is_object()) {
      *why = "its \"window\" is not an object";
      return false;
    }
    using D = DesktopSettings;
    ReadInt(*window, "width", D::kMinSize, D::kMaxSize, &s.width, dropped);
    ReadInt(*window, "height", D::kMinSize, D::kMaxSize, &s.height, dropped);
    ReadInt(*window, "x", -D::kMaxCoordinate, D::kMaxCoordinate, &s.x, dropped);
    ReadInt(*window, "y", -D::kMaxCoordinate, D::kMaxCoordinate, &s.y, dropped);
    ReadInt(*window, "display", 0, D::kMaxDisplay, &s.display, dropped);
    // A size or a corner is only of use whole.
    if (s.width.has_value() != s.height.has_value()) s.width = s.height = std::nullopt;
    // With x 320 and y 70000, ReadInt drops y and this clears x as well; only y is named in
    // *dropped.
    if (s.x.has_value() != s.y.has_value()) s.x = s.y = std::nullopt;
    if (auto f = window->find("fullScreen"); f != window->end()) {
      if (f->is_boolean()) {
        s.fullScreen = f->get<bool>();
      } else {
        if (!dropped->empty()) *dropped += ", ";
        *dropped += "fullScreen";
      }
    }
  }
  if (auto p = root.find("pauseOnFocusLoss"); p != root.end()) {
    if (p->is_boolean()) {
      s.pauseOnFocusLoss = p->get<bool>();
    } else {
      if (!dropped->empty()) *dropped += ", ";
      *dropped += "pauseOnFocusLoss";
    }
  }
  *out = std::move(s);
  return true;
}

std::string FormatDesktopSettings(const DesktopSettings& s) {
  using Out = nlohmann::ordered_json;
  // The ordered type keeps keys in the order they are added, so version comes first in the file.
  Out root = Out::object();
  root["version"] = DesktopSettings::kFormatVersion;
  Out window = Out::object();
  // Half a size is left out, since the parser would discard it anyway.
  if (s.width && s.height) {
    window["width"] = *s.width;
    window["height"] = *s.height;
  }
  if (s.x && s.y) {
    window["x"] = *s.x;
    window["y"] = *s.y;
  }
  if (s.display) window["display"] = *s.display;
  window["fullScreen"] = s.fullScreen;
  root["window"] = std::move(window);
  root["pauseOnFocusLoss"] = s.pauseOnFocusLoss;
  for (const auto& [key, text] : s.others) {
    // A text that does not parse is left out, so it cannot spoil the whole file. A key equal to
    // one set above would replace that value; the parser avoids this by not storing those three
    // names in others.
    Out value = Out::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!value.is_discarded()) root[key] = std::move(value);
  }
  return root.dump(2) + "\n";
}

DesktopSettings LoadDesktopSettings(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / DesktopSettings::kFileName;
  std::string text;
  bool exists = false;
  const bool read = AtomicFile::Read(file, text, exists);
  if (!exists) return {};
  DesktopSettings s;
  // This first reason stands when the read fails, because the parse is then skipped; a failed
  // parse puts its own in place.
  std::string why = "it cannot be read", dropped;
  if (read && ParseDesktopSettings(text, &s, &why, &dropped)) {
    if (!dropped.empty()) GlobalLog().Warning("{}: ignoring {} (out of range)", file.string(), dropped);
    return s;
  }
  // Kept for whoever wants to look; the next save starts a fresh file.
  std::string error;
  const std::filesystem::path aside = AtomicFile::MoveAside(file, error);
  if (aside.empty()) {
    GlobalLog().Warning("{}: {}; using the default window", file.string(), why);
  } else {
    GlobalLog().Warning("{}: {}; moved to {}, using the default window", file.string(), why, aside.string());
  }
  return {};
}

bool SaveDesktopSettings(const std::filesystem::path& dir, const DesktopSettings& settings) {
  std::error_code ec;
  // ec only keeps this call from throwing. Whether the save worked is decided by the write below,
  // which also gives the reason that is logged.
  std::filesystem::create_directories(dir, ec);
  AtomicFile::Failure failure;
  if (!AtomicFile::Write(dir / DesktopSettings::kFileName, FormatDesktopSettings(settings), failure)) {
    GlobalLog().Warning("Window settings not saved: {}", failure.Text());
    return false;
  }
  return true;
}

}  // namespace nt::platform
