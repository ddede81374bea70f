#pragma once
// Floating-point text for saves: std::from_chars and std::to_chars where the
// C++ library has them for floating point, and a portable version on the
// strtod family where it does not (the browser build's library lacks them).
// Both give the same values, so a save reads and writes the same bytes on
// every platform. Not for per-frame paths: the portable version may allocate.

#include <charconv>

namespace nt {

// std::from_chars (general format) for float and double: an optional '-',
// digits with an optional point and exponent, or inf, infinity, nan,
// nan(chars). ptr ends the longest match; on an error `value` is untouched.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

// The double nearest the shortest decimal that reads back as exactly `f`
// (std::to_chars's text, read as a double): 0.1f gives 0.1, not
// 0.10000000149011612. Infinities and NaN come back as they are.
double ShortestDecimal(float f);

// The strtod versions, built everywhere so that tests compare them with the
// library's.
namespace portable {
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
double ShortestDecimal(float f);
}  // namespace portable

}  // namespace nt
