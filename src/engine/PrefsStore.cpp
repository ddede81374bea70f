#include "engine/PrefsStore.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/FloatChars.h"
#include "engine/Log.h"

namespace nt {

namespace {

PrefsStore* g_active = nullptr;

using Json = nlohmann::json;

// The double that prints shortest while reading back as exactly `f`, so the
// file says 0.1 rather than 0.10000000149011612.
double FloatForJson(float f) { return ShortestDecimal(f); }

}  // namespace

PrefsStore::PrefsStore(const std::filesystem::path& dataDir) : dir_(dataDir), file_(dataDir / kFileName) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) {
    writeProblem_ = ec.message();
    GlobalLog().Error("prefs: cannot create the data folder {}: {}; progress will not be saved", dir_.string(),
                      writeProblem_);
  } else if (::access(dir_.c_str(), W_OK) != 0) {
    writeProblem_ = std::strerror(errno);
    GlobalLog().Error("prefs: the data folder {} cannot be written: {}; progress will not be saved", dir_.string(),
                      writeProblem_);
  }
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

std::string PrefsStore::ToText() const { return Serialize(true); }

std::string PrefsStore::Serialize(bool indented) const {
  // The entries go into a sorted object (the map's own order, so each insert
  // is cheap); an insertion-ordered one searches its keys on every insert,
  // which made a commit of a large store take seconds.
  Json entries = Json::object();
  for (const auto& [key, value] : entries_) {
    Json e;
    if (const auto* i = std::get_if<int32_t>(&value)) {
      e = {{"type", "int"}, {"value", *i}};
    } else if (const auto* f = std::get_if<float>(&value)) {
      e = {{"type", "float"}, {"value", FloatForJson(*f)}};
    } else {
      e = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    entries.emplace(key, std::move(e));
  }
  // "version" first, for whoever opens the file. Texts are UTF-8; a stray
  // invalid byte becomes U+FFFD rather than failing the save.
  const std::string body = entries.dump(indented ? 2 : -1, ' ', false, Json::error_handler_t::replace);
  if (!indented) return fmt::format("{{\"version\":{},\"entries\":{}}}\n", kFormatVersion, body);
  std::string text = fmt::format("{{\n  \"version\": {},\n  \"entries\": ", kFormatVersion);
  text.reserve(body.size() + body.size() / 8 + 64);
  // Nest the entries one level deeper. A dump has no raw line breaks inside
  // texts (they are escaped), so every one of them is layout.
  for (char c : body) {
    text += c;
    if (c == '\n') text += "  ";
  }
  text += "\n}\n";
  return text;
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
  // No save of this game comes near this size; a file past it is damage (or
  // someone else's data) and reading it would stall the start.
  const auto bytes = std::filesystem::file_size(file_, ec);
  if (!ec && bytes > kMaxFileBytes) {
    MoveAside("is too large to be a save");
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
  std::string error;
  const std::filesystem::path aside = AtomicFile::MoveAside(file_, error);
  if (aside.empty()) {
    // Keep the player's file untouched rather than overwrite it on the next commit.
    writable_ = false;
    log.Error("prefs: {} {}; it could not be moved aside ({}), so settings will not be saved this session",
              file_.string(), reason, error);
    return;
  }
  log.Error("prefs: {} {}; moved to {} and starting from defaults", file_.string(), reason, aside.string());
}

bool PrefsStore::Save() {
  if (!persistent()) return true;
  Log& log = GlobalLog();
  if (!writable_) {
    writeProblem_ = "the damaged prefs.json could not be moved aside";
    log.Error("prefs: not saved: the damaged {} is still in place", file_.string());
    return false;
  }
  std::string text = Serialize(true);
  if (text.size() > kMaxFileBytes) {
    // The next start would refuse a file this large and lose every entry;
    // the compact form may still fit, otherwise the old file stays.
    text = Serialize(false);
    if (text.size() > kMaxFileBytes) {
      writeProblem_ = "the settings are too large to save";
      log.Error("prefs: not saved: {} entries take {} bytes, more than a save may hold", entries_.size(),
                text.size());
      return false;
    }
  }
  AtomicFile::Failure failure;
  if (!AtomicFile::Write(file_, text, failure, commitInterruptForTest)) {
    if (failure.what.empty()) return false;  // interrupted, as a power cut would
    writeProblem_ = failure.reason;
    log.Error("prefs: {}", failure.Text());
    return false;
  }
  writeProblem_.clear();
  return true;
}

PrefsStore& PrefsStore::Active() {
  static PrefsStore memory;
  return g_active ? *g_active : memory;
}

void PrefsStore::SetActive(PrefsStore* store) { g_active = store; }

}  // namespace nt
