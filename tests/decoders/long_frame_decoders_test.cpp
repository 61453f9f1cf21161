// Panasonic, NEC/NEC2, Old Panasonic, s42 and S24/RCA/Emerson decodes, each
// through the whole path: burst words, conversion, segmentation, decoders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/decoder_fixture.h"
#include "tests/support/long_frame_signals.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {
namespace {

const PulseDistance kNecTiming{9000, 4500, 560, 560, 1690, 40000};

Bits NecBits() { return BytesLsbFirst({4, 251, 8, 247}); }

Bits WithoutLastBit(Bits bits) {
  bits.pop_back();
  return bits;
}

// A leading 1 bit: its long space keeps the frame from also being cut after
// the lead-in pair, which would leave a 34-pair frame.
Bits WithLeadingOneBit(const Bits& bits) { return Concat({{true}, bits}); }

TEST(LongFrameDecoders, Nec) {
  ExpectDecodes({
      {"two repeat pairs: NEC", 38, NecFrame(4, 251, 8, 247), NecRepeatFrame(),
       "\t(NEC):4:8  EFC=053", "NEC 4.251:8"},
      {"no repeat: NEC2",
       38,
       NecFrame(4, 251, 8, 247),
       {},
       "\t(NEC2):4:8  EFC=053",
       "NEC2 4.251:8"},
      {"one repeat pair: NEC2",
       38,
       NecFrame(4, 251, 8, 247),
       {{9000, 2250}},
       "\t(NEC2):4:8  EFC=053",
       "NEC2 4.251:8"},
      {"the frame repeated: NEC2 for each", 38, NecFrame(4, 251, 8, 247), NecFrame(4, 251, 8, 247),
       "\t(NEC2):4:8  EFC=053\t(NEC2):4:8  EFC=053", "NEC2 4.251:8; NEC2 4.251:8"},
      {"lower nibble of the check is a unit, subdevice shown", 38, NecFrame(64, 18, 8, 242),
       NecRepeatFrame(), "\t(NEC) Unit=2 :64.18:8  EFC=053", "NEC 64.18:8 unit=2"},
      {"upper nibble of the check wrong", 38, NecFrame(4, 251, 8, 7), NecRepeatFrame(),
       "\t(NEC) Error 0x708FB04 :4:8  EFC=053", "NEC 4.251:8 error=0x708FB04"},
      {"34 pairs without the NEC lead-in",
       38,
       PulseDistanceFrame({560, 560, 560, 560, 1690, 40000}, NecBits()),
       {},
       "\t(NEC2):4:8  EFC=053",
       "NEC2 4.251:8"},
      {"33 pairs", 38, PulseDistanceFrame(kNecTiming, WithoutLastBit(NecBits())), NecRepeatFrame(),
       "", ""},
      {"35 pairs", 38, PulseDistanceFrame(kNecTiming, WithLeadingOneBit(NecBits())),
       NecRepeatFrame(), "", ""},
  });
}

TEST(LongFrameDecoders, Panasonic) {
  ExpectDecodes({
      {"no subdevice",
       37,
       PanasonicFrame({2, 32, 128, 0, 61, 189}),
       {},
       "\t(PANASONIC):128:61 EFC = 024",
       "PANASONIC 128.0:61"},
      {"subdevice",
       37,
       PanasonicFrame({2, 32, 128, 5, 61, 184}),
       {},
       "\t(PANASONIC):128.5:61 EFC = 024",
       "PANASONIC 128.5:61"},
      {"wrong check byte",
       37,
       PanasonicFrame({2, 32, 128, 5, 61, 0}),
       {},
       "\t(PANASONIC) Error 003D05802002 :128.5:61 EFC = 024",
       "PANASONIC 128.5:61 error=0x3D05802002"},
      {"wrong first vendor byte",
       37,
       PanasonicFrame({6, 32, 128, 0, 61, 189}),
       {},
       "\t(PANASONIC) Error BD3D00802006 :128:61 EFC = 024",
       "PANASONIC 128.0:61 error=0xBD3D00802006"},
      {"wrong second vendor byte",
       37,
       PanasonicFrame({2, 33, 128, 0, 61, 189}),
       {},
       "\t(PANASONIC) Error BD3D00802102 :128:61 EFC = 024",
       "PANASONIC 128.0:61 error=0xBD3D00802102"},
  });
}

TEST(LongFrameDecoders, OldPanasonic) {
  // Device 3, function 10, with two bits of the complement swapped so that
  // the frame still has as many long spaces as short ones.
  const std::uint32_t brokenComplement = 0x35C943;
  ExpectDecodes({
      {"device and function differ: three EFCs",
       38,
       OldPanasonicFrame(3, 10),
       {},
       "\t(Old Panasonic):3:10  EFC = 152 ? 136 ? 160",
       "Old Panasonic 3.-:10"},
      {"device equals function: one EFC",
       38,
       OldPanasonicFrame(10, 10),
       {},
       "\t(Old Panasonic):10:10  EFC=079",
       "Old Panasonic 10.-:10"},
      {"broken complement",
       38,
       OldPanasonicFrame(LsbFirst(brokenComplement, 22)),
       {},
       "\t(Old Panasonic) Error 0x35C943 :3:10  EFC = 152 ? 136 ? 160",
       "Old Panasonic 3.-:10 error=0x35C943"},
  });
}

TEST(LongFrameDecoders, S42) {
  ExpectDecodes({
      {"correct complements", 38, S42Frame(291, 69), {}, "\t(s42):291:69  EFC=031", "s42 291.-:69"},
      // Bits 26..33 = 3 leave the top hex digit of the low word 0; the high
      // word is 0x7C. With only 20 long spaces, the 22nd shortest space is
      // the first long one.
      {"command complement wrong, zero-padded words",
       38,
       S42Frame(Concat({WithComplement(291, 13), LsbFirst(3, 8), LsbFirst(0x1F, 8)})),
       {},
       "\t(s42) Error 0x07C0FDB8123 :291:3  EFC=012",
       "s42 291.-:3 error=0x7C0FDB8123"},
      {"device complement wrong",
       38,
       S42Frame(Concat({LsbFirst(291, 13), LsbFirst(~291u ^ 1u, 13), WithComplement(69, 8)})),
       {},
       "\t(s42) Error 0x2E917DBA123 :291:69  EFC=031",
       "s42 291.-:69 error=0x2E917DBA123"},
  });
}

TEST(LongFrameDecoders, RcaFamily) {
  // RCA device 5, command 48 with bit 13 (a complement bit) set as well.
  const Bits brokenRca = LsbFirst(0xF370CA, 24);
  ExpectDecodes({
      {"RCA above 50 kHz", 58, RcaFrame(5, 48), {}, "\t(RCA):5:48   ?EFC = 147", "RCA 5.-:48"},
      {"Emerson below 50 kHz",
       38,
       RcaFrame(5, 48),
       {},
       "\t(Emerson):10:3  ?EFC = 147",
       "Emerson 10.-:3"},
      {"carrier 49.94 kHz: Emerson",
       49.9,
       RcaFrame(5, 48),
       {},
       "\t(Emerson):10:3  ?EFC = 147",
       "Emerson 10.-:3"},
      {"carrier 50.55 kHz: RCA",
       50.6,
       RcaFrame(5, 48),
       {},
       "\t(RCA):5:48   ?EFC = 147",
       "RCA 5.-:48"},
      {"no carrier: Emerson",
       0,
       RcaFrame(5, 48),
       {},
       "\t(Emerson):10:3  ?EFC = 147",
       "Emerson 10.-:3"},
      {"RCA, broken complement",
       58,
       RcaFamilyFrame(brokenRca),
       {},
       "\t(RCA) Error 0xF370CA :5:48   ?EFC = 147",
       "RCA 5.-:48 error=0xF370CA"},
      {"Emerson, broken complement",
       38,
       RcaFamilyFrame(brokenRca),
       {},
       "\t(Emerson) Error 0xF370CA :10:3  ?EFC = 147",
       "Emerson 10.-:3 error=0xF370CA"},
      {"S24 ends its line", 38, S24Frame(6, 33), S24Frame(6, 33),
       "\t(S24):6:33  ?EFC = 217\n\t(S24):6:33  ?EFC = 217\n", "S24 6.-:33; S24 6.-:33"},
      // RCA device 6, command 153 also has the S24 pattern.
      {"S24 before RCA", 58, RcaFrame(6, 153), {}, "\t(S24):6:153  ?EFC = 001\n", "S24 6.-:153"},
  });
}

// The bit spaces of a frame: pairs 1 to size - 2.
template <typename Visit>
void ForEachBitSpace(Pairs& frame, Visit visit) {
  for (std::size_t i = 1; i + 1 < frame.size(); ++i) visit(frame[i].spaceUs);
}

// The frame with every bit space a value of its own: the k-th 0 space and the
// k-th 1 space are the frame's own 0 and 1 spaces plus k x 7 us.
Pairs WithDistinctBitSpaces(Pairs frame, double zeroUs, double oneUs) {
  int zeros = 0, ones = 0;
  ForEachBitSpace(frame, [&](double& space) {
    space = space > (zeroUs + oneUs) / 2 ? oneUs + 7 * ones++ : zeroUs + 7 * zeros++;
  });
  return frame;
}

// The frame with one 0 space and one 1 space moved close to each other, at
// 45 % and 55 % of the way from the 0 space to the 1 space: the longest 0 and
// the shortest 1 space. A threshold between any other two sorted entries
// reads one of them wrongly.
Pairs WithCloseCall(Pairs frame, double zeroUs, double oneUs) {
  bool zeroMoved = false, oneMoved = false;
  ForEachBitSpace(frame, [&](double& space) {
    const bool one = space > (zeroUs + oneUs) / 2;
    bool& moved = one ? oneMoved : zeroMoved;
    if (!moved) space = zeroUs + (one ? 0.55 : 0.45) * (oneUs - zeroUs);
    moved = true;
  });
  return frame;
}

// The frame with the spaces of two bit pairs set to the threshold that its
// sorted spaces low and high give, and to the float just below it; the first
// reads as a 1, the second as a 0.
Pairs WithSpacesAtThreshold(Pairs frame, int low, int high, std::size_t onePair,
                            std::size_t zeroPair) {
  std::vector<float> spaces;
  for (const Pair& pair : frame) spaces.push_back(static_cast<float>(pair.spaceUs));
  std::sort(spaces.begin(), spaces.end());
  const float threshold =
      static_cast<float>((static_cast<double>(spaces[low]) + spaces[high]) * 0.5);
  frame[onePair].spaceUs = threshold;
  frame[zeroPair].spaceUs = std::nextafter(threshold, 0.0f);
  return frame;
}

TEST(LongFrameDecoders, ThresholdsComeFromTheirSortedEntries) {
  // NEC takes the mean of entries 7 and 24. With every bit space distinct,
  // two spaces placed between the 0 and the 1 spaces are set on either side
  // of it: bits 1 and 2 of the device then read 1 and 0.
  Pairs nec = WithDistinctBitSpaces(NecFrame(4, 251, 8, 247), 560, 1690);
  nec[2].spaceUs = nec[3].spaceUs = 1100;
  EXPECT_EQ(ExactDecodesOf(38.0f, WithSpacesAtThreshold(nec, 7, 24, 2, 3), NecRepeatFrame()),
            "\t(NEC):2.251:8  EFC=053");

  // Old Panasonic (entries 10 and 11) and the RCA family (11 and 12) take the
  // longest 0 space and the shortest 1 space of their complemented bits.
  EXPECT_EQ(ExactDecodesOf(38.0f, WithCloseCall(OldPanasonicFrame(3, 10), 870, 2600)),
            "\t(Old Panasonic):3:10  EFC = 152 ? 136 ? 160");
  EXPECT_EQ(ExactDecodesOf(58.0f, WithCloseCall(RcaFrame(5, 48), 1000, 2000)),
            "\t(RCA):5:48   ?EFC = 147");
}

TEST(LongFrameDecoders, S24LineBreakComesBeforeTheFrequency) {
  const std::string text = ListingOf(LearnedCode("S24", 38, S24Frame(6, 33)));
  EXPECT_EQ(text.substr(0, text.find("\tfreq=") + 6), "\t\"S24\"\t(S24):6:33  ?EFC = 217\n\tfreq=");
}

// The carrier of a learned code comes from its frequency word, which cannot
// give exactly 50 kHz; these codes carry their carrier directly.
TEST(LongFrameDecoders, RcaFromJustAboveFiftyKilohertz) {
  const Pairs frame = RcaFrame(5, 48);
  EXPECT_EQ(ExactDecodesOf(50.0f, frame), "\t(Emerson):10:3  ?EFC = 147");
  EXPECT_EQ(ExactDecodesOf(std::nextafter(50.0f, 51.0f), frame), "\t(RCA):5:48   ?EFC = 147");
  EXPECT_EQ(ExactDecodesOf(50.1f, frame), "\t(RCA):5:48   ?EFC = 147");
}

TEST(LongFrameDecoders, ClaimedProtocolsAreLeftToTheExternalDecoder) {
  const struct {
    const char* name;
    double carrierKHz;
    Pairs once;
    Pairs repeat;
  } cases[] = {
      {"PANASONIC", 37, PanasonicFrame({2, 32, 128, 0, 61, 189}), {}},
      {"NEC", 38, NecFrame(4, 251, 8, 247), NecRepeatFrame()},
      {"NEC2", 38, NecFrame(4, 251, 8, 247), {}},
      {"Old Panasonic", 38, OldPanasonicFrame(3, 10), {}},
      {"s42", 38, S42Frame(291, 69), {}},
      {"S24", 38, S24Frame(6, 33), {}},
      {"RCA", 58, RcaFrame(5, 48), {}},
      {"Emerson", 38, RcaFrame(5, 48), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      ScopedClaims claims({c.name});
      EXPECT_EQ(DecodesOf(c.carrierKHz, c.once, c.repeat), "");
      EXPECT_TRUE(ScopedClaims::WasAsked(c.name));
    }
    {
      ScopedClaims claimsOthers({"something else"});
      EXPECT_NE(DecodesOf(c.carrierKHz, c.once, c.repeat), "");
      EXPECT_TRUE(ScopedClaims::WasAsked(c.name));
    }
  }
}

TEST(LongFrameDecoders, ClaimedS24IsNotRetriedAsRca) {
  ScopedClaims claims({"S24"});
  EXPECT_EQ(DecodesOf(58, RcaFrame(6, 153)), "");
  EXPECT_FALSE(ScopedClaims::WasAsked("RCA"));
  EXPECT_FALSE(ScopedClaims::WasAsked("Emerson"));
}

TEST(LongFrameDecoders, ClaimingNecSilencesOnlyTheNecDecode) {
  // A Panasonic frame and an NEC frame in one once sequence, the NEC repeat
  // frame after them.
  Pairs once = PanasonicFrame({2, 32, 128, 0, 61, 189});
  const Pairs nec = NecFrame(4, 251, 8, 247);
  once.insert(once.end(), nec.begin(), nec.end());
  ASSERT_EQ(DecodesOf(38, once, NecRepeatFrame()),
            "\t(PANASONIC):128:61 EFC = 024\t(NEC):4:8  EFC=053");

  ScopedClaims claims({"NEC"});
  EXPECT_EQ(DecodesOf(38, once, NecRepeatFrame()), "\t(PANASONIC):128:61 EFC = 024");
  EXPECT_EQ(DecodesOf(38, NecFrame(4, 251, 8, 247)), "\t(NEC2):4:8  EFC=053");
}

}  // namespace
}  // namespace cfgtest
