// Frames that do not carry one bit in every space: Sony (the bit in the width
// of each mark), bi-phase signals (RC5 and other Manchester codes) and Furby
// (one bit in every fourth duration).
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "analysis/bit_decoding.h"
#include "decoders/decoder_support.h"
#include "decoders/decoders.h"
#include "decoders/function_codes.h"

namespace {

// Two durations count as alike while the longer is at most this many times
// the shorter.
constexpr double kAlikeRatio = 1.5;

}  // namespace

// ---------------------------------------------------------------------------
// Sony: a lead-in pair, then one bit per pair in the width of its mark (a
// wide mark is a 1); every space but the trailing gap has the same length.
// The first seven bits are the command, the bits above it the device; the
// 20-bit form splits them into a 5-bit device and an 8-bit extension.

namespace {
constexpr std::int32_t kSonyMinPairs = 6;  // lead-in pair and at least 5 bits
constexpr int kSonyFirstBitMark = 2;       // the mark of pair 1
constexpr int kSpaceAfterMark = +1;        // neighbour of each sampled mark
// When the bit marks are all of one width (all 0 or all 1), the threshold is
// a fixed width, trusted only for a Sony-like carrier and timing.
constexpr float kSonyFixedThresholdUs = 800.0f;
constexpr float kSonyMinCarrierKHz = 36.0f;
constexpr float kSonyMaxCarrierKHz = 44.0f;
constexpr float kSonyMaxBitMarkUs = 2000.0f;
constexpr float kSonyMinSpaceUs = 300.0f;
constexpr float kSonyMaxSpaceUs = 800.0f;
// Frames of this many bits or more carry a device above the command.
constexpr int kSonyMinDeviceFrameBits = 9;
constexpr int kSonyStoredBits = 64;
constexpr int kSonyExtendedFrameBits = 20;
constexpr int kSonyCommandBits = 7;
constexpr std::uint32_t kSonyCommandMask = 0x7F;
constexpr std::uint32_t kSonyShortFrameCommandMask = 0xFF;
constexpr int kSonyExtendedDeviceShift = kSonyCommandBits;
constexpr std::uint32_t kSonyExtendedDeviceMask = 0x1F;
constexpr int kSonyExtensionShift = 12;
constexpr std::uint32_t kSonyExtensionMask = 0xFF;

// The mark width that separates 0 from 1 bits, or false when the frame's
// marks do not make a Sony frame.
bool SonyThreshold(const SignalContext& context, float* threshold) {
  const int longestButOne = context.framePairs - 2;  // the lead-in mark is the longest
  const float shortestMark = context.sortedMarks[0];
  const float longestBitMark = context.sortedMarks[longestButOne];
  if (longestBitMark >= kAlikeRatio * shortestMark) {
    *threshold = static_cast<float>((static_cast<double>(longestBitMark) + shortestMark) * 0.5);
    return true;
  }
  const float carrier = context.carrierKHz;
  if (carrier < kSonyMinCarrierKHz || carrier > kSonyMaxCarrierKHz) return false;
  if (longestBitMark > kSonyMaxBitMarkUs) return false;
  if (context.sortedSpaces[0] < kSonyMinSpaceUs) return false;
  if (context.sortedSpaces[longestButOne] > kSonyMaxSpaceUs) return false;
  *threshold = kSonyFixedThresholdUs;
  return true;
}

}  // namespace

void DecodeSony(SignalContext& context) {
  if (context.framePairs < kSonyMinPairs) return;
  // Every space but the longest, the trailing gap, is close to the shortest.
  const int longestButOne = context.framePairs - 2;
  if (context.sortedSpaces[longestButOne] > kAlikeRatio * context.sortedSpaces[0]) return;
  float threshold = 0.0f;
  if (!SonyThreshold(context, &threshold)) return;

  const int bitCount = context.framePairs - 1;
  // Only the stored bits are read, so later samples need no decoding.
  DecodeThresholdBits(context, kSonyFirstBitMark, std::min(bitCount, kSonyStoredBits), threshold,
                      kSpaceAfterMark);
  const std::uint32_t word = LowWord(context);

  char name[24];
  std::snprintf(name, sizeof name, "SONY%d", bitCount);
  if (ClaimedByExternalDecoder(name)) return;
  std::fprintf(context.out, "\t(%s):", name);
  if (bitCount < kSonyMinDeviceFrameBits) {
    std::fprintf(context.out, ":%d", static_cast<int>(word & kSonyShortFrameCommandMask));
    return;
  }
  if (bitCount == kSonyExtendedFrameBits) {
    std::fprintf(context.out, "%d.%d",
                 static_cast<int>((word >> kSonyExtendedDeviceShift) & kSonyExtendedDeviceMask),
                 static_cast<int>((word >> kSonyExtensionShift) & kSonyExtensionMask));
  } else {
    std::fprintf(context.out, "%d", static_cast<int>(word >> kSonyCommandBits));
  }
  const int command = static_cast<int>(word & kSonyCommandMask);
  std::fprintf(context.out, ":%d  EFC = %03d ? %03d", command, FunctionCode(255 - command),
               FunctionCode(127 - command));
}

// ---------------------------------------------------------------------------
// Bi-phase (Manchester): every bit is two halves of opposite level, and a
// bit that ends in a mark is a 1. The first pair carries the start of the
// signal and is not decoded; the mark after it begins with the second half
// of the bit before the first decoded one. A 12-bit decode is RC5: a field
// bit whose 1 marks an odd press, a 5-bit system and a 6-bit command, each
// sent most significant bit first. Other lengths are shown as raw bits.

