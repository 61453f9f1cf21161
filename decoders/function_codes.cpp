#include "decoders/function_codes.h"

namespace {

constexpr std::uint8_t FunctionCodeOf(unsigned n) {
  // Reverse the eight bits: nibbles, then bit pairs, then neighbouring bits.
  n = ((n << 4) | (n >> 4)) & 0xFF;
  n = ((n >> 2) & 0x33) | ((n & 0x33) << 2);
  n = ((n >> 1) & 0x55) | ((n & 0x55) << 1);
  n = ((n << 3) | (n >> 5)) & 0xFF;
  n ^= 0x51;
  return static_cast<std::uint8_t>((n + 100) & 0xFF);
}

// The EFC of every byte, worked out when the program is compiled: a decode
// asks for one to four of them.
struct FunctionCodeTable {
  std::uint8_t efc[256] = {};
  constexpr FunctionCodeTable() {
    for (unsigned byte = 0; byte < 256; ++byte) efc[byte] = FunctionCodeOf(byte);
  }
};
constexpr FunctionCodeTable kFunctionCodes;

}  // namespace

int FunctionCode(int value) { return kFunctionCodes.efc[static_cast<unsigned>(value) & 0xFF]; }

int CommandCodeToEfc(std::int32_t value) {
  // In 32-bit two's complement: arithmetic shift right plus eight times the value.
  const std::uint32_t v = static_cast<std::uint32_t>(value);
  const std::uint32_t shifted = value < 0 ? ~(~v >> 5) : v >> 5;
  const std::uint32_t t = shifted + 8u * v;
  return static_cast<int>((99u - (t ^ 0x51u)) & 0xFF);
}

std::uint32_t ReverseBits32(std::uint32_t w) {
  w = (w >> 16) | (w << 16);
  w = ((w >> 8) & 0x00FF00FFu) | ((w & 0x00FF00FFu) << 8);
  w = ((w >> 4) & 0x0F0F0F0Fu) | ((w & 0x0F0F0F0Fu) << 4);
  w = ((w >> 2) & 0x33333333u) | ((w & 0x33333333u) << 2);
  w = ((w >> 1) & 0x55555555u) | ((w & 0x55555555u) << 1);
  return w;
}
