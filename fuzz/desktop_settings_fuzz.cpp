// Feeds arbitrary bytes to the desktop settings reader and compares what it
// reads with what the format allows, read independently with nlohmann::json:
// the file reads when it is an object with "version": 1 whose "window", if
// there, is an object. Then width and height are whole numbers of 64 to
// 16384, x and y of -65536 to 65536, display of 0 to 63, each pair kept only
// whole; fullScreen and pauseOnFocusLoss are booleans (false and true when
// absent); anything else of those is dropped and named, in the order of the
// fields; every other top-level key is kept as it was. What reads must write
// back to a text that reads to the same settings, with nothing dropped.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/DesktopSettings.h"

namespace {

using Json = nlohmann::json;
using nt::platform::DesktopSettings;

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "desktop_settings_fuzz: %s\n", what.c_str());
  std::abort();
}

// An integer whose decimal form reads as an int64_t within [lo, hi].
std::optional<int> WholeIn(const Json& v, int64_t lo, int64_t hi) {
  if (!v.is_number_integer()) return std::nullopt;
  const std::string text = v.dump();
  int64_t n = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), n);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || n < lo || n > hi) return std::nullopt;
  return static_cast<int>(n);
}

void Name(std::string* names, const char* key) {
  if (!names->empty()) *names += ", ";
  *names += key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  DesktopSettings got;
  std::string why, dropped;
  const bool read = nt::platform::ParseDesktopSettings(text, &got, &why, &dropped);

  const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  const bool readable = !root.is_discarded() && root.is_object() && root.contains("version") &&
                        WholeIn(root["version"], 1, 1).has_value() &&
                        (!root.contains("window") || root["window"].is_object());
  if (read != readable) Finding(readable ? "a settings file was refused: " + why : "a non-file was read");
  if (!read) {
    if (!(got == DesktopSettings{})) Finding("a refused file left settings other than the defaults");
    if (why.empty()) Finding("a refused file has no reason");
    return 0;
  }

  DesktopSettings want;
  std::string names;
  if (root.contains("window")) {
    const Json& w = root["window"];
    using D = DesktopSettings;
    struct Field {
      const char* key;
      int64_t lo, hi;
      std::optional<int>* out;
    };
    const Field fields[] = {{"width", D::kMinSize, D::kMaxSize, &want.width},
                            {"height", D::kMinSize, D::kMaxSize, &want.height},
                            {"x", -D::kMaxCoordinate, D::kMaxCoordinate, &want.x},
                            {"y", -D::kMaxCoordinate, D::kMaxCoordinate, &want.y},
                            {"display", 0, D::kMaxDisplay, &want.display}};
    for (const Field& f : fields) {
      if (!w.contains(f.key)) continue;
      *f.out = WholeIn(w[f.key], f.lo, f.hi);
      if (!*f.out) Name(&names, f.key);
    }
    if (want.width.has_value() != want.height.has_value()) want.width = want.height = std::nullopt;
    if (want.x.has_value() != want.y.has_value()) want.x = want.y = std::nullopt;
    if (w.contains("fullScreen")) {
      if (w["fullScreen"].is_boolean()) {
        want.fullScreen = w["fullScreen"].get<bool>();
      } else {
        Name(&names, "fullScreen");
      }
    }
  }
  if (root.contains("pauseOnFocusLoss")) {
    if (root["pauseOnFocusLoss"].is_boolean()) {
      want.pauseOnFocusLoss = root["pauseOnFocusLoss"].get<bool>();
    } else {
      Name(&names, "pauseOnFocusLoss");
    }
  }
  if (got.width != want.width || got.height != want.height) Finding("the window's size is not the file's");
  if (got.x != want.x || got.y != want.y) Finding("the window's corner is not the file's");
  if (got.display != want.display) Finding("the display is not the file's");
  if (got.fullScreen != want.fullScreen) Finding("full screen is not the file's");
  if (got.pauseOnFocusLoss != want.pauseOnFocusLoss) Finding("pausing on focus loss is not the file's");
  if (dropped != names) Finding("dropped \"" + dropped + "\", not \"" + names + "\"");

  // Every other key, as it was.
  size_t others = 0;
  for (const auto& [key, value] : root.items()) {
    if (key == "version" || key == "window" || key == "pauseOnFocusLoss") continue;
    ++others;
    auto it = got.others.find(key);
    if (it == got.others.end()) Finding("the setting \"" + key + "\" was lost");
    const Json kept = Json::parse(it->second, nullptr, /*allow_exceptions=*/false);
    if (kept.is_discarded() || kept != value) Finding("the setting \"" + key + "\" changed");
  }
  if (got.others.size() != others) Finding("settings came from nowhere");

  // Written back, it reads the same, with nothing dropped.
  const std::string again = nt::platform::FormatDesktopSettings(got);
  DesktopSettings reread;
  std::string whyAgain, droppedAgain;
  if (!nt::platform::ParseDesktopSettings(again, &reread, &whyAgain, &droppedAgain)) {
    Finding("what was read does not read back: " + whyAgain);
  }
  if (!droppedAgain.empty()) Finding("what was read drops " + droppedAgain + " when read back");
  if (!(reread == got)) {
    // The kept settings are compared by value: their texts may be spaced anew.
    DesktopSettings a = reread, b = got;
    a.others.clear();
    b.others.clear();
    if (!(a == b) || reread.others.size() != got.others.size()) Finding("what was read reads back differently");
    for (const auto& [key, textGot] : got.others) {
      auto it = reread.others.find(key);
      if (it == reread.others.end() || Json::parse(it->second) != Json::parse(textGot)) {
        Finding("the setting \"" + key + "\" reads back differently");
      }
    }
  }
  return 0;
}