namespace {
constexpr std::int32_t kPhaseMinPairs = 4;
constexpr int kPhaseFirstMark = 0;
constexpr int kPhaseFirstSpace = 1;
constexpr int kPhaseFirstDecodedMark = 2;  // the mark of pair 1
constexpr int kSpaceLevel = 0;
constexpr int kMarkLevel = 1;
constexpr int kLongMarkCountSlot = 5;  // counts[] slot of the long marks met
constexpr int kPhaseMinBits = 5;
constexpr int kRc5Bits = 12;
constexpr int kRc5FieldBitShift = 11;  // in the reversed bits
constexpr int kRc5SystemShift = 6;
constexpr std::uint32_t kRc5SystemMask = 0x1F;
constexpr std::uint32_t kRc5CommandMask = 0x3F;
constexpr int kRc5CommandFirstBit = 6;   // decoded bits 6..11 are the command
constexpr int kRc5CommandWidening = 64;  // a 6-bit command widened to 8 bits

void PrintRc5(SignalContext& context) {
  const std::uint32_t word = LowWord(context);
  // The decoded bits in the order sent, the first one most significant.
  const std::uint32_t sent = ReverseBits32(word) >> (32 - kRc5Bits);
  if (ClaimedByExternalDecoder("RC5")) return;
  std::fprintf(context.out, "\t(RC5):%d:%d",
               static_cast<int>((sent >> kRc5SystemShift) & kRc5SystemMask),
               static_cast<int>(sent & kRc5CommandMask));
  if (((sent >> kRc5FieldBitShift) & 1u) != 0) std::fputs(" ODD", context.out);
  // The command bits with the first sent as the least significant; an EFC
  // for each of the four ways of widening them to a byte.
  const int command = static_cast<int>(word >> kRc5CommandFirstBit);
  std::fprintf(context.out, "  ?EFC %03d ? %03d ? %03d ? %03d", FunctionCode(command),
               FunctionCode(command + kRc5CommandWidening),
               FunctionCode(command + 2 * kRc5CommandWidening),
               FunctionCode(command + 3 * kRc5CommandWidening));
}

// The decoded bits as one hexadecimal number, the first decoded bit least
// significant.
void PrintPhaseBits(SignalContext& context, int bitCount) {
  const int topByte = (bitCount - 1) / 8;
  std::fprintf(context.out, "\tSome kind of phase encoding, %d bits, LSB value = 0x%X", bitCount,
               static_cast<unsigned>(context.bits[topByte]));
  for (int i = topByte - 1; i >= 0; --i) {
    std::fprintf(context.out, "%02X", static_cast<unsigned>(context.bits[i]));
  }
}

}  // namespace

void DecodePhase(SignalContext& context) {
  if (context.framePairs < kPhaseMinPairs) return;
  const float firstMark = context.frame[kPhaseFirstMark];
  const float firstSpace = context.frame[kPhaseFirstSpace];
  if (firstMark > kAlikeRatio * firstSpace) return;

  // A duration under its level's limit is one half-bit, one under twice the
  // limit two half-bits.
  float halfLimits[2];
  halfLimits[kSpaceLevel] = static_cast<float>(kAlikeRatio * firstSpace);
  halfLimits[kMarkLevel] = static_cast<float>(kAlikeRatio * firstMark);
  // Everything from the mark of pair 1 up to the last mark; not the gap.
  const int durationCount = 2 * context.framePairs - 3;
  const int bitCount =
      DecodeBiphaseBits(context, kPhaseFirstDecodedMark, durationCount, kMarkLevel, halfLimits);
  if (bitCount < kPhaseMinBits || context.counts[kLongMarkCountSlot] == 0) return;

  if (bitCount == kRc5Bits) {
    PrintRc5(context);
  } else {
    PrintPhaseBits(context, bitCount);
  }
}

// ---------------------------------------------------------------------------
// Furby: 28 pairs; the spaces of pairs 1, 3, ..., 25 carry 13 bits, a very
// long space being a 1. The spaces fall into 14 short ones and 14 long ones
// (the sampled spaces and the trailing gap).

namespace {
constexpr std::int32_t kFurbyPairs = 28;
constexpr int kFurbyShortSpaces = 14;  // sortedSpaces[0..13]
constexpr double kFurbyLongSpaceRatio = 3.0;
constexpr double kFurbyOneSpaceRatio = 8.0;
constexpr int kFurbyFirstBitSpace = 3;  // the space of pair 1
constexpr int kFurbyBits = 13;
}  // namespace

void DecodeFurby(SignalContext& context) {
  if (context.framePairs != kFurbyPairs) return;
  const float longestShortSpace = context.sortedSpaces[kFurbyShortSpaces - 1];
  const float shortestLongSpace = context.sortedSpaces[kFurbyShortSpaces];
  if (shortestLongSpace < kFurbyLongSpaceRatio * longestShortSpace) return;

  const float threshold = static_cast<float>(kFurbyOneSpaceRatio * longestShortSpace);
  DecodeQuadBits(context, kFurbyFirstBitSpace, kFurbyBits, threshold);
  if (ClaimedByExternalDecoder("Furby")) return;
  std::fprintf(context.out, "\t(Furby)::0x%X", static_cast<unsigned>(LowWord(context)));
}
