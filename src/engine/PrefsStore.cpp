#include "engine/PrefsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/FloatChars.h"
#include "engine/Log.h"

namespace nt {

namespace {

PrefsStore* g_active = nullptr;

using Json = nlohmann::json;

// The double that prints shortest while reading back as exactly `f`, so the
// file says 0.1 rather than 0.10000000149011612.
double FloatForJson(float f) { return ShortestDecimal(f); }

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
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

PrefsStore::PrefsStore(const std::filesystem::path& dataDir) : dir_(dataDir), file_(dataDir / kFileName) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) GlobalLog().Error("prefs: cannot create the data folder {}: {}", dir_.string(), ec.message());
  LoadFile();
}

PrefsStore::~PrefsStore() {
  if (g_active == this) g_active = nullptr;
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  if (const auto* v = std::get_if<int32_t>(&it->second)) return *v;
  return defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  if (const auto* v = std::get_if<float>(&it->second)) return *v;
  return defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
  }
  return std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int32_t value) { entries_.insert_or_assign(std::string(key), value); }

void PrefsStore::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    GlobalLog().Error("prefs: \"{}\" not set: {} cannot be stored", key, value);
    return;
  }
  entries_.insert_or_assign(std::string(key), value);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  entries_.insert_or_assign(std::string(key), std::string(value));
}

bool PrefsStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
  auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
}

std::string PrefsStore::ToText() const {
  using Out = nlohmann::ordered_json;  // "version" first, for whoever opens the file
  Out entries = Out::object();
  for (const auto& [key, value] : entries_) {
    Out e;
    if (const auto* i = std::get_if<int32_t>(&value)) {
      e = {{"type", "int"}, {"value", *i}};
    } else if (const auto* f = std::get_if<float>(&value)) {
      e = {{"type", "float"}, {"value", FloatForJson(*f)}};
    } else {
      e = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    entries[key] = std::move(e);
  }
  Out root = Out::object();
  root["version"] = kFormatVersion;
  root["entries"] = std::move(entries);
  // Texts are UTF-8; a stray invalid byte becomes U+FFFD rather than failing the save.
  return root.dump(2, ' ', false, Out::error_handler_t::replace) + "\n";
}

bool PrefsStore::FromText(std::string_view text) {
  entries_.clear();
  Log& log = GlobalLog();
  Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) return false;
  auto version = root.find("version");
  if (version == root.end() || !version->is_number_integer() || version->get<int64_t>() != kFormatVersion) {
    log.Error("prefs: the file has no version {} marker", kFormatVersion);
    return false;
  }
  auto entries = root.find("entries");
  if (entries == root.end() || !entries->is_object()) return false;

  for (const auto& [key, e] : entries->items()) {
    if (!e.is_object()) {
      log.Error("prefs: entry \"{}\" is not an object; skipped", key);
      continue;
    }
    auto type = e.find("type");
    auto value = e.find("value");
    if (type == e.end() || !type->is_string() || value == e.end()) {
      log.Error("prefs: entry \"{}\" lacks a type or a value; skipped", key);
      continue;
    }
    const std::string& kind = type->get_ref<const std::string&>();
    if (kind == "int") {
      bool ok = false;
      int64_t v = 0;
      if (value->is_number_integer()) {
        if (value->is_number_unsigned()) {
          uint64_t u = value->get<uint64_t>();
          ok = u <= uint64_t(std::numeric_limits<int32_t>::max());
          v = static_cast<int64_t>(u);
        } else {
          v = value->get<int64_t>();
          ok = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
        }
      }
      if (!ok) {
        log.Error("prefs: entry \"{}\" of type int holds no 32-bit integer; skipped", key);
        continue;
      }
      entries_.insert_or_assign(key, static_cast<int32_t>(v));
    } else if (kind == "float") {
      float f = value->is_number() ? static_cast<float>(value->get<double>()) : NAN;
      if (!std::isfinite(f)) {
        log.Error("prefs: entry \"{}\" of type float holds no finite float; skipped", key);
        continue;
      }
      entries_.insert_or_assign(key, f);
    } else if (kind == "string") {
      if (!value->is_string()) {
        log.Error("prefs: entry \"{}\" of type string holds no text; skipped", key);
        continue;
      }
      entries_.insert_or_assign(key, value->get<std::string>());
    } else {
      log.Error("prefs: entry \"{}\" has the unknown type \"{}\"; skipped", key, kind);
    }
  }
  return true;
}

void PrefsStore::LoadFile() {
  std::error_code ec;
  const auto st = std::filesystem::status(file_, ec);
  if (st.type() == std::filesystem::file_type::not_found) return;  // first launch
  if (ec || !std::filesystem::is_regular_file(st)) {
    MoveAside("cannot be read");
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    MoveAside("cannot be read");
    return;
  }
  if (!FromText(text.str())) MoveAside("is damaged");
}

void PrefsStore::MoveAside(const char* reason) {
  Log& log = GlobalLog();
  entries_.clear();
  std::filesystem::path aside = file_;
  aside += ".corrupt-" + UtcStamp();
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
    aside = file_;
    aside += ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
  }
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    // Keep the player's file untouched rather than overwrite it on the next commit.
    writable_ = false;
    log.Error("prefs: {} {}; it could not be moved aside ({}), so settings will not be saved this session",
              file_.string(), reason, ec.message());
    return;
  }
  log.Error("prefs: {} {}; moved to {} and starting from defaults", file_.string(), reason, aside.string());
}

bool PrefsStore::Save() {
  if (!persistent()) return true;
  Log& log = GlobalLog();
  if (!writable_) {
    log.Error("prefs: not saved: the damaged {} is still in place", file_.string());
    return false;
  }
  const std::string text = ToText();
  std::filesystem::path tmp = file_;
  tmp += ".tmp";

  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    log.Error("prefs: cannot write {}: {}", tmp.string(), std::strerror(errno));
    return false;
  }
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    log.Error("prefs: cannot write {}: {}", tmp.string(), std::strerror(err));
    ::unlink(tmp.c_str());
    return false;
  }
  if (commitInterruptForTest && !commitInterruptForTest(CommitStep::TempWritten)) return false;

  if (::rename(tmp.c_str(), file_.c_str()) != 0) {
    log.Error("prefs: cannot replace {}: {}", file_.string(), std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  if (commitInterruptForTest && !commitInterruptForTest(CommitStep::Renamed)) return false;

  // The rename is only durable once the folder's entry is on disk too.
  int dirFd = ::open(dir_.empty() ? "." : dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0 || ::fsync(dirFd) != 0) {
    log.Warning("prefs: cannot sync the folder {}: {}", dir_.string(), std::strerror(errno));
  }
  if (dirFd >= 0) ::close(dirFd);
  if (onCommitted) onCommitted();
  return true;
}

PrefsStore& PrefsStore::Active() {
  static PrefsStore memory;
  return g_active ? *g_active : memory;
}

void PrefsStore::SetActive(PrefsStore* store) { g_active = store; }

}  // namespace nt
