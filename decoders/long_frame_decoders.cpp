// Long pulse-distance frames: Panasonic (48 bits), NEC/NEC2 (32), Old
// Panasonic (22), s42 (42) and the 24-bit S24/RCA/Emerson family.
//
// All of them send one bit in the space after each mark, between a leading
// pair and a final pair that carry no bit: the first bit is the space at
// position 3 and the frame has two pairs more than bits. A space at or above
// the threshold between the short and the long space is a 1.
#include <cstdint>
#include <cstring>

#include "analysis/bit_decoding.h"
#include "decoders/decoder_support.h"
#include "decoders/decoders.h"
#include "decoders/function_codes.h"

namespace {

constexpr int kFirstBitSpace = 3;  // position of the first bit's space
constexpr int kFramingPairs = 2;   // leading pair and final pair

void DecodeBitSpaces(SignalContext& context, int bitCount, float threshold) {
  DecodeThresholdBitsOnly(context, kFirstBitSpace, bitCount, threshold);
}

// Decoded bits i..i+width-1 of a word, bit i least significant.
std::uint32_t Field(std::uint32_t word, int first, int width) {
  return (word >> first) & ((1u << width) - 1u);
}

// True when the field of the given width above the low field is its bitwise
// complement: high + low + 1 is then 0 in that width.
bool HighFieldComplementsLow(std::uint32_t high, std::uint32_t low, int width) {
  return Field(high + low + 1u, 0, width) == 0;
}

// The decoded bits 0..63 as one number.
std::uint64_t AllBits(const SignalContext& context) {
  return std::uint64_t{HighWord(context)} << 32 | LowWord(context);
}

}  // namespace

// ---------------------------------------------------------------------------
// Panasonic: 48 bits, six bytes: vendor 2, vendor 0x20, device, subdevice,
// function, and a check byte that is device XOR subdevice XOR function.

namespace {
constexpr int kPanasonicBits = 48;
static_assert(kPanasonicFramePairs == kPanasonicBits + kFramingPairs,
              "a bit per pair but the framing");
// The threshold lies between the spaces of the first two bits, read from the
// frame itself: the vendor byte 2 starts with a 0 bit and a 1 bit.
constexpr int kPanasonicZeroSpace = kFirstBitSpace;
constexpr int kPanasonicOneSpace = kFirstBitSpace + 2;
constexpr int kPanasonicVendorLowByte = 0;
constexpr int kPanasonicVendorHighByte = 1;
constexpr int kPanasonicDeviceByte = 2;
constexpr int kPanasonicSubdeviceByte = 3;
constexpr int kPanasonicFunctionByte = 4;
constexpr int kPanasonicCheckByte = 5;
constexpr std::uint8_t kPanasonicVendorLow = 2;
constexpr std::uint8_t kPanasonicVendorHigh = 0x20;
}  // namespace

bool DecodePanasonic(SignalContext& context, Decode& decode) {
  if (context.framePairs != kPanasonicFramePairs) return false;
  const float threshold =
      Midpoint(context.frame[kPanasonicZeroSpace], context.frame[kPanasonicOneSpace]);
  DecodeBitSpaces(context, kPanasonicBits, threshold);

  const std::uint8_t* bytes = context.bits;
  const int device = bytes[kPanasonicDeviceByte];
  const int subdevice = bytes[kPanasonicSubdeviceByte];
  const int function = bytes[kPanasonicFunctionByte];
  const bool consistent = bytes[kPanasonicVendorLowByte] == kPanasonicVendorLow &&
                          bytes[kPanasonicVendorHighByte] == kPanasonicVendorHigh &&
                          bytes[kPanasonicCheckByte] == (device ^ subdevice ^ function);

  decode.protocol = protocol::kPanasonic;
  decode.hasErrorWord = !consistent;
  decode.errorWord = AllBits(context);
  decode.device = device;
  decode.subdevice = subdevice;
  decode.function = function;
  decode.AddEfc(FunctionCode(function));
  return true;
}

// ---------------------------------------------------------------------------
// NEC: 32 bits, four bytes: device, subdevice (the complement of the device
// when the code has none), command and the command's complement. A code whose
// repeat sequence is the two-pair NEC repeat frame is NEC, any other NEC2.

