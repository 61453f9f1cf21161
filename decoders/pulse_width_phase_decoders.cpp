// Frames that do not carry one bit in every space: Sony (the bit in the width
// of each mark), bi-phase signals (RC5 and other Manchester codes) and Furby
// (one bit in every fourth duration).
#include <algorithm>
#include <cstdint>
#include <string>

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
// When the bit marks are all of one width (all 0 or all 1), the threshold is
// a fixed width, trusted only for a Sony-like carrier and timing.
constexpr float kSonyFixedThresholdUs = 800.0f;
constexpr double kSonyMinCarrierKHz = 36.0;
constexpr double kSonyMaxCarrierKHz = 44.0;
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
// The lengths with protocols of their own; a frame of any other length is
// SONY and its bit count.
struct SonyLength {
  int bits;
  ProtocolId protocol;
};
constexpr SonyLength kSonyLengths[] = {
    {12, protocol::kSony12}, {15, protocol::kSony15}, {20, protocol::kSony20}};

bool SonyThreshold(SignalContext& context, float* threshold) {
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

bool DecodeSony(SignalContext& context, Decode& decode) {
  if (context.framePairs < kSonyMinPairs) return false;
  // Every space but the longest, the trailing gap, is close to the shortest.
  const int longestButOne = context.framePairs - 2;
  if (context.sortedSpaces[longestButOne] > kAlikeRatio * context.sortedSpaces[0]) return false;
  float threshold = 0.0f;
  if (!SonyThreshold(context, &threshold)) return false;

  const int bitCount = context.framePairs - 1;
  // Only the stored bits are read, so later samples need no decoding.
  DecodeThresholdBitsOnly(context, kSonyFirstBitMark, std::min(bitCount, kSonyStoredBits),
                          threshold);
  const std::uint32_t word = LowWord(context);

  decode.protocol = protocol::kSony;
  for (const SonyLength& length : kSonyLengths) {
    if (length.bits == bitCount) decode.protocol = length.protocol;
  }
  decode.bitCount = bitCount;
  if (bitCount < kSonyMinDeviceFrameBits) {
    decode.function = word & kSonyShortFrameCommandMask;
    return true;
  }
  if (bitCount == kSonyExtendedFrameBits) {
    decode.device = (word >> kSonyExtendedDeviceShift) & kSonyExtendedDeviceMask;
    decode.subdevice = (word >> kSonyExtensionShift) & kSonyExtensionMask;
  } else {
    decode.device = word >> kSonyCommandBits;
  }
  const int command = static_cast<int>(word & kSonyCommandMask);
  decode.function = command;
  decode.AddEfc(FunctionCode(255 - command));
  decode.AddEfc(FunctionCode(127 - command));
  return true;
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
constexpr int kPhaseMinBits = 5;
constexpr int kRc5Bits = 12;
constexpr int kRc5FieldBitShift = 11;  // in the reversed bits
constexpr int kRc5SystemShift = 6;
constexpr std::uint32_t kRc5SystemMask = 0x1F;
constexpr std::uint32_t kRc5CommandMask = 0x3F;
constexpr int kRc5CommandFirstBit = 6;   // decoded bits 6..11 are the command
constexpr int kRc5CommandWidening = 64;  // a 6-bit command widened to 8 bits

void FillRc5Decode(const SignalContext& context, Decode& decode) {
  const std::uint32_t word = LowWord(context);
  // The decoded bits in the order sent, the first one most significant.
  const std::uint32_t sent = ReverseBits32(word) >> (32 - kRc5Bits);
  decode.protocol = protocol::kRc5;
  decode.device = (sent >> kRc5SystemShift) & kRc5SystemMask;
  decode.function = sent & kRc5CommandMask;
  decode.toggle = ((sent >> kRc5FieldBitShift) & 1u) != 0;
  // The command bits with the first sent as the least significant; an EFC
  // for each of the four ways of widening them to a byte.
  const int command = static_cast<int>(word >> kRc5CommandFirstBit);
  for (int widening = 0; widening < 4; ++widening) {
    decode.AddEfc(FunctionCode(command + widening * kRc5CommandWidening));
  }
}

// A phase-encoded frame that is not RC5: its decoded bits, shown as one
// number.
void FillPhaseBitsDecode(const SignalContext& context, Decode& decode, int bitCount) {
  decode.protocol = protocol::kPhase;
  decode.bitCount = bitCount;
  decode.bits = std::uint64_t{HighWord(context)} << 32 | LowWord(context);
}

}  // namespace

bool DecodePhase(SignalContext& context, Decode& decode) {
  if (context.framePairs < kPhaseMinPairs) return false;
  const float firstMark = context.frame[kPhaseFirstMark];
  const float firstSpace = context.frame[kPhaseFirstSpace];
  if (firstMark > kAlikeRatio * firstSpace) return false;

  // A duration under its level's limit is one half-bit, one under twice the
  // limit two half-bits.
  float halfLimits[2];
  halfLimits[kSpaceLevel] = static_cast<float>(kAlikeRatio * firstSpace);
  halfLimits[kMarkLevel] = static_cast<float>(kAlikeRatio * firstMark);
  // Everything from the mark of pair 1 up to the last mark; not the gap.
  const int durationCount = 2 * context.framePairs - 3;
  const int bitCount =
      DecodeBiphaseBits(context, kPhaseFirstDecodedMark, durationCount, kMarkLevel, halfLimits);
  if (bitCount < kPhaseMinBits || context.counts[kBiphaseLongLevelOneClass] == 0) return false;

  if (bitCount == kRc5Bits) {
    FillRc5Decode(context, decode);
  } else {
    FillPhaseBitsDecode(context, decode, bitCount);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Furby: 28 pairs; the spaces of pairs 1, 3, ..., 25 carry 13 bits, a very
// long space being a 1. The spaces fall into 14 short ones and 14 long ones
// (the sampled spaces and the trailing gap).

namespace {
constexpr int kFurbyShortSpaces = 14;  // sortedSpaces[0..13]
constexpr double kFurbyLongSpaceRatio = 3.0;
constexpr double kFurbyOneSpaceRatio = 8.0;
constexpr int kFurbyFirstBitSpace = 3;  // the space of pair 1
constexpr int kFurbyBits = 13;
}  // namespace

bool DecodeFurby(SignalContext& context, Decode& decode) {
  if (context.framePairs != kFurbyFramePairs) return false;
  const float longestShortSpace = context.sortedSpaces[kFurbyShortSpaces - 1];
  const float shortestLongSpace = context.sortedSpaces[kFurbyShortSpaces];
  if (shortestLongSpace < kFurbyLongSpaceRatio * longestShortSpace) return false;

  const float threshold = static_cast<float>(kFurbyOneSpaceRatio * longestShortSpace);
  DecodeQuadBits(context, kFurbyFirstBitSpace, kFurbyBits, threshold);
  decode.protocol = protocol::kFurby;
  decode.function = LowWord(context);
  return true;
}

// ---------------------------------------------------------------------------
// The pieces of the listing, blanks and "?" as they have always been printed.
