#include <cstdint>

#include "analysis/bit_decoding.h"
#include "analysis/segmentation.h"
#include "decoders/decoder_support.h"
#include "decoders/decoders.h"
#include "decoders/function_codes.h"

// Short pulse-distance frames: one bit in the length of each sampled space,
// a fixed number of pairs per frame. The JVC1 family also pairs every
// sampled space with the mark before it for the bit decoder's statistics.

namespace {

// JVC1 family: a lead-in pair, 16 bit pairs, a final pair. s16b codes have
// bit spaces whose 0s are more than twice as long as their marks.
constexpr int kJvc1FirstBitSpace = 3;  // the space of pair 1
constexpr int kJvc1BitCount = 16;
constexpr double kS16bSpaceToMarkRatio = 2.0;
constexpr double kJvc1MinCarrierKHz = 36.0;  // JVC1 above it, s16 at or below

// JVC2 family: 16 bit pairs and a final pair, no lead-in.
constexpr int kJvc2FirstBitSpace = 1;
constexpr int kJvc2BitCount = 16;
constexpr double kJvcAMinCarrierKHz = 50.0;  // JVC-A above it
constexpr double kJvc2MinCarrierKHz = 36.0;  // JVC2 above it, s16a at or below

// Denon and Sharp: 15 bit pairs and a final pair. Bits 0-4 are the device,
// bits 5-12 the command, bit 13 tells Sharp from Denon, and bit 14 marks the
// back half of a pair of frames, which sends bits 5-14 inverted.
constexpr int kDenonFirstBitSpace = 1;
constexpr int kDenonBitCount = 15;
constexpr double kDenonSpaceSpread = 1.5;  // longest bit space to shortest, at least
constexpr std::uint32_t kDenonBackHalfBit = 1u << 14;
constexpr std::uint32_t kDenonBackHalfInversion = 0x7FE0;  // bits 5 to 14
constexpr std::uint32_t kSharpBit = 1u << 13;

// Jerrold: unmodulated, 5 bit pairs and a final pair, spaces far longer than
// the marks.
constexpr int kJerroldFirstBitSpace = 1;
constexpr int kJerroldBitCount = 5;
constexpr double kJerroldSpaceToMarkRatio = 10.0;  // shortest space to longest mark, at least
constexpr float kJerroldOneSpaceUs = 9300.0f;
constexpr std::uint32_t kJerroldMaxValue = 31;

// X10: a window of 11 short-mark pairs closed by a long-mark pair (the
// groups the segmentation finds); the spaces of pairs 1 to 10 carry five
// bits and then their complement.
constexpr int kX10FirstBitSpace = 3;  // the space of pair 1
constexpr int kX10BitCount = 10;
static_assert(kX10FirstBitSpace + 2 * (kX10BitCount - 1) < 2 * kX10GroupPairs,
              "the bits lie within the group");
constexpr float kX10OneSpaceUs = 6500.0f;
constexpr std::uint32_t kX10HalfMask = 31;
constexpr int kX10HalfBits = 5;

// The JVC1/s16 and JVC2/s16a decodes: the first byte is the device, the
// second the command, whose EFC follows.
bool FillDeviceCommand(Decode& decode, ProtocolId protocol, int device, int command) {
  decode.protocol = protocol;
  decode.device = device;
  decode.function = command;
  decode.AddEfc(FunctionCode(command));
  return true;
}

}  // namespace

bool DecodeJvc1Family(SignalContext& context, Decode& decode) {
  if (context.framePairs != kJvc1FramePairs) return false;
  // The lead-in mark must be longer than every other mark of the frame.
  if (!(context.frame[0] > context.sortedMarks[kJvc1FramePairs - 2])) return false;

  // Halfway between the shortest space and the longest but the two longest
  // (normally the lead-in space and the trailing gap).
  DecodeThresholdBits(context, kJvc1FirstBitSpace, kJvc1BitCount,
                      Midpoint(context.sortedSpaces[kJvc1FramePairs - 3], context.sortedSpaces[0]),
                      kMarkBeforeSpace);
  const std::uint32_t w = LowWord(context);
  const int b0 = static_cast<int>(w & 0xFF);
  const int b1 = static_cast<int>((w >> 8) & 0xFF);

  if (context.means[0] > kS16bSpaceToMarkRatio * static_cast<double>(context.means[1])) {
    decode.protocol = protocol::kS16b;
    const int checkSum = (b0 & 15) + (b0 >> 4) + (b1 & 15) + (b1 >> 4);
    decode.hasErrorWord = checkSum % 16 != 0;
    decode.errorWord = w;
    decode.device = b1 & 15;
    decode.function = b0;
    decode.AddEfc(FunctionCode(b0));
    return true;
  }

  return FillDeviceCommand(
      decode, context.carrierKHz > kJvc1MinCarrierKHz ? protocol::kJvc1 : protocol::kS16, b0, b1);
}

