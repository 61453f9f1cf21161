// Short pulse-distance decoders, seen through the listing of whole learned
// codes. Cases on exact timing boundaries use ExactDecodesOf, since the learned
// time unit rounds every duration and no frequency word gives a carrier of
// exactly 36.0 or 50.0 kHz.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/support/decoder_fixture.h"
#include "tests/support/short_frame_signals.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {
namespace {

// Just above a carrier boundary.
float Above(float carrierKHz) { return std::nextafter(carrierKHz, 1000.0f); }

// JvcFrame timing with the last mark changed.
Pairs JvcWithLastMark(double markUs) {
  // Only the closing mark changes, so the lead-in mark of 8400 us stays the one it is measured
  // against.
  Pairs pairs = JvcFrame(3, 21, true);
  pairs.back().markUs = markUs;
  return pairs;
}

// s16b timing with another 0 space.
Pairs S16bWithZeroSpace(double zeroSpaceUs, std::uint8_t b0, std::uint8_t b1) {
  // Works on a copy, so the shared kS16bTiming keeps its own 0 space for the other tests.
  PulseDistance timing = kS16bTiming;
  timing.zeroSpaceUs = zeroSpaceUs;
  return TwoByteFrame(timing, b0, b1);
}

// Denon frame (device 8, command 69) with its own mark and space lengths.
Pairs DenonTimed(double markUs, double zeroSpaceUs, double oneSpaceUs) {
  const PulseDistance timing{0, 0, markUs, zeroSpaceUs, oneSpaceUs, 43500};
  // Shifts bind tighter than |, so the word is 8 + (69 << 5) = 2216: device in bits 0 to 4,
  // command from bit 5. Bits 13 and 14 stay 0, which makes the frame DENON; setting one of them
  // makes it SHARP.
  return PulseDistanceFrame(timing, LsbFirst(8 | 69 << 5, 15));
}

TEST(Jvc1FamilyDecoder, S16bChecksumAndNumbers) {
  // The check adds the four-bit groups of both bytes: 23 and 53 are 0x17 and 0x35, and 1+7+3+5 is
  // 16. With 54 (0x36) the sum is 17, and the error word shows the second byte above the first,
  // 0x3617. The first byte is the command, the low group of the second the device. A failed check
  // still prints the numbers.
  ExpectDecodes({
      {"groups add up to 16",
       38,
       TwoByteFrame(kS16bTiming, 23, 53),
       {},
       "\t(s16b):5:23  ?EFC=122",
       "s16b 5.-:23"},
      {"groups add up to 17",
       38,
       TwoByteFrame(kS16bTiming, 23, 54),
       {},
       "\t(s16b) Error 0x3617 :6:23  ?EFC=122",
       "s16b 6.-:23 error=0x3617"},
      {"error word padded to four digits",
       0,
       TwoByteFrame(kS16bTiming, 23, 0),
       {},
       "\t(s16b) Error 0x0017 :0:23  ?EFC=122",
       "s16b 0.-:23 error=0x17"},
  });
}

TEST(Jvc1FamilyDecoder, S16bNeedsZeroSpacesOverTwiceTheirMarks) {
  // The marks are 300 us, so 600 is exactly twice and not enough. The same two bytes then read as
  // a JVC1 code, whose device is the whole first byte, 23.
  ExpectExactDecodes({
      {"0 spaces twice the marks",
       38,
       S16bWithZeroSpace(600, 23, 53),
       {},
       "\t(JVC1):23:53  EFC=152",
       "JVC1 23.-:53"},
      {"0 spaces just over twice",
       38,
       S16bWithZeroSpace(601, 23, 53),
       {},
       "\t(s16b):5:23  ?EFC=122",
       "s16b 5.-:23"},
  });
  // With every bit 1 there is no 0 space to hold against the marks, so the frame is not taken for
  // s16b and the carrier picks between JVC1 and s16.
  ExpectDecodes({
      {"every bit 1 at 38 kHz",
       38,
       TwoByteFrame(kS16bTiming, 255, 255),
       {},
       "\t(JVC1):255:255  EFC=018",
       "JVC1 255.-:255"},
      {"every bit 1 without carrier",
       0,
       TwoByteFrame(kS16bTiming, 255, 255),
       {},
       "\t(s16):255:255  EFC=018",
       "s16 255.-:255"},
  });
}

TEST(Jvc1FamilyDecoder, JvcOrS16ByCarrier) {
  const Pairs jvc = JvcFrame(3, 21, true);
  // The comparison is strict: 36.0 still counts as s16, and the next float above it is JVC1. A
  // missing carrier, given as 0, falls on the low side too.
  ExpectExactDecodes({
      {"exactly 36 kHz", 36.0f, jvc, {}, "\t(s16):3:21  EFC=120", "s16 3.-:21"},
      {"just above 36 kHz", Above(36.0f), jvc, {}, "\t(JVC1):3:21  EFC=120", "JVC1 3.-:21"},
      {"no carrier", 0.0f, jvc, {}, "\t(s16):3:21  EFC=120", "s16 3.-:21"},
  });
  ExpectDecodes({{"38 kHz", 38, jvc, {}, "\t(JVC1):3:21  EFC=120", "JVC1 3.-:21"}});
}

TEST(Jvc1FamilyDecoder, LeadInMarkMustBeTheLongest) {
  // A tie is enough to refuse the frame: at 8400 us the closing mark equals the lead-in, and at
  // 8399 the lead-in is again the single longest mark.
  ExpectExactDecodes({
      {"last mark as long as the lead-in", 38, JvcWithLastMark(8400), {}, "", ""},
      {"last mark just shorter",
       38,
       JvcWithLastMark(8399),
       {},
       "\t(JVC1):3:21  EFC=120",
       "JVC1 3.-:21"},
  });
}

TEST(Jvc2FamilyDecoder, VariantByCarrier) {
  const Pairs jvc = JvcFrame(3, 21, false);
  // Two strict limits make three ranges: up to 36 kHz s16a, above that up to 50 kHz JVC2, beyond
  // it JVC-A. JVC-A reads the same bytes the other way round, so 3:21 becomes 21:3.
  ExpectExactDecodes({
      {"exactly 50 kHz", 50.0f, jvc, {}, "\t(JVC2):3:21  EFC=120", "JVC2 3.-:21"},
      {"just above 50 kHz", Above(50.0f), jvc, {}, "\t(JVC-A):21:3  ?EFC=187", "JVC-A 21.-:3"},
      {"exactly 36 kHz", 36.0f, jvc, {}, "\t(s16a):3:21  EFC=120", "s16a 3.-:21"},
      {"just above 36 kHz", Above(36.0f), jvc, {}, "\t(JVC2):3:21  EFC=120", "JVC2 3.-:21"},
      {"no carrier", 0.0f, jvc, {}, "\t(s16a):3:21  EFC=120", "s16a 3.-:21"},
  });
  ExpectDecodes({{"56 kHz", 56, jvc, {}, "\t(JVC-A):21:3  ?EFC=187", "JVC-A 21.-:3"}});
}

TEST(JvcDecoders, LeadInFrameThenRepeatWithout) {
  // The first frame is sent once and the second is the repeating part. Each gets its own decode,
  // listed in the order sent, and the missing lead-in is what makes the second JVC2.
  ExpectDecodes({{"JVC code", 38, JvcFrame(3, 21, true), JvcFrame(3, 21, false),
                  "\t(JVC1):3:21  EFC=120\t(JVC2):3:21  EFC=120", "JVC1 3.-:21; JVC2 3.-:21"}});
}

TEST(DenonSharpDecoder, DenonSharpAndBackHalves) {
  // Bit 13 marks the first half of a SHARP code and bit 14 the back half. A back half carries the
  // command inverted, so 186 is sent and 255 - 186 = 69 is shown. Both halves of a code therefore
  // print the same numbers.
  ExpectDecodes({
      {"Denon", 38, DenonFrame(8, 69, false), {}, "\t(DENON):8:69  ?EFC=031", "DENON 8.-:69"},
      {"Denon back half",
       38,
       DenonFrame(8, 69, true),
       {},
       "\t(DENON):8:69  ?EFC=031 back half",
       "DENON 8.-:69 back-half"},
      {"Sharp",
       38,
       DenonWordFrame(8 | 69 << 5 | 1 << 13),
       {},
       "\t(SHARP):8:69  ?EFC=031",
       "SHARP 8.-:69"},
      {"Sharp back half",
       38,
       DenonWordFrame(8 | 186 << 5 | 1 << 14),
       {},
       "\t(SHARP):8:69  ?EFC=031 back half",
       "SHARP 8.-:69 back-half"},
      {"Denon then its back half", 38, DenonFrame(8, 69, false), DenonFrame(8, 69, true),
       "\t(DENON):8:69  ?EFC=031\t(DENON):8:69  ?EFC=031 back half",
       "DENON 8.-:69; DENON 8.-:69 back-half"},
  });
}

TEST(DenonSharpDecoder, MarkAndSpaceLimits) {
  // Each group of cases keeps the other limit out of play. In the first, 1848 / 792 is about 2.3,
  // well over 1.5, so only the mark decides; in the second, marks of 264 us are far below the 800
  // us spaces, so only the ratio does.
  ExpectExactDecodes({
      {"longest mark equals shortest space",
       38,
       DenonTimed(792, 792, 1848),
       {},
       "\t(DENON):8:69  ?EFC=031",
       "DENON 8.-:69"},
      {"longest mark above shortest space", 38, DenonTimed(793, 792, 1848), {}, "", ""},
      {"1 spaces exactly 1.5 times the 0 spaces",
       38,
       DenonTimed(264, 800, 1200),
       {},
       "\t(DENON):8:69  ?EFC=031",
       "DENON 8.-:69"},
      {"1 spaces under 1.5 times", 38, DenonTimed(264, 800, 1199), {}, "", ""},
  });
}

TEST(JerroldDecoder, ValueAndThreshold) {
  ExpectDecodes({{"13", 0, JerroldFrame(13), {}, "\t(JERROLD)::13  EFC=119", "JERROLD -.-:13"}});
  // The threshold is absolute: 1 spaces of 9299 us all read as 0, so 13 decodes as 0 instead of
  // being refused. For the ratio the value 31 is used, as it leaves the 11000 us space the
  // shortest: 10 x 1100 is just met, 10 x 1100.5 = 11005 is not.
  ExpectExactDecodes({
      {"1 spaces of exactly 9300 us",
       0,
       JerroldFrame(13, 9300),
       {},
       "\t(JERROLD)::13  EFC=119",
       "JERROLD -.-:13"},
      {"1 spaces just under 9300 us",
       0,
       JerroldFrame(13, 9299),
       {},
       "\t(JERROLD)::0  EFC=250",
       "JERROLD -.-:0"},
      {"shortest space exactly 10 times the marks",
       0,
       JerroldFrame(31, 11000, 1100),
       {},
       "\t(JERROLD)::31  EFC=181",
       "JERROLD -.-:31"},
      {"shortest space under 10 times the marks", 0, JerroldFrame(31, 11000, 1100.5), {}, "", ""},
  });
}

TEST(JerroldDecoder, AnyCarrierRejects) {
  ExpectDecodes({{"38 kHz", 38, JerroldFrame(13), {}, "", ""}});
  // A carrier of 0.001 kHz is refused as well, so the test is for exactly zero and not for a low
  // limit.
  ExpectExactDecodes({
      {"a tiny carrier", 0.001f, JerroldFrame(13), {}, "", ""},
      {"no carrier", 0.0f, JerroldFrame(13), {}, "\t(JERROLD)::13  EFC=119", "JERROLD -.-:13"},
  });
}

TEST(X10Decoder, ComplementTest) {
  // The first five bits must be the complement of the number: 31 - 9 = 22. Otherwise the error
  // word shows both groups, the number on top: 9 << 5 | 21 is 0x135. The number is printed even
  // then.
  ExpectDecodes({
      {"complement holds", 40, X10Frame(22, 9), {}, "\t(X10IR)::9", "X10IR -.-:9"},
      {"complement broken",
       40,
       X10Frame(21, 9),
       {},
       "\t(X10IR) Error 0x135 ::9",
       "X10IR -.-:9 error=0x135"},
      {"error word padded to three digits",
       40,
       X10Frame(1, 0),
       {},
       "\t(X10IR) Error 0x001 ::0",
       "X10IR -.-:0 error=0x1"},
      {"closing mark too short for a group", 40, X10Frame(22, 9, 10000), {}, "", ""},
  });
}

// The names that the decoders of short frames ask about, as asked.
std::vector<std::string> ShortFrameNamesAsked() {
  static const std::set<std::string> names = {"s16b", "JVC1",  "s16",   "JVC-A",   "JVC2",
                                              "s16a", "DENON", "SHARP", "JERROLD", "X10IR"};
  std::vector<std::string> asked;
  // Keeps the order and any repeated question, so a test also notices a name asked twice or a
  // rejected variant asked first. Names that other decoders ask about are dropped.
  for (const std::string& name : ScopedClaims::Asked()) {
    if (names.count(name) != 0) asked.push_back(name);
  }
  return asked;
}

TEST(ShortFrameDecoders, AskOnlyTheChosenNameAndGiveWayToTheLibrary) {
  struct Claim {
    std::string name;
    float carrierKHz;
    Pairs once;
    std::string unclaimed;
  };
  // The X10IR entry has a broken complement on purpose: the name is asked, and a claim honoured,
  // even for a decode that reports an error.
  const std::vector<Claim> claims = {
      {"s16b", 38, TwoByteFrame(kS16bTiming, 23, 53), "\t(s16b):5:23  ?EFC=122"},
      {"JVC1", 38, JvcFrame(3, 21, true), "\t(JVC1):3:21  EFC=120"},
      {"s16", 0, JvcFrame(3, 21, true), "\t(s16):3:21  EFC=120"},
      {"JVC-A", 56, JvcFrame(3, 21, false), "\t(JVC-A):21:3  ?EFC=187"},
      {"JVC2", 38, JvcFrame(3, 21, false), "\t(JVC2):3:21  EFC=120"},
      {"s16a", 0, JvcFrame(3, 21, false), "\t(s16a):3:21  EFC=120"},
      {"DENON", 38, DenonFrame(8, 69, true), "\t(DENON):8:69  ?EFC=031 back half"},
      {"SHARP", 38, DenonWordFrame(8 | 69 << 5 | 1 << 13), "\t(SHARP):8:69  ?EFC=031"},
      {"JERROLD", 0, JerroldFrame(13), "\t(JERROLD)::13  EFC=119"},
      {"X10IR", 40, X10Frame(21, 9), "\t(X10IR) Error 0x135 ::9"},
  };
  for (const Claim& claim : claims) {
    SCOPED_TRACE(claim.name);
    {
      ScopedClaims claimed({claim.name});
      EXPECT_EQ(DecodesOf(claim.carrierKHz, claim.once), "");
      // Exactly one name may be asked. A decoder that tried its variants in turn would leave more
      // than one entry here.
      EXPECT_EQ(ShortFrameNamesAsked(), std::vector<std::string>{claim.name});
    }
    {
      // Claims are in force but cover another name, so the built-in text must come back unchanged.
      ScopedClaims other({"NEC"});
      EXPECT_EQ(DecodesOf(claim.carrierKHz, claim.once), claim.unclaimed);
    }
  }
}

TEST(ShortFrameDecoders, ClaimSilencesOnlyThatDecodeOfTheCode) {
  ScopedClaims claimed({"JVC1"});
  // Only the first decode is silenced; the repeat is JVC2, is asked about separately and still
  // prints.
  EXPECT_EQ(DecodesOf(38, JvcFrame(3, 21, true), JvcFrame(3, 21, false)), "\t(JVC2):3:21  EFC=120");
  // The extra parentheses keep the comma inside the braces from splitting the macro argument.
  EXPECT_EQ(ShortFrameNamesAsked(), (std::vector<std::string>{"JVC1", "JVC2"}));
}

}  // namespace
}  // namespace cfgtest
