// Feeds arbitrary bytes to the preference file loader and compares what it
// loads with what the format allows, read independently with nlohmann::json:
// the file loads when it is an object with "version": 1 and an "entries"
// object, and each entry loads exactly when its value is representable in its
// declared kind, and then as the source value. Whatever loads must also write
// back to a text that loads to the same map.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/PrefsStore.h"

namespace {

using Json = nlohmann::json;
using Value = nt::PrefsStore::Value;

[[noreturn]] void Finding(const std::string& what, const std::string& key) {
  std::fprintf(stderr, "prefs_file_fuzz: %s (entry \"%s\")\n", what.c_str(), key.c_str());
  std::abort();
}

// A JSON integer fits when its decimal form reads as an int32_t; the
// accepted value must print as that same decimal.
bool FitsInt32(const Json& v) {
  if (!v.is_number_integer()) return false;
  const std::string text = v.dump();
  int32_t out = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), out);
  return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

// Numbers round to the nearest float; from 2^128 - 2^103 up (halfway between
// the largest float and 2^128) that is infinity, which has no JSON form.
bool FitsFloat(const Json& v) {
  if (!v.is_number()) return false;
  const long double limit = std::ldexp(1.0L, 128) - std::ldexp(1.0L, 103);
  return std::fabs(static_cast<long double>(v.get<double>())) < limit;
}

// `f` is a nearest float to `d`: no neighbour of f is closer.
bool NearestFloat(float f, double d) {
  if (!std::isfinite(f)) return false;
  const long double err = std::fabs(static_cast<long double>(f) - d);
  for (float n : {std::nextafter(f, INFINITY), std::nextafter(f, -INFINITY)}) {
    if (std::isfinite(n) && std::fabs(static_cast<long double>(n) - d) < err) return false;
  }
  return true;
}

void CheckEntry(const std::string& key, const Json& e, const nt::PrefsStore& store) {
  const auto& loaded = store.entries();
  const auto it = loaded.find(key);
  const Value* got = it == loaded.end() ? nullptr : &it->second;

  const bool shaped = e.is_object() && e.contains("type") && e["type"].is_string() && e.contains("value");
  const std::string kind = shaped ? e["type"].get<std::string>() : "";
  const Json value = shaped ? e["value"] : Json();

  if (kind == "int" && FitsInt32(value)) {
    const int32_t* v = got ? std::get_if<int32_t>(got) : nullptr;
    if (!v) Finding("an int that fits 32 bits was not loaded as an int", key);
    if (std::to_string(*v) != value.dump()) Finding("int loaded as " + std::to_string(*v) + ", not " + value.dump(), key);
  } else if (kind == "float" && FitsFloat(value)) {
    const float* v = got ? std::get_if<float>(got) : nullptr;
    if (!v) Finding("a float in range was not loaded as a float", key);
    if (!NearestFloat(*v, value.get<double>())) Finding("float loaded as another value than " + value.dump(), key);
  } else if (kind == "string" && value.is_string()) {
    const std::string* v = got ? std::get_if<std::string>(got) : nullptr;
    if (!v) Finding("a string was not loaded as a string", key);
    if (*v != value.get<std::string>()) Finding("string loaded with other text", key);
  } else if (got) {
    Finding("a value its kind cannot hold was loaded", key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Far below any size limit the loader sets, so every input is judged on its content.
  if (size > (1u << 20)) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  nt::PrefsStore first;
  const bool loaded = first.FromText(text);

  const Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  const bool wellFormed = !root.is_discarded() && root.is_object() && root.contains("version") &&
                          root["version"].is_number_integer() && root["version"].dump() == "1" &&
                          root.contains("entries") && root["entries"].is_object();
  if (!wellFormed) {
    if (loaded) Finding("a file without the version 1 marker and entries object was loaded", "");
    if (first.size() != 0) Finding("a rejected file left entries behind", "");
    return 0;
  }
  if (!loaded) Finding("a well-formed file was rejected", "");

  size_t loadable = 0;
  for (const auto& [key, e] : root["entries"].items()) {
    CheckEntry(key, e, first);
    loadable += first.entries().count(key);
  }
  if (loadable != first.size()) Finding("the store holds keys the file does not", "");

  nt::PrefsStore second;
  if (!second.FromText(first.ToText())) Finding("a saved store does not load back", "");
  if (second.entries() != first.entries()) Finding("a saved store loads back different", "");
  return 0;
}
