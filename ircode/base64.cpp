/*
 * Turns bytes into base64 text at the end of a string: whole groups of three in a loop, then the
 * one or two bytes left over.
 */
#include "ircode/base64.h"

void AppendBase64(const std::vector<std::uint8_t>& bytes, std::string& out) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::size_t whole = bytes.size() / 3 * 3;
  out.reserve(out.size() + (bytes.size() + 2) / 3 * 4 + 2);
  for (std::size_t i = 0; i < whole; i += 3) {
    const std::uint32_t group =
        (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kDigits[group >> 18];
    out += kDigits[(group >> 12) & 63];
    out += kDigits[(group >> 6) & 63];
    out += kDigits[group & 63];
  }
  const std::size_t rest = bytes.size() - whole;
  if (rest == 0) return;
  // A single byte left over, 0xFF, gives "/w==": the low bits its second digit lacks are zeros.
  std::uint32_t group = std::uint32_t{bytes[whole]} << 16;
  if (rest == 2) group |= std::uint32_t{bytes[whole + 1]} << 8;
  out += kDigits[group >> 18];
  out += kDigits[(group >> 12) & 63];
  out += rest == 2 ? kDigits[(group >> 6) & 63] : '=';
  out += '=';
}
