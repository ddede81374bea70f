#include "engine/FloatChars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <version>

namespace nt {

namespace portable {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when [p, last) starts with `word` (lower case), in any case.
bool StartsWithNoCase(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p) {
    if (p == last || Lower(*p) != *word) return false;
  }
  return true;
}

template <class T>
T FromText(const std::string& text);
template <>
float FromText<float>(const std::string& text) {
  return std::strtof(text.c_str(), nullptr);
}
template <>
double FromText<double>(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

// from_chars's grammar decides what is read; strtod only converts what it
// already accepted, so its extras (a '+', blanks, hex, the locale) never apply.
template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (StartsWithNoCase(p, last, "inf")) {
    p += 3;
    if (StartsWithNoCase(p, last, "inity")) p += 5;
    value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return {p, std::errc()};
  }
  if (StartsWithNoCase(p, last, "nan")) {
    p += 3;
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (IsDigit(*q) || (Lower(*q) >= 'a' && Lower(*q) <= 'z') || *q == '_')) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
    return {p, std::errc()};
  }
  int digits = 0;
  bool nonZero = false;
  for (; p != last && IsDigit(*p); ++p, ++digits) nonZero |= *p != '0';
  if (p != last && *p == '.') {
    ++p;
    for (; p != last && IsDigit(*p); ++p, ++digits) nonZero |= *p != '0';
  }
  if (digits == 0) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    }
  }
  const T v = FromText<T>(std::string(first, p));
  // As the C++ library does: a result that overflowed to infinity or
  // underflowed to zero is out of range; subnormals are fine.
  if (std::isinf(v) || (v == 0 && nonZero)) return {p, std::errc::result_out_of_range};
  value = v;
  return {p, std::errc()};
}

// `mantissa` (digits) times 10^exponent as a float, and whether it is `f`.
bool ReadsBackAs(long long mantissa, int exponent, float f, double* asDouble) {
  char text[48];
  std::snprintf(text, sizeof text, "%llde%d", mantissa, exponent);
  if (std::strtof(text, nullptr) != f) return false;
  *asDouble = std::strtod(text, nullptr);
  return true;
}

int DigitCount(long long v) {
  int n = 1;
  for (; v >= 10; v /= 10) ++n;
  return n;
}

// std::to_chars prints the shorter of the fixed and the scientific form (fixed
// on a tie). Fixed only differs in value where the shortest digits end before
// the point: it then writes every integer digit, those of `f` itself.
double AsToCharsReads(long long mantissa, int exponent, float f, double shortest) {
  long long m = mantissa < 0 ? -mantissa : mantissa;
  if (m == 0) return shortest;
  while (m % 10 == 0) {
    m /= 10;
    ++exponent;
  }
  const int digits = DigitCount(m);
  const int leading = exponent + digits - 1;  // the first digit's power of ten
  if (leading < 0 || digits > leading + 1) return shortest;
  const int scientific = digits + (digits > 1 ? 1 : 0) + 2 + std::max(2, DigitCount(leading));
  const int fixed = leading + 1;
  return fixed <= scientific ? static_cast<double>(f) : shortest;
}

}  // namespace

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return Parse(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return Parse(first, last, value);
}

double ShortestDecimal(float f) {
  if (!std::isfinite(f) || f == 0) return static_cast<double>(f);
  // The shortest digit count first. At each count, the correctly rounded
  // decimal is the nearest candidate; next to a power of two the interval
  // that reads back is lopsided, so a neighbour one unit away can read back
  // where the nearest does not.
  for (int precision = 1; precision <= 9; ++precision) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(f));
    // text is [-]d.ddde±x: the digits as one integer, and the exponent of its last digit.
    long long mantissa = 0;
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    for (; *p && *p != 'e'; ++p) {
      if (IsDigit(*p)) mantissa = mantissa * 10 + (*p - '0');
    }
    const int exponent = std::atoi(p + 1) - (precision - 1);
    if (negative) mantissa = -mantissa;
    double d = 0;
    if (ReadsBackAs(mantissa, exponent, f, &d)) return AsToCharsReads(mantissa, exponent, f, d);
    double below = 0, above = 0;
    const bool b = ReadsBackAs(mantissa - 1, exponent, f, &below);
    const bool a = ReadsBackAs(mantissa + 1, exponent, f, &above);
    // Both can only happen at the widest intervals; the nearer one wins.
    const bool useAbove =
        a && (!b || std::fabs(above - static_cast<double>(f)) < std::fabs(below - static_cast<double>(f)));
    if (useAbove) return AsToCharsReads(mantissa + 1, exponent, f, above);
    if (b) return AsToCharsReads(mantissa - 1, exponent, f, below);
  }
  return static_cast<double>(f);
}

}  // namespace portable

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value, std::chars_format::general);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value, std::chars_format::general);
}

double ShortestDecimal(float f) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  const auto back = std::from_chars(buf, res.ptr, d);
  if (res.ec == std::errc() && back.ec == std::errc() && static_cast<float>(d) == f) return d;
  return static_cast<double>(f);
}

#else

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return portable::FloatFromChars(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return portable::FloatFromChars(first, last, value);
}

double ShortestDecimal(float f) { return portable::ShortestDecimal(f); }

#endif

}  // namespace nt
