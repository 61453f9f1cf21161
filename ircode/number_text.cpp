#include "ircode/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "ircode/shortest_decimal.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The two decimal digits of every number below 100.
struct DigitPairs {
  char pairs[200];
  constexpr DigitPairs() : pairs() {
    for (int i = 0; i < 100; ++i) {
      pairs[2 * i] = static_cast<char>('0' + i / 10);
      pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr DigitPairs kDigitPairs;

// The count of digits written for a number of the given digits and the
// least count asked for: that least count only up to kNumberTextRoom.
int DigitCount(int digits, int least) {
  return std::max(digits, std::min(least, static_cast<int>(kNumberTextRoom)));
}

}  // namespace

// The digits are written from the last one back, at the places their count
// gives.
char* WriteZeroPadded(char* out, std::uint64_t value, int width) {
  int digits = 1;
  for (std::uint64_t rest = value; rest >= 10; rest /= 10) ++digits;
  char* const end = out + DigitCount(digits, width);
  char* first = end;
  // Two digits at a time, the last one or two on their own.
  for (; value >= 100; value /= 100) {
    first -= 2;
    std::memcpy(first, kDigitPairs.pairs + 2 * (value % 100), 2);
  }
  if (value >= 10) {
    first -= 2;
    std::memcpy(first, kDigitPairs.pairs + 2 * value, 2);
  } else {
    *--first = static_cast<char>('0' + value);
  }
  while (first > out) *--first = '0';
  return end;
}

char* WriteDecimal(char* out, std::int64_t value) {
  if (value >= 0) return WriteZeroPadded(out, static_cast<std::uint64_t>(value), 1);
  *out = '-';
  // The magnitude has at most 20 digits, so the sign leaves room enough.
  return WriteZeroPadded(out + 1, 0 - static_cast<std::uint64_t>(value), 1);
}

char* WriteHex(char* out, std::uint64_t value, int minDigits) {
  int digits = 1;
  for (std::uint64_t rest = value >> 4; rest != 0; rest >>= 4) ++digits;
  char* const end = out + DigitCount(digits, minDigits);
  char* first = end;
  do {
    *--first = kHexDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  while (first > out) *--first = '0';
  return end;
}

void AppendZeroPadded(std::string& text, std::uint64_t value, int width) {
  char digits[kNumberTextRoom];
  const char* end = WriteZeroPadded(digits, value, width);
  text.append(digits, static_cast<std::size_t>(end - digits));
}

void AppendDecimal(std::string& text, std::int64_t value) {
  char digits[kNumberTextRoom];
  const char* end = WriteDecimal(digits, value);
  text.append(digits, static_cast<std::size_t>(end - digits));
}

void AppendHex(std::string& text, std::uint64_t value, int minDigits) {
  char digits[kNumberTextRoom];
  const char* end = WriteHex(digits, value, minDigits);
  text.append(digits, static_cast<std::size_t>(end - digits));
}

void AppendHexWord(std::string& text, std::uint16_t word) {
  const char digits[4] = {kHexDigits[word >> 12], kHexDigits[(word >> 8) & 0xF],
                          kHexDigits[(word >> 4) & 0xF], kHexDigits[word & 0xF]};
  text.append(digits, 4);
}

// The two hexadecimal digits of every byte.
struct ByteDigits {
  char pairs[512];
  constexpr ByteDigits() : pairs() {
    for (int i = 0; i < 256; ++i) {
      pairs[2 * i] = kHexDigits[i >> 4];
      pairs[2 * i + 1] = kHexDigits[i & 0xF];
    }
  }
};
constexpr ByteDigits kByteDigits;

char* WriteHexWordsWithBlanks(char* out, const std::uint16_t* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, out += 5) {
    const std::uint16_t word = words[i];
    std::memcpy(out, kByteDigits.pairs + 2 * (word >> 8), 2);
    std::memcpy(out + 2, kByteDigits.pairs + 2 * (word & 0xFF), 2);
    out[4] = ' ';
  }
  return out;
}

void AppendHexWordsWithBlanks(std::string& text, const std::uint16_t* words, std::size_t count) {
  const std::size_t at = text.size();
  text.resize(at + 5 * count);
  WriteHexWordsWithBlanks(&text[at], words, count);
}

char* WriteFixed1(char* out, float value) {
  // A float times 10 is exact in double (24 + 4 bits), so the tie test is too.
  const double tenths = static_cast<double>(value) * 10.0;
  double whole = std::floor(tenths);
  const double fraction = tenths - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  const auto rounded = static_cast<std::uint64_t>(whole);
  out = WriteZeroPadded(out, rounded / 10, 1);
  *out++ = '.';
  *out++ = static_cast<char>('0' + rounded % 10);
  return out;
}

void AppendFixed1(std::string& text, float value) {
  char digits[kNumberTextRoom];
  const char* end = WriteFixed1(digits, value);
  text.append(digits, static_cast<std::size_t>(end - digits));
}

// libc++ before version 17 (emscripten's) has no floating-point to_chars;
// every libstdc++ that builds this has it.
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
void AppendShortest(std::string& text, float value) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}

void AppendShortest(std::string& text, double value) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}
#else
void AppendShortest(std::string& text, float value) { AppendShortestByRoundTrip(text, value); }

void AppendShortest(std::string& text, double value) { AppendShortestByRoundTrip(text, value); }
#endif
