/*
 * Checks the engine's own float reading and shortest-decimal code against the standard library,
 * case by case. Parsing runs the portable routine and std::from_chars on the same characters and
 * compares error code, length read and value bits. Shortest decimals are compared with the text
 * std::to_chars gives, read back as a double. The inputs are a list of odd texts, the powers of
 * two, some picked floats and a repeatable pseudo-random sweep.
 */
#include "engine/FloatChars.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace nt {
namespace {

// Both results as one comparable line: error, length read and the value's bits.
template <class T>
std::string Outcome(std::from_chars_result r, const char* first, T value) {
  using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  // Comparing bits rather than values tells -0 from 0, which == would treat as equal.
  Bits bits = std::bit_cast<Bits>(value);
  // NaN payloads are the library's business; only the sign is kept.
  if (std::isnan(value)) bits = std::signbit(value) ? 1 : 2;
  return std::to_string(static_cast<int>(r.ec)) + "/" + std::to_string(r.ptr - first) + "/" + std::to_string(bits);
}

template <class T>
void ExpectSameParse(const std::string& text) {
  // Both start from 42 because std::from_chars leaves the value alone on failure; a portable parse
  // that wrote something before failing would show up as a difference.
  T mine = 42, theirs = 42;
  const char* b = text.data();
  const char* e = b + text.size();
  const auto m = portable::FloatFromChars(b, e, mine);
  const auto t = std::from_chars(b, e, theirs, std::chars_format::general);
  EXPECT_EQ(Outcome(m, b, mine), Outcome(t, b, theirs)) << "\"" << text << "\" as " << sizeof(T) * 8 << " bits";
}

TEST(FloatChars, PortableParseAgreesWithTheLibrary) {
  // Many cases sit on a limit: 1e-46 is under half the smallest float (about 1.4e-45), and "1e"
  // must stop after one character, since an exponent without digits is not part of the number.
  const char* cases[] = {
      "0", "-0", "1", "-1", "0.1", ".5", "5.", "00012", "1.5e3", "1.5E-3", "1e", "1e+", "1e-", "1.5e3x", "12abc",
      "3.4028235e38", "3.4028236e38", "3.40282357e38", "1e39", "1e400", "-1e400", "1e-40", "1e-45", "1e-46",
      "1e-50", "1e-310", "1e-320", "4.9e-324", "2e-324", "0e-999", "0.0000000000000000000000000000000000000000001",
      "123456789012345678901234567890", "inf", "-inf", "INFINITY", "infin", "Infinity", "nan", "-nan", "NaN",
      "nan(abc)", "nan(a_1)", "nan(ab", "nan()", "", "-", ".", "-.", "+1", " 1", "0x10", "e5", "--1", "1..2",
      "1e5e5", "١"};
  for (const char* c : cases) {
    ExpectSameParse<float>(c);
    ExpectSameParse<double>(c);
  }
}

void ExpectSameShortest(float f) {
  const double mine = portable::ShortestDecimal(f);
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, f);
  double theirs = 0;
  std::from_chars(buf, r.ptr, theirs);
  // ASSERT leaves just this helper, so the callers' loops go on to the next float.
  ASSERT_EQ(std::bit_cast<uint64_t>(mine), std::bit_cast<uint64_t>(theirs))
      << std::string(buf, r.ptr) << " (bits " << std::bit_cast<uint32_t>(f) << ")";
}

TEST(FloatChars, PortableShortestDecimalAgreesWithToChars) {
  // Powers of two are where the interval that reads back is lopsided.
  for (int e = -149; e <= 127; ++e) {
    ExpectSameShortest(std::ldexp(1.0f, e));
    ExpectSameShortest(-std::ldexp(1.0f, e));
  }
  for (float f : {0.1f, 0.2f, 0.3f, 1.0f / 3.0f, 9.999999f, 16777216.0f, 16777217.0f, FLT_MIN, FLT_MAX,
                  std::numeric_limits<float>::denorm_min(), 0.0f, -0.0f, 123.456f, 1e10f, 3e-5f}) {
    ExpectSameShortest(f);
  }
  // A fixed spread over every exponent and mantissa.
  uint32_t x = 2463534242u;
  for (int i = 0; i < 200000; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const float f = std::bit_cast<float>(x);
    // Bit patterns with all exponent bits set are infinities or NaNs and are skipped.
    if (std::isfinite(f)) ExpectSameShortest(f);
  }
}

TEST(FloatChars, ShortestDecimalGivesTheShortText) {
  // Widening 0.1f directly would give about 0.10000000149, not the double nearest to 0.1.
  EXPECT_EQ(ShortestDecimal(0.1f), 0.1);
  EXPECT_EQ(ShortestDecimal(-2.5f), -2.5);
  EXPECT_EQ(ShortestDecimal(FLT_MAX), 3.4028235e38);
  EXPECT_TRUE(std::isinf(ShortestDecimal(INFINITY)));
}

}  // namespace
}  // namespace nt
