#include "platform/DesktopSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace nt::platform {

namespace {

using Json = nlohmann::json;

// An integer field within [lo, hi]; anything else is dropped.
void ReadInt(const Json& window, const char* key, int lo, int hi, std::optional<int>* out, std::string* dropped) {
  auto it = window.find(key);
  if (it == window.end()) return;
  if (it->is_number_integer()) {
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

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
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
  if (version == root.end() || !version->is_number_integer() ||
      version->get<int64_t>() != DesktopSettings::kFormatVersion) {
    *why = "it has no version 1 marker";
    return false;
  }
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
  Out root = Out::object();
  root["version"] = DesktopSettings::kFormatVersion;
  Out window = Out::object();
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
    Out value = Out::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!value.is_discarded()) root[key] = std::move(value);
  }
  return root.dump(2) + "\n";
}

DesktopSettings LoadDesktopSettings(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / DesktopSettings::kFileName;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return {};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  DesktopSettings s;
  std::string why = "it cannot be read", dropped;
  if (in && !in.bad() && ParseDesktopSettings(text.str(), &s, &why, &dropped)) {
    if (!dropped.empty()) GlobalLog().Warning("{}: ignoring {} (out of range)", file.string(), dropped);
    return s;
  }
  // Kept for whoever wants to look; the next save starts a fresh file.
  std::filesystem::path aside = file;
  aside += ".corrupt-" + UtcStamp();
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    GlobalLog().Warning("{}: {}; using the default window", file.string(), why);
  } else {
    GlobalLog().Warning("{}: {}; moved to {}, using the default window", file.string(), why, aside.string());
  }
  return {};
}

bool SaveDesktopSettings(const std::filesystem::path& dir, const DesktopSettings& settings) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path file = dir / DesktopSettings::kFileName;
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  const std::string text = FormatDesktopSettings(settings);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    GlobalLog().Warning("Window settings not saved: {}: {}", tmp.string(), std::strerror(errno));
    return false;
  }
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok || ::rename(tmp.c_str(), file.c_str()) != 0) {
    if (ok) err = errno;
    GlobalLog().Warning("Window settings not saved: {}: {}", file.string(), std::strerror(err));
    ::unlink(tmp.c_str());
    return false;
  }
  const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace nt::platform
