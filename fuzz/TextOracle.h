#pragma once
// Independent readings of the number and word texts the game's readers take,
// for the fuzz targets to compare against: written from the formats, not from
// the readers' code.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline std::string_view TrimBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

inline std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// [+-]?[0-9]+
inline bool IsIntegerText(std::string_view s) {
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  if (s.empty()) return false;
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// [+-]?(D+(.D*)?|.D+)([eE][+-]?D+)?  (D a decimal digit)
inline bool IsDecimalText(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exp = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++exp;
    if (exp == 0) return false;
  }
  return i == s.size();
}

// The integer an integer text denotes, when it fits an int.
inline std::optional<int> IntValue(std::string_view s) {
  if (!IsIntegerText(s)) return std::nullopt;
  const std::string z(s);
  errno = 0;
  const long long v = std::strtoll(z.c_str(), nullptr, 10);
  if (errno == ERANGE || v < -2147483648LL || v > 2147483647LL) return std::nullopt;
  return static_cast<int>(v);
}

// The nearest float to a decimal text, and whether it is in the normal range
// (strtof flags both overflow and results too small to keep full precision).
struct FloatReading {
  float value = 0;
  bool inRange = false;
};

inline FloatReading FloatValue(std::string_view s) {
  const std::string z(s);
  errno = 0;
  FloatReading r;
  r.value = std::strtof(z.c_str(), nullptr);
  r.inRange = errno != ERANGE && std::isfinite(r.value);
  return r;
}

inline bool SameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

}  // namespace fuzz
