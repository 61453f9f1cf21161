#pragma once
// Short pulse-distance frames (JVC and s16 variants, Denon/Sharp, Jerrold,
// X10) rendered from their fields.
#include <cstdint>
#include <string>

#include "tests/support/signal_builder.h"

namespace cfgtest {

// s16b timing: a lead-in pair, then bit marks of 300 us whose 0 spaces (700)
// are more than twice as long as the marks.
extern const PulseDistance kS16bTiming;

// JVC1-family frame of the given timing with the two bytes least significant
// bit first (b0 first).
Pairs TwoByteFrame(const PulseDistance& timing, std::uint8_t b0, std::uint8_t b1);

// Denon/Sharp frame of 15 raw bits: bit k of word is the k-th bit sent.
Pairs DenonWordFrame(std::uint32_t word);

// Jerrold: 5 bits of value least significant first, marks of markUs, 0
// spaces of 7000 us and 1 spaces of oneSpaceUs, then a 30000 us gap.
Pairs JerroldFrame(std::uint32_t value, double oneSpaceUs = 11000, double markUs = 150);

// X10: a leading pair, ten bit pairs (firstFive then lastFive, each least
// significant bit first; 0 spaces 3000 us, 1 spaces 9000 us) and a closing
// pair whose mark is longMarkUs.
Pairs X10Frame(std::uint32_t firstFive, std::uint32_t lastFive, double longMarkUs = 11000);

}  // namespace cfgtest
