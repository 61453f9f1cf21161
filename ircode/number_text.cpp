#include "ircode/number_text.h"

#include <charconv>
#include <cmath>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

void AppendZeroPadded(std::string& text, std::uint64_t value, int width) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = count; i < width; ++i) text += '0';
  while (count > 0) text += digits[--count];
}

void AppendDecimal(std::string& text, std::int64_t value) {
  if (value < 0) {
    text += '-';
    AppendZeroPadded(text, 0 - static_cast<std::uint64_t>(value), 1);
  } else {
    AppendZeroPadded(text, static_cast<std::uint64_t>(value), 1);
  }
}

void AppendHex(std::string& text, std::uint64_t value, int minDigits) {
  char digits[16];
  int count = 0;
  do {
    digits[count++] = kHexDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  for (int i = count; i < minDigits; ++i) text += '0';
  while (count > 0) text += digits[--count];
}

void AppendFixed1(std::string& text, float value) {
  // A float times 10 is exact in double (24 + 4 bits), so the tie test is too.
  const double tenths = static_cast<double>(value) * 10.0;
  double whole = std::floor(tenths);
  const double fraction = tenths - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  const auto rounded = static_cast<std::uint64_t>(whole);
  AppendZeroPadded(text, rounded / 10, 1);
  text += '.';
  text += static_cast<char>('0' + rounded % 10);
}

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