namespace {
constexpr int kNecBits = 32;
static_assert(kNecFramePairs == kNecBits + kFramingPairs, "a bit per pair but the framing");
// Among the sorted spaces of a frame with bits of both kinds, entry 7 is a
// short bit space and entry 24 a long one.
constexpr int kNecShortSpaceEntry = 7;
constexpr int kNecLongSpaceEntry = 24;
constexpr std::int32_t kNecRepeatPairs = 2;
constexpr int kNecDeviceByte = 0;
constexpr int kNecSubdeviceByte = 1;
constexpr int kNecCommandByte = 2;
constexpr int kNecCheckByte = 3;
// A check byte that complements the command in its upper nibble only carries
// a unit number in its lower nibble.
constexpr int kNecCheckedNibble = 0xF0;
constexpr int kNecUnitNibble = 0x0F;
}  // namespace

bool DecodeNec(SignalContext& context, Decode& decode) {
  if (context.framePairs != kNecFramePairs) return false;
  const float threshold =
      Midpoint(context.sortedSpaces[kNecShortSpaceEntry], context.sortedSpaces[kNecLongSpaceEntry]);
  DecodeBitSpaces(context, kNecBits, threshold);

  const std::uint8_t* bytes = context.bits;
  const int device = bytes[kNecDeviceByte];
  const int subdevice = bytes[kNecSubdeviceByte];
  const int command = bytes[kNecCommandByte];
  const int check = bytes[kNecCheckByte];
  decode.protocol = context.repeatPairs == kNecRepeatPairs ? protocol::kNec : protocol::kNec2;
  if (check != 255 - command) {
    if ((((~command) ^ check) & kNecCheckedNibble) == 0) {
      decode.unit = check & kNecUnitNibble;
    } else {
      decode.hasErrorWord = true;
      decode.errorWord = LowWord(context);
    }
  }
  decode.device = device;
  decode.subdevice = subdevice;
  decode.function = command;
  decode.AddEfc(FunctionCode(command));
  return true;
}

// ---------------------------------------------------------------------------
// Old Panasonic: 22 bits, a 5-bit device and a 6-bit function, then the
// complement of both. The function is too short for an EFC of its own; it is
// widened to 8 bits, and when device and function differ all three plausible
// widenings are shown.

namespace {
constexpr int kOldPanasonicBits = 22;
static_assert(kOldPanasonicFramePairs == kOldPanasonicBits + kFramingPairs,
              "a bit per pair but the framing");
constexpr int kOldPanasonicShortSpaceEntry = 10;
constexpr int kOldPanasonicLongSpaceEntry = 11;
constexpr int kOldPanasonicDeviceBits = 5;
constexpr int kOldPanasonicFunctionBits = 6;
constexpr int kOldPanasonicDataBits = kOldPanasonicDeviceBits + kOldPanasonicFunctionBits;
}  // namespace

bool DecodeOldPanasonic(SignalContext& context, Decode& decode) {
  if (context.framePairs != kOldPanasonicFramePairs) return false;
  const float threshold = Midpoint(context.sortedSpaces[kOldPanasonicShortSpaceEntry],
                                   context.sortedSpaces[kOldPanasonicLongSpaceEntry]);
  DecodeBitSpaces(context, kOldPanasonicBits, threshold);

  const std::uint32_t word = LowWord(context);
  const int device = static_cast<int>(Field(word, 0, kOldPanasonicDeviceBits));
  const int function =
      static_cast<int>(Field(word, kOldPanasonicDeviceBits, kOldPanasonicFunctionBits));
  const bool consistent =
      HighFieldComplementsLow(word >> kOldPanasonicDataBits, word, kOldPanasonicDataBits);

  decode.protocol = protocol::kOldPanasonic;
  decode.hasErrorWord = !consistent;
  decode.errorWord = word;
  decode.device = device;
  decode.function = function;
  if (device == function) {
    decode.AddEfc(FunctionCode((127 - function) * 2));
  } else {
    decode.AddEfc(FunctionCode(63 - function));
    decode.AddEfc(FunctionCode(127 - function));
    decode.AddEfc(FunctionCode(191 - function));
  }
  return true;
}

// ---------------------------------------------------------------------------
// s42: 42 bits, a 13-bit device and its complement, then an 8-bit command
// and its complement.

namespace {
constexpr int kS42Bits = 42;
static_assert(kS42FramePairs == kS42Bits + kFramingPairs, "a bit per pair but the framing");
constexpr int kS42ShortSpaceEntry = 21;
constexpr int kS42LongSpaceEntry = 22;
constexpr int kS42DeviceBits = 13;
// The command is decoded bits 26..33: the upper six bits of byte 3 and the
// lower two of byte 4.
constexpr int kS42CommandLowByte = 3;
constexpr int kS42CommandHighByte = 4;
constexpr int kS42CommandLowShift = 2;
constexpr int kS42CommandHighBits = 0x03;
constexpr int kS42CommandHighShift = 6;
// The command's complement is the high word above bit 34.
constexpr int kS42CommandCheckShift = 2;
}  // namespace

