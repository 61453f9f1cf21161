/*
 * Turns bits into mark and space pairs: the Sony and bi-phase renderers build on general frame
 * functions, while the Furby one lays out its pairs itself.
 */
#include "tests/support/pulse_signals.h"

namespace cfgtest {

namespace {
const PulseWidth kSony{2400, 600, 600, 1200, 600, 25000};
constexpr double kPhaseGapUs = 90000;
constexpr int kFurbyBits = 13;
constexpr double kFurbyMarkUs = 500;
constexpr double kFurbyShortSpaceUs = 500;
constexpr double kFurbyOneSpaceUs = 5000;
constexpr double kFurbyGapUs = 60000;
}  // namespace

Pairs SonyBits(const Bits& bits) { return PulseWidthFrame(kSony, bits); }

Pairs PhaseCode(const Bits& bits, double markHalfUs, double spaceHalfUs) {
  // Rendered in half-bits, then scaled.
  Pairs pairs = BiphaseFrame(1, Concat({{true, true}, bits}), 0);
  // Two equal halves in a row count 2 here, so at 889 us they become 1778 us.
  for (Pair& pair : pairs) {
    pair.markUs *= markHalfUs;
    pair.spaceUs *= spaceHalfUs;
  }
  // Added after the scaling, which would otherwise multiply the gap too.
  pairs.back().spaceUs += kPhaseGapUs;
  return pairs;
}

Pairs FurbyFrame(std::uint16_t value, double zeroSpaceUs) {
  Pairs pairs;
  for (bool bit : LsbFirst(value, kFurbyBits)) {
    pairs.push_back({kFurbyMarkUs, kFurbyShortSpaceUs});
    pairs.push_back({kFurbyMarkUs, bit ? kFurbyOneSpaceUs : zeroSpaceUs});
  }
  // The loop made 13 x 2 = 26 pairs, so these are 26 and 27.
  pairs.push_back({kFurbyMarkUs, kFurbyShortSpaceUs});
  pairs.push_back({kFurbyMarkUs, kFurbyGapUs});
  return pairs;
}

}  // namespace cfgtest
