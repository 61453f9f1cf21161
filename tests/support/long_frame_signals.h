#pragma once
// Renders the long pulse-distance frames that signal_builder.h has no
// renderer for: Old Panasonic, s42, S24, and 24-bit frames of the RCA family
// from raw bits. Every frame is a lead-in pair, one pair per bit (the bit in
// the length of the space) and a final mark with its gap.
#include <cstdint>

#include "tests/support/signal_builder.h"

namespace cfgtest {

// value's count lowest bits, then their complement, each least significant
// bit first.
Bits WithComplement(std::uint32_t value, int count);

// Old Panasonic: 5-bit device and 6-bit function, then their complement.
Pairs OldPanasonicFrame(const Bits& bits);
Pairs OldPanasonicFrame(std::uint8_t device, std::uint8_t function);

// s42: 13-bit device and its complement, 8-bit command and its complement.
Pairs S42Frame(const Bits& bits);
Pairs S42Frame(std::uint16_t device, std::uint8_t command);

// S24: byte 0 the 4-bit device and its complement, byte 1 the command,
// byte 2 the command's complement.
Pairs S24Frame(std::uint8_t device, std::uint8_t command);

// 24 bits in the timing of RcaFrame.
Pairs RcaFamilyFrame(const Bits& bits);

}  // namespace cfgtest