bool DecodeJvc2Family(SignalContext& context, Decode& decode) {
  if (context.framePairs != kJvc2FramePairs) return false;

  // Halfway between the shortest space and the longest but the trailing gap.
  DecodeThresholdBitsOnly(
      context, kJvc2FirstBitSpace, kJvc2BitCount,
      Midpoint(context.sortedSpaces[kJvc2FramePairs - 2], context.sortedSpaces[0]));
  const std::uint32_t w = LowWord(context);
  const int b0 = static_cast<int>(w & 0xFF);
  const int b1 = static_cast<int>((w >> 8) & 0xFF);

  if (context.carrierKHz > kJvcAMinCarrierKHz) {
    decode.protocol = protocol::kJvcA;
    decode.device = b1;
    decode.function = b0;
    decode.AddEfc(FunctionCode(b0));
    return true;
  }

  return FillDeviceCommand(
      decode, context.carrierKHz > kJvc2MinCarrierKHz ? protocol::kJvc2 : protocol::kS16a, b0, b1);
}

bool DecodeDenonSharp(SignalContext& context, Decode& decode) {
  if (context.framePairs != kDenonFramePairs) return false;
  // Every mark must be at most as long as every space, and the bit spaces
  // (all but the trailing gap) must come in two clearly different lengths.
  const float shortestSpace = context.sortedSpaces[0];
  if (context.sortedMarks[kDenonFramePairs - 1] > shortestSpace) return false;
  const float longestBitSpace = context.sortedSpaces[kDenonFramePairs - 2];
  if (longestBitSpace < kDenonSpaceSpread * static_cast<double>(shortestSpace)) return false;

  DecodeThresholdBitsOnly(context, kDenonFirstBitSpace, kDenonBitCount,
                          Midpoint(longestBitSpace, shortestSpace));
  std::uint32_t w = LowWord(context);
  const bool backHalf = (w & kDenonBackHalfBit) != 0;
  if (backHalf) w ^= kDenonBackHalfInversion;

  decode.protocol = (w & kSharpBit) != 0 ? protocol::kSharp : protocol::kDenon;
  const int command = static_cast<int>((w >> 5) & 0xFF);
  decode.device = w & 0x1F;
  decode.function = command;
  decode.AddEfc(FunctionCode(255 - command));
  decode.backHalf = backHalf;
  return true;
}

bool DecodeJerrold(SignalContext& context, Decode& decode) {
  if (context.framePairs != kJerroldFramePairs) return false;
  if (context.carrierKHz != 0.0f) return false;  // Jerrold codes are unmodulated
  if (context.sortedSpaces[0] <
      kJerroldSpaceToMarkRatio * static_cast<double>(context.sortedMarks[kJerroldFramePairs - 1])) {
    return false;
  }

  DecodeThresholdBitsOnly(context, kJerroldFirstBitSpace, kJerroldBitCount, kJerroldOneSpaceUs);
  const std::uint32_t w = LowWord(context);
  decode.protocol = protocol::kJerrold;
  decode.function = w;
  decode.AddEfc(FunctionCode(static_cast<int>(kJerroldMaxValue - w)));
  return true;
}

// The long-mark pass hands over the 12-pair window itself; it gets no sorted
// copies and needs none.
bool DecodeX10(SignalContext& context, Decode& decode) {
  DecodeThresholdBitsOnly(context, kX10FirstBitSpace, kX10BitCount, kX10OneSpaceUs);
  const std::uint32_t w = LowWord(context);
  decode.protocol = protocol::kX10;
  const std::uint32_t command = w >> kX10HalfBits;
  decode.hasErrorWord = (w & kX10HalfMask) != kX10HalfMask - command;
  decode.errorWord = w;
  decode.function = command;
  return true;
}
