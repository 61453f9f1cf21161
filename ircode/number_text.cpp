#include "ircode/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "ircode/shortest_decimal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// gives; the numbers of most decodes, below 1000 in at most three places,
// straight from the table.
char* WriteZeroPadded(char* out, std::uint64_t value, int width) {
  if (value < 1000 && width <= 3) {
    const int digits = value < 10 ? 1 : value < 100 ? 2 : 3;
    switch (std::max(digits, width)) {
      case 1:
        *out = static_cast<char>('0' + value);
        return out + 1;
      case 2:
        std::memcpy(out, kDigitPairs.pairs + 2 * value, 2);
        return out + 2;
      default:
        *out = static_cast<char>('0' + value / 100);
        std::memcpy(out + 1, kDigitPairs.pairs + 2 * (value % 100), 2);
        return out + 3;
    }
  }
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

// A word's four digits as they lie in memory, for one store: the byte pairs
// of kByteDigits, loaded in memory order, put side by side.
std::uint32_t HexDigitsInPlace(std::uint16_t word) {
  std::uint16_t high;
  std::uint16_t low;
  std::memcpy(&high, kByteDigits.pairs + 2 * (word >> 8), 2);
  std::memcpy(&low, kByteDigits.pairs + 2 * (word & 0xFF), 2);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return std::uint32_t{high} << 16 | low;
#else
  return high | std::uint32_t{low} << 16;
#endif
}

#if defined(__SSE2__)
// The digits of each byte of the lanes (values 0 to 15).
__m128i HexDigitBytes(__m128i nibbles) {
  const __m128i letters =
      _mm_and_si128(_mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9)), _mm_set1_epi8('A' - '0' - 10));
  return _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')), letters);
}

// The nibbles of each byte of the 16-bit lanes (0 to 255), the high one
// first in memory.
__m128i NibblesInOrder(__m128i bytes) {
  return _mm_or_si128(_mm_srli_epi16(bytes, 4),
                      _mm_slli_epi16(_mm_and_si128(bytes, _mm_set1_epi16(0x0F)), 8));
}

void StoreDigitGroups(char* out, __m128i digits) {
  for (int lane = 0; lane < 4; ++lane, out += 5) {
    const auto group = static_cast<std::uint32_t>(_mm_cvtsi128_si32(digits));
    std::memcpy(out, &group, 4);
    digits = _mm_srli_si128(digits, 4);
  }
}
#endif

// The four digits of each word at out, 5 bytes apart: the byte after each
// group is left as it is. Eight words at a time where the vector unit has
// SSE2, their digits made side by side.
void WriteDigitGroups(char* out, const std::uint16_t* words, std::size_t count) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 8 <= count; i += 8, out += 40) {
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i));
    const __m128i high = NibblesInOrder(_mm_srli_epi16(eight, 8));
    const __m128i low = NibblesInOrder(_mm_and_si128(eight, _mm_set1_epi16(0xFF)));
    StoreDigitGroups(out, HexDigitBytes(_mm_unpacklo_epi16(high, low)));
    StoreDigitGroups(out + 20, HexDigitBytes(_mm_unpackhi_epi16(high, low)));
  }
#endif
  for (; i < count; ++i, out += 5) {
    const std::uint32_t digits = HexDigitsInPlace(words[i]);
    std::memcpy(out, &digits, 4);
  }
}

char* WriteHexWordsWithBlanks(char* out, const std::uint16_t* words, std::size_t count) {
  std::memset(out, ' ', 5 * count);
  WriteDigitGroups(out, words, count);
  return out + 5 * count;
}

// The blanks come with the room; the digits are written over the rest.
void AppendHexWordsWithBlanks(std::string& text, const std::uint16_t* words, std::size_t count) {
  const std::size_t at = text.size();
  text.append(5 * count, ' ');
  WriteDigitGroups(&text[at], words, count);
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
