#include "ircode/shortest_decimal.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A positive decimal: digits x 10^exponent.
struct Decimal {
  std::uint64_t digits;
  int exponent;
};

// A float or double as an integer times a power of two, with the values
// that read back as it: the interval (low, high) around it, ends included
// when its significand is even (reading rounds ties to even). All three are
// scaled by 4, so that the lower end of a power of two (a quarter of a unit
// below, where the units halve) is an integer too.
struct Binary {
  std::uint64_t value, low, high;  // times 2^exponent
  int exponent;
  bool endsReadBack;
};

template <typename T>
Binary BinaryOf(T value) {
  constexpr bool kSingle = sizeof(T) == sizeof(float);
  constexpr int kFractionBits = kSingle ? 23 : 52;
  constexpr int kExponentBias = kSingle ? 127 : 1023;
  std::uint64_t bits = 0;
  if constexpr (kSingle) {
    std::uint32_t single;
    std::memcpy(&single, &value, sizeof single);
    bits = single;
  } else {
    std::memcpy(&bits, &value, sizeof bits);
  }
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << kFractionBits) - 1);
  const int biased = static_cast<int>(bits >> kFractionBits) & (2 * kExponentBias + 1);
  std::uint64_t significand = fraction;
  int exponent = 1 - kExponentBias - kFractionBits;
  if (biased != 0) {
    significand |= std::uint64_t{1} << kFractionBits;
    exponent = biased - kExponentBias - kFractionBits;
  }
  const bool narrowBelow = fraction == 0 && biased > 1;
  return {4 * significand, 4 * significand - (narrowBelow ? 1 : 2), 4 * significand + 2,
          exponent - 2, significand % 2 == 0};
}

// Digits that always read back: 9 for a float, 17 for a double.
template <typename T>
constexpr int kRoundTripDigits = sizeof(T) == sizeof(float) ? 9 : 17;

#ifdef __SIZEOF_INT128__
using Wide = unsigned __int128;
constexpr int kWideBits = 128;

constexpr int kLargestWidePower = 38;  // 10^38 < 2^128
struct WidePowers {
  Wide of[kLargestWidePower + 1];
  int bits[kLargestWidePower + 1];  // bits of each power
};
constexpr WidePowers MakeWidePowers() {
  WidePowers powers{};
  Wide power = 1;
  for (int i = 0; i <= kLargestWidePower; ++i, power *= 10) {
    powers.of[i] = power;
    int bits = 0;
    for (Wide rest = power; rest != 0; rest >>= 1) ++bits;
    powers.bits[i] = bits;
  }
  return powers;
}
constexpr WidePowers kPowersOfTen = MakeWidePowers();

int BitsOf(std::uint64_t value) {
  int bits = 0;
  for (; value != 0; value >>= 1) ++bits;
  return bits;
}

// number x 2^exponent / 10^decimalExponent as a quotient and a remainder
// over a divisor, exactly; false where a term would not fit.
struct Quotient {
  Wide quotient, remainder, divisor;
};
bool Divide(std::uint64_t number, int exponent, int decimalExponent, Quotient& out) {
  if (decimalExponent > kLargestWidePower || -decimalExponent > kLargestWidePower) return false;
  const int powerBits = kPowersOfTen.bits[std::abs(decimalExponent)];
  const int numeratorBits =
      BitsOf(number) + (exponent > 0 ? exponent : 0) + (decimalExponent < 0 ? powerBits : 0);
  const int divisorBits = (exponent < 0 ? -exponent : 0) + (decimalExponent > 0 ? powerBits : 0);
  if (numeratorBits >= kWideBits || divisorBits >= kWideBits) return false;
  Wide numerator = number;
  Wide divisor = 1;
  if (exponent > 0) numerator <<= exponent;
  if (exponent < 0) divisor <<= -exponent;
  if (decimalExponent < 0) numerator *= kPowersOfTen.of[-decimalExponent];
  if (decimalExponent > 0) divisor *= kPowersOfTen.of[decimalExponent];
  if (decimalExponent <= 0) {
    // The divisor is a power of two: a shift and a mask.
    const int shift = exponent < 0 ? -exponent : 0;
    out = {numerator >> shift, numerator & (divisor - 1), divisor};
  } else {
    out = {numerator / divisor, numerator % divisor, divisor};
  }
  return true;
}

// The digits d with d x 10^decimalExponent in the interval: [first, last]
// (empty when first > last); false where the numbers would not fit.
bool DigitsWithin(const Binary& binary, int decimalExponent, Wide& first, Wide& last) {
  Quotient low, high;
  if (!Divide(binary.low, binary.exponent, decimalExponent, low) ||
      !Divide(binary.high, binary.exponent, decimalExponent, high)) {
    return false;
  }
  first = low.quotient + (low.remainder == 0 && binary.endsReadBack ? 0 : 1);
  last = high.quotient - (high.remainder == 0 && !binary.endsReadBack ? 1 : 0);
  return true;
}

