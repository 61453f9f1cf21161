#pragma once
// Renders the frames of the pulse-width, bi-phase and Furby decoders that
// signal_builder.h has no renderer for.
#include <cstdint>

#include "tests/support/signal_builder.h"

namespace cfgtest {

// Sony timing (2400 us lead-in mark, 600 us spaces, bit marks 600 or
// 1200 us, 25 ms gap) with any number of bits, sent in the order given.
Pairs SonyBits(const Bits& bits);

// A bi-phase code: two 1 start bits, which the decoder does not report,
// then the given bits; a 1 is a space half then a mark half. Mark and space
// halves may differ in length, as in codes learned from a slow receiver.
Pairs PhaseCode(const Bits& bits, double markHalfUs = 889, double spaceHalfUs = 889);

// Furby: 28 pairs of 500 us marks. Pairs 0, 2, ..., 26 have short spaces of
// 500 us; the spaces of pairs 1, 3, ..., 25 carry the 13 bits, a 1 as
// 5000 us and a 0 as zeroSpaceUs; pair 27 ends with the gap.
Pairs FurbyFrame(std::uint16_t value, double zeroSpaceUs = 2000);

}  // namespace cfgtest
