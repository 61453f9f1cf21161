#pragma once
// A run of up to 256 bits in the order they are sent (bit k of the run is
// bit k % 64 of word k / 64), with the fields of a frame put in and taken
// out at their places.
#include <cstdint>

constexpr int kMaxRunBits = 256;

struct BitRun {
  std::uint64_t words[kMaxRunBits / 64] = {};

  void Clear() {
    for (std::uint64_t& word : words) word = 0;
  }
  // width (1..64) bits from position on, the first sent lowest.
  std::uint64_t Take(int position, int width) const {
    const int word = position / 64;
    const int offset = position % 64;
    std::uint64_t bits = words[word] >> offset;
    if (offset != 0 && offset + width > 64 && word + 1 < kMaxRunBits / 64)
      bits |= words[word + 1] << (64 - offset);
    return width >= 64 ? bits : bits & ((std::uint64_t{1} << width) - 1);
  }
  void Put(int position, int width, std::uint64_t bits) {
    if (width < 64) bits &= (std::uint64_t{1} << width) - 1;
    const int word = position / 64;
    const int offset = position % 64;
    words[word] |= bits << offset;
    if (offset != 0 && offset + width > 64 && word + 1 < kMaxRunBits / 64)
      words[word + 1] |= bits >> (64 - offset);
  }
};

inline std::uint64_t Reverse64(std::uint64_t x) {
  x = (x >> 1 & 0x5555555555555555ull) | (x & 0x5555555555555555ull) << 1;
  x = (x >> 2 & 0x3333333333333333ull) | (x & 0x3333333333333333ull) << 2;
  x = (x >> 4 & 0x0F0F0F0F0F0F0F0Full) | (x & 0x0F0F0F0F0F0F0F0Full) << 4;
  x = (x >> 8 & 0x00FF00FF00FF00FFull) | (x & 0x00FF00FF00FF00FFull) << 8;
  x = (x >> 16 & 0x0000FFFF0000FFFFull) | (x & 0x0000FFFF0000FFFFull) << 16;
  return x >> 32 | x << 32;
}

// A field's value in the order its bits are sent: reversed when its most
// significant bit goes first.
inline std::uint64_t SentOrder(std::uint64_t value, int width, bool highFirst) {
  return highFirst ? Reverse64(value) >> (64 - width) : value;
}
