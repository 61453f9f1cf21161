// What the extended set must not name: random bursts, and the signals of the
// built-in decoders' own tests for the shapes that no protocol of the set
// has (s16, s16a, s16b, JVC-A, S24, phase codes, Sony frames of other
// lengths, Furby).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/extended_fixture.h"
#include "tests/support/irp_encoder.h"
#include "tests/support/long_frame_signals.h"
#include "tests/support/pulse_signals.h"
#include "tests/support/short_frame_signals.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {
namespace {

// Both tests feed the extended decoders signals that should match nothing and expect an empty
// result, first with seeded random bursts, then with a fixed table of built frames. Each signal is
// wrapped as a learned code with a carrier, a once part and a repeat part, converted to Pronto and
// decoded. Emptiness is checked through the text "(none)" from DescribeDecodes, so a failure
// prints the names that were wrongly given.
constexpr int kRandomCodes = 400;

TEST(ExtendedNullSet, RandomBurstsAreNotNamed) {
  // The fixed seed makes the codes repeatable. Adding, removing or reordering a draw in the loop
  // changes the codes that follow.
  TestRandom random(2024);
  const double carriers[] = {0, 36, 38, 40, 56};
  for (int n = 0; n < kRandomCodes; ++n) {
    // The bounds are indexes into the five carriers, so they must change together with the array.
    const double carrier = carriers[random.Between(0, 4)];
    Pairs once;
    Pairs repeat;
    const int pairs = static_cast<int>(random.Between(1, 80));
    // Drawn once per code, so all its pairs land in one part and the other stays empty.
    const bool inRepeat = random.Between(0, 1) == 1;
    for (int p = 0; p < pairs; ++p) {
      // Only the last pair may have a second value up to 90000, like the long gap that closes a
      // frame; earlier ones stop at 12000. Braces fix the order of the two draws, left to right.
      const Pair pair{static_cast<double>(random.Between(150, 12000)),
                      static_cast<double>(random.Between(150, p + 1 == pairs ? 90000 : 12000))};
      (inRepeat ? repeat : once).push_back(pair);
    }
    const ProntoCode code = ProntoOf(LearnedCode("Random", carrier, once, repeat));
    EXPECT_EQ(DescribeDecodes(ExtendedDecodesOf(code)), "(none)") << ProntoText(code);
  }
}

TEST(ExtendedNullSet, ShapesWithoutAProtocolAreNotNamed) {
  struct Shape {
    const char* what;
    double carrierKHz;
    Pairs once;
    Pairs repeat;
  };
  // Some rows differ in one respect only: the 20-bit phase code 0xA1234 appears at 36 kHz and
  // without carrier. 0x10203 needs 17 bits, so sending 19 adds two zero bits at the top.
  const std::vector<Shape> shapes = {
      {"s16b", 38, TwoByteFrame(kS16bTiming, 23, 53), {}},
      {"s16b, every bit 1", 38, TwoByteFrame(kS16bTiming, 255, 255), {}},
      {"s16: JVC timing without carrier", 0, JvcFrame(3, 21, true), {}},
      {"s16a: a JVC repeat without carrier", 0, JvcFrame(3, 21, false), {}},
      {"JVC-A: a JVC repeat at 56 kHz", 56, JvcFrame(3, 21, false), {}},
      {"S24", 38, S24Frame(6, 33), S24Frame(6, 33)},
      {"a phase code of 20 bits", 36, PhaseCode(LsbFirst(0xA1234, 20)), {}},
      {"a phase code of 19 bits", 36, PhaseCode(LsbFirst(0x10203, 19)), {}},
      {"a phase code of 64 bits", 36, PhaseCode(LsbFirst(0x9123456789ABCDEFull, 64)), {}},
      {"a phase code of 20 bits without carrier", 0, PhaseCode(LsbFirst(0xA1234, 20)), {}},
      {"Sony timing, 9 bits", 40, SonyBits(LsbFirst(0x1A5, 9)), {}},
      {"Sony timing, 21 bits", 40, SonyBits(LsbFirst(0x1ABCDE, 21)), {}},
      {"Furby", 38, FurbyFrame(0x1FFF), {}},
      {"Furby, 0x1234", 38, FurbyFrame(0x1234), {}},
      {"Furby without carrier", 0, FurbyFrame(0x0A5A, 3500), {}},
  };
  for (const Shape& shape : shapes) {
    const ProntoCode code =
        ProntoOf(LearnedCode(shape.what, shape.carrierKHz, shape.once, shape.repeat));
    EXPECT_EQ(DescribeDecodes(ExtendedDecodesOf(code)), "(none)")
        << shape.what << ": " << ProntoText(code);
  }
}

}  // namespace
}  // namespace cfgtest
