#pragma once
#include <cstdint>
#include <cstdio>

// Frames of at most this many pairs reach the decoders with fully sorted marks
// and spaces. For a longer frame only the entries that a decoder of any frame
// size reads are filled: entry 0 (the shortest), framePairs - 2 (the longest
// but one) and framePairs - 1 (the longest).
constexpr std::int32_t kFullySortedFramePairs = 64;

// Carries one learned code through its analysis.
struct SignalContext {
  std::FILE* out = nullptr;
  const float* durations = nullptr;  // mark, space, ... in microseconds
  float carrierKHz = 0.0f;           // 0 for a code without carrier
  std::int32_t oncePairs = 0;
  std::int32_t repeatPairs = 0;
  std::int32_t framePairs = 0;    // pairs of the frame under analysis
  const float* frame = nullptr;   // the frame's first mark (position 0)
  float* sortedMarks = nullptr;   // the frame's marks, ascending
  float* sortedSpaces = nullptr;  // the frame's spaces, ascending
  std::uint8_t bits[8] = {};      // decoded bit k: bits[k / 8] & (1 << k % 8)
  std::int32_t oneCount = 0;
  std::int32_t counts[8] = {};
  float means[8] = {};
};

// Decoded bits 0..31 (LowWord) and 32..63 (HighWord), first bit least significant.
std::uint32_t LowWord(const SignalContext& context);
std::uint32_t HighWord(const SignalContext& context);
