// The round-trip digits (the WebAssembly build's, where the standard library
// lacks the floating-point to_chars) held to std::to_chars: edge values of
// both notations and of lopsided intervals, then random bit patterns.
#include "ircode/shortest_decimal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

template <typename T>
std::string ToChars(T value) {
  char digits[64];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

template <typename T>
std::string ByRoundTrip(T value) {
  std::string text;
  AppendShortestByRoundTrip(text, value);
  return text;
}

template <typename Bits, typename T>
T FromBits(Bits bits) {
  T value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(ShortestDecimal, EdgeValuesAsToChars) {
  const double doubles[] = {0.0,
                            -0.0,
                            1.0,
                            0.1,
                            1e22,
                            1e23,
                            5e-324,
                            DBL_MIN,
                            DBL_MAX,
                            1e15,
                            1e16,
                            123456789012345680.0,
                            0.000123,
                            1e-5,
                            38028.865814208984,
                            std::ldexp(1.0, 60),
                            std::ldexp(1.0, -1000),
                            9007199254740993.0,
                            std::numeric_limits<double>::infinity(),
                            -2.5e-7};
  for (const double value : doubles) EXPECT_EQ(ByRoundTrip(value), ToChars(value)) << value;
  const float floats[] = {0.0f,
                          -0.0f,
                          1.0f,
                          0.1f,
                          552.2121f,
                          8993.169f,
                          96006.016f,
                          1e10f,
                          123456792.0f,
                          1e-45f,
                          FLT_MIN,
                          FLT_MAX,
                          3.0e-39f,
                          1e-5f,
                          100.0f,
                          std::ldexp(1.0f, 90),
                          std::ldexp(1.0f, -100),
                          16777216.0f,
                          -7.0e-3f,
                          -std::numeric_limits<float>::infinity()};
  for (const float value : floats) EXPECT_EQ(ByRoundTrip(value), ToChars(value)) << value;
}

// Far from 1, without 128-bit integers (32-bit Windows), the digits come
// from printf and strtod, which are rounded correctly by glibc and musl but
// not by the C runtime of Windows; there the program uses to_chars.
#if defined(_WIN32) && !defined(__SIZEOF_INT128__)
#define SKIP_WHERE_DECIMALS_ARE_NOT_ROUNDED_CORRECTLY() \
  GTEST_SKIP() << "the C runtime's printf and strtod are not correctly rounded"
#else
#define SKIP_WHERE_DECIMALS_ARE_NOT_ROUNDED_CORRECTLY() static_cast<void>(0)
#endif

// Every power of two has an interval of values that read back which is
// narrower below than above.
TEST(ShortestDecimal, PowersOfTwoAsToChars) {
  SKIP_WHERE_DECIMALS_ARE_NOT_ROUNDED_CORRECTLY();
  for (int exponent = -149; exponent <= 127; ++exponent) {
    const float value = std::ldexp(1.0f, exponent);
    EXPECT_EQ(ByRoundTrip(value), ToChars(value)) << exponent;
  }
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    const double value = std::ldexp(1.0, exponent);
    EXPECT_EQ(ByRoundTrip(value), ToChars(value)) << exponent;
  }
}

TEST(ShortestDecimal, RandomBitPatternsAsToChars) {
  SKIP_WHERE_DECIMALS_ARE_NOT_ROUNDED_CORRECTLY();
  std::mt19937_64 random(20240611);
  int mismatches = 0;
  for (int i = 0; i < 20000 && mismatches < 10; ++i) {
    const float single = FromBits<std::uint32_t, float>(static_cast<std::uint32_t>(random()));
    const double twice = FromBits<std::uint64_t, double>(random());
    if (std::isnan(single) || std::isnan(twice)) continue;
    if (ByRoundTrip(single) != ToChars(single)) {
      ADD_FAILURE() << ToChars(single) << " written as " << ByRoundTrip(single);
      ++mismatches;
    }
    if (ByRoundTrip(twice) != ToChars(twice)) {
      ADD_FAILURE() << ToChars(twice) << " written as " << ByRoundTrip(twice);
      ++mismatches;
    }
  }
}

// Values as the JSON listing writes them: durations, whole carrier periods in
// microseconds, and carriers in Hz, 1000 times a float in kHz.
TEST(ShortestDecimal, DurationsAndCarriersAsToChars) {
  for (int frequencyWord = 0x40; frequencyWord <= 0x80; ++frequencyWord) {
    const float periodUs = static_cast<float>(frequencyWord) * 0.241246f;
    const double carrierHz = 1000.0 * static_cast<double>(1000.0f / periodUs);
    ASSERT_EQ(ByRoundTrip(carrierHz), ToChars(carrierHz)) << frequencyWord;
    for (int periods = 1; periods < 4000; periods += 7) {
      const float duration = periodUs * static_cast<float>(periods);
      ASSERT_EQ(ByRoundTrip(duration), ToChars(duration)) << frequencyWord << " " << periods;
    }
  }
}

}  // namespace