// The shortest decimal in the interval, and of those the nearest to the
// value (ties to even). The decimal exponents at which some digits fall in
// the interval are those up to the largest one, found by bisection.
bool ShortestExactly(const Binary& binary, double magnitude, int mostDigits, Decimal& out) {
  // The decimal exponent of the leading digit, give or take one.
  const int leading = static_cast<int>(std::floor(std::log10(magnitude)));
  int found = leading - mostDigits - 1;  // all digits and one more always read back
  int none = leading + 3;                // 10^none is above the interval
  Wide first, last;
  while (none - found > 1) {
    const int middle = found + (none - found) / 2;
    if (!DigitsWithin(binary, middle, first, last)) return false;
    (first <= last ? found : none) = middle;
  }
  Quotient nearest;
  if (!DigitsWithin(binary, found, first, last) ||
      !Divide(binary.value, binary.exponent, found, nearest) || first > last) {
    return false;
  }
  Wide digits = nearest.quotient;
  const Wide twice = 2 * nearest.remainder;
  if (twice > nearest.divisor || (twice == nearest.divisor && digits % 2 == 1)) ++digits;
  if (digits < first) digits = first;
  if (digits > last) digits = last;
  out = {static_cast<std::uint64_t>(digits), found};
  return true;
}

// The value's exact digits, where it is an integer that fits.
bool ExactInteger(const Binary& binary, std::string& digits) {
  if (binary.exponent + BitsOf(binary.value) >= kWideBits) return false;
  Wide value = binary.exponent >= 0 ? Wide{binary.value} << binary.exponent
                                    : Wide{binary.value} >> -binary.exponent;
  char text[48];
  char* first = text + sizeof text;
  do {
    *--first = static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  digits.assign(first, text + sizeof text);
  return true;
}
#else
bool ShortestExactly(const Binary&, double, int, Decimal&) { return false; }
bool ExactInteger(const Binary&, std::string&) { return false; }
#endif

// Far from 1, where the exact numbers above do not fit: the same decimal by
// printf's correctly rounded digits and reading back with strtof/strtod.
float ReadBack(const char* text, float) { return std::strtof(text, nullptr); }
double ReadBack(const char* text, double) { return std::strtod(text, nullptr); }

template <typename T>
bool ReadsBackAs(const Decimal& decimal, T value) {
  char text[48];
  std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(decimal.digits),
                decimal.exponent);
  return ReadBack(text, value) == value;
}

// The value correctly rounded to that many significant digits.
Decimal Rounded(double value, int precision) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
  Decimal decimal{0, 0};
  const char* c = text;
  for (; *c != 'e'; ++c) {
    if (*c != '.') decimal.digits = decimal.digits * 10 + static_cast<std::uint64_t>(*c - '0');
  }
  decimal.exponent = std::atoi(c + 1) - (precision - 1);
  return decimal;
}

// The rounded digits are the nearest; where they fall just outside the
// values that read back (the interval is lopsided at a power of two), their
// neighbour on the other side may still be inside.
template <typename T>
Decimal ShortestByReadingBack(T value) {
  for (int precision = 1;; ++precision) {
    const Decimal rounded = Rounded(static_cast<double>(value), precision);
    if (precision == kRoundTripDigits<T> || ReadsBackAs(rounded, value)) return rounded;
    for (const std::uint64_t digits : {rounded.digits - 1, rounded.digits + 1}) {
      const Decimal neighbour{digits, rounded.exponent};
      if (ReadsBackAs(neighbour, value)) return neighbour;
    }
  }
}

void AppendExponent(std::string& text, int exponent) {
  text += exponent < 0 ? "e-" : "e+";
  const std::string digits = std::to_string(std::abs(exponent));
  if (digits.size() < 2) text += '0';
  text += digits;
}

// The shortest digits in fixed or scientific notation. A value whose
// shortest digits end at or above the units is an integer (no float with a
// fraction has an integer within half a unit in the last place), and in fixed
// notation it shows every digit of its exact value, the nearest text of that
// length.
template <typename T>
void AppendDecimal(std::string& text, Decimal decimal, T value) {
  while (decimal.digits % 10 == 0) {
    decimal.digits /= 10;
    ++decimal.exponent;
  }
  const std::string digits = std::to_string(decimal.digits);
  const int count = static_cast<int>(digits.size());
  const int leadingExponent = decimal.exponent + count - 1;
  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific += "." + digits.substr(1);
  AppendExponent(scientific, leadingExponent);
  std::string fixed;
  if (decimal.exponent >= 0) {
    if (leadingExponent + 1 > static_cast<int>(scientific.size())) {
      text += scientific;
      return;
    }
    if (!ExactInteger(BinaryOf(value), fixed)) {
      char exact[320];
      std::snprintf(exact, sizeof exact, "%.0f", static_cast<double>(value));
      fixed = exact;
    }
  } else if (leadingExponent >= 0) {
    const auto point = static_cast<std::size_t>(leadingExponent + 1);
    fixed = digits.substr(0, point) + "." + digits.substr(point);
  } else {
    fixed = "0." + std::string(static_cast<std::size_t>(-leadingExponent - 1), '0') + digits;
  }
  text += fixed.size() <= scientific.size() ? fixed : scientific;
}

template <typename T>
void AppendShortestOf(std::string& text, T value) {
  if (std::signbit(value)) text += '-';
  if (std::isnan(value)) {
    text += "nan";
    return;
  }
  if (std::isinf(value)) {
    text += "inf";
    return;
  }
  if (value == 0) {
    text += '0';
    return;
  }
  const T magnitude = std::fabs(value);
  Decimal decimal;
  if (!ShortestExactly(BinaryOf(magnitude), static_cast<double>(magnitude), kRoundTripDigits<T>,
                       decimal)) {
    decimal = ShortestByReadingBack(magnitude);
  }
  AppendDecimal(text, decimal, magnitude);
}

}  // namespace

void AppendShortestByRoundTrip(std::string& text, float value) { AppendShortestOf(text, value); }

void AppendShortestByRoundTrip(std::string& text, double value) { AppendShortestOf(text, value); }