bool DecodeS42(SignalContext& context, Decode& decode) {
  if (context.framePairs != kS42FramePairs) return false;
  const float threshold =
      Midpoint(context.sortedSpaces[kS42ShortSpaceEntry], context.sortedSpaces[kS42LongSpaceEntry]);
  DecodeBitSpaces(context, kS42Bits, threshold);

  const std::uint32_t low = LowWord(context);
  const std::uint32_t high = HighWord(context);
  const std::uint32_t device = Field(low, 0, kS42DeviceBits);
  const int command =
      ((context.bits[kS42CommandHighByte] & kS42CommandHighBits) << kS42CommandHighShift) |
      (context.bits[kS42CommandLowByte] >> kS42CommandLowShift);
  const bool consistent =
      HighFieldComplementsLow(low >> kS42DeviceBits, device, kS42DeviceBits) &&
      (high >> kS42CommandCheckShift) == static_cast<std::uint32_t>(255 - command);

  decode.protocol = protocol::kS42;
  decode.hasErrorWord = !consistent;
  decode.errorWord = AllBits(context);
  decode.device = device;
  decode.function = command;
  decode.AddEfc(FunctionCode(255 - command));
  return true;
}

// ---------------------------------------------------------------------------
// 24-bit family. S24: a device nibble and its complement in byte 0, then a
// command byte and its complement. RCA (carrier above 50 kHz) and Emerson:
// 12 data bits and their complement; RCA sends a 4-bit device and an 8-bit
// command most significant bit first, Emerson two 6-bit fields.

namespace {
constexpr int kRcaBits = 24;
static_assert(kRcaFramePairs == kRcaBits + kFramingPairs, "a bit per pair but the framing");
constexpr int kRcaShortSpaceEntry = 11;
constexpr int kRcaLongSpaceEntry = 12;
constexpr double kRcaMinCarrierKHz = 50.0;  // RCA above, Emerson at or below
constexpr int kRcaDataBits = 12;
constexpr int kRcaDeviceBits = 4;
constexpr int kRcaCommandBits = 8;
constexpr int kEmersonFieldBits = 6;
constexpr int kS24DeviceByte = 0;
constexpr int kS24CommandByte = 1;
constexpr int kS24CheckByte = 2;
constexpr int kNibbleBits = 4;
constexpr int kNibble = 0x0F;

// Byte 0 holds the device nibble and its complement, byte 2 the complement
// of the command byte.
bool IsS24(const std::uint8_t* bytes) {
  const int deviceByte = bytes[kS24DeviceByte];
  return bytes[kS24CommandByte] == 255 - bytes[kS24CheckByte] &&
         (deviceByte >> kNibbleBits) == kNibble - (deviceByte & kNibble);
}

void FillS24Decode(const SignalContext& context, Decode& decode) {
  decode.protocol = protocol::kS24;
  decode.device = context.bits[kS24DeviceByte] & kNibble;
  decode.function = context.bits[kS24CommandByte];
  decode.AddEfc(FunctionCode(context.bits[kS24CommandByte]));
}

}  // namespace

bool DecodeRcaFamily(SignalContext& context, Decode& decode) {
  if (context.framePairs != kRcaFramePairs) return false;
  const float threshold =
      Midpoint(context.sortedSpaces[kRcaShortSpaceEntry], context.sortedSpaces[kRcaLongSpaceEntry]);
  DecodeBitSpaces(context, kRcaBits, threshold);

  if (IsS24(context.bits)) {
    FillS24Decode(context, decode);
    return true;
  }

  const std::uint32_t word = LowWord(context);
  const bool rca = context.carrierKHz > kRcaMinCarrierKHz;
  const bool consistent = HighFieldComplementsLow(word >> kRcaDataBits, word, kRcaDataBits);
  // The EFC is taken from the complement of decoded bits 4..11 for both.
  const int efcByte = 255 - static_cast<int>(Field(word, kRcaDeviceBits, kRcaCommandBits));

  decode.protocol = rca ? protocol::kRca : protocol::kEmerson;
  decode.hasErrorWord = !consistent;
  decode.errorWord = word;
  if (rca) {
    // First decoded bit most significant.
    const std::uint32_t reversed = ReverseBits32(word);
    decode.device = reversed >> (32 - kRcaDeviceBits);
    decode.function = Field(reversed, 32 - kRcaDeviceBits - kRcaCommandBits, kRcaCommandBits);
  } else {
    decode.device = Field(word, 0, kEmersonFieldBits);
    decode.function = Field(word, kEmersonFieldBits, kEmersonFieldBits);
  }
  decode.AddEfc(FunctionCode(efcByte));
  return true;
}
