/*
 * Fills in pulse timings and bit orders for a few short frames and leaves the rendering to
 * PulseDistanceFrame, where a lead mark of 0 means that no lead-in pair is sent.
 */
#include "tests/support/short_frame_signals.h"

namespace cfgtest {

const PulseDistance kS16bTiming{8000, 4000, 300, 700, 1600, 20000};

Pairs TwoByteFrame(const PulseDistance& timing, std::uint8_t b0, std::uint8_t b1) {
  return PulseDistanceFrame(timing, BytesLsbFirst({b0, b1}));
}

Pairs DenonWordFrame(std::uint32_t word) {
  const PulseDistance denon{0, 0, 264, 792, 1848, 43500};
  return PulseDistanceFrame(denon, LsbFirst(word, 15));
}

Pairs JerroldFrame(std::uint32_t value, double oneSpaceUs, double markUs) {
  const PulseDistance jerrold{0, 0, markUs, 7000, oneSpaceUs, 30000};
  return PulseDistanceFrame(jerrold, LsbFirst(value, 5));
}

Pairs X10Frame(std::uint32_t firstFive, std::uint32_t lastFive, double longMarkUs) {
  const PulseDistance x10{1000, 3000, 1000, 3000, 9000, 3000};
  Pairs pairs = PulseDistanceFrame(x10, Concat({LsbFirst(firstFive, 5), LsbFirst(lastFive, 5)}));
  // Replaces the closing pair of 1000 and 3000 us that PulseDistanceFrame adds, so the frame keeps
  // its twelve pairs.
  pairs.back() = {longMarkUs, 30000};
  return pairs;
}

}  // namespace cfgtest
