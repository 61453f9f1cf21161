// Sony, bi-phase (RC5 and unnamed) and Furby decodes, through the whole path
// (burst words, conversion, segmentation, decoders) or, where a boundary must
// be met exactly, from durations and a carrier given as floats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/decoder_fixture.h"
#include "tests/support/pulse_signals.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {
namespace {

// Takes the frame by value, so the caller's frame stays as it was and one signal can serve several
// cases. at() checks the index: a pair number past the end throws instead of writing outside the
// frame.
Pairs WithSpace(Pairs pairs, std::size_t pair, double spaceUs) {
  pairs.at(pair).spaceUs = spaceUs;
  return pairs;
}

// Changes one mark in a copy, as WithSpace does for spaces. FirstPairSetsTheHalfBitLimits depends
// on that copy, since it derives three cases from the same code.
Pairs WithMark(Pairs pairs, std::size_t pair, double markUs) {
  pairs.at(pair).markUs = markUs;
  return pairs;
}

// A Sony-like frame of 12 bits whose marks and spaces are given.
Pairs Sony12(double leadMarkUs, double zeroMarkUs, double oneMarkUs, double spaceUs,
             std::uint32_t value) {
  // spaceUs serves the lead-in pair as well as the bits, so the spaces before the 25000 us gap are
  // all alike. The value goes out low bit first: 0x95 is 21 + (1 << 7), which reads back as
  // command 21, device 1.
  return PulseWidthFrame({leadMarkUs, spaceUs, zeroMarkUs, oneMarkUs, spaceUs, 25000},
                         LsbFirst(value, 12));
}

// ---------------------------------------------------------------------------
// Sony

TEST(SonyDecoder, MarksOfTwoWidths) {
  // From 9 bits on, the low 7 are the command and the rest the device: 0x195 & 0x7F is 21 and
  // 0x195 >> 7 is 3. Twenty bits split the rest again, into device 26 and extension 73. An empty
  // expectation means that no decoder at all may print for the signal, not just the Sony one.
  ExpectDecodes({
      {"SONY12", 38, SonyFrame(12, 21, 1), "\t(SONY12):1:21  EFC = 079 ? 071",
       "SONY12 1.-:21 bits=12"},
      {"SONY15: 8-bit device", 38, SonyFrame(15, 9, 164), "\t(SONY15):164:9  EFC = 142 ? 134",
       "SONY15 164.-:9 bits=15"},
      {"SONY20: device and extension", 38, SonyFrame(20, 5, 26, 73),
       "\t(SONY20):26.73:5  EFC = 015 ? 007", "SONY20 26.73:5 bits=20"},
      {"5 bits: the whole byte is the command, no EFC", 38, SonyBits(LsbFirst(21, 5)),
       "\t(SONY5)::21", "SONY5 -.-:21 bits=5"},
      {"8 bits", 38, SonyBits(LsbFirst(0xA5, 8)), "\t(SONY8)::165", "SONY8 -.-:165 bits=8"},
      {"9 bits: device above bit 6", 38, SonyBits(LsbFirst(0x195, 9)),
       "\t(SONY9):3:21  EFC = 079 ? 071", "SONY9 3.-:21 bits=9"},
      {"21 bits: device is every bit from bit 7", 38, SonyBits(LsbFirst(0x1ABC95, 21)),
       "\t(SONY21):13689:21  EFC = 079 ? 071", "SONY21 13689.-:21 bits=21"},
      {"carrier is not looked at", 56, SonyFrame(12, 21, 1), "\t(SONY12):1:21  EFC = 079 ? 071",
       "SONY12 1.-:21 bits=12"},
      {"spaces under 300 us", 38, Sony12(2400, 600, 1200, 250, 0x95),
       "\t(SONY12):1:21  EFC = 079 ? 071", "SONY12 1.-:21 bits=12"},
      {"two long spaces", 38, WithSpace(SonyFrame(12, 21, 1), 5, 1000), "", ""},
      {"a long space, then the gap", 38, WithSpace(SonyFrame(12, 21, 1), 0, 1000), "", ""},
  });
}

// When the bit marks do not differ, nothing within the frame tells a 0 from a 1, so absolute
// limits decide and the carrier counts too. The widths here stay 50 us or more away from those
// limits, because conversion through burst words rounds each duration.
TEST(SonyDecoder, MarksOfOneWidthUseTheFixedThreshold) {
  ExpectDecodes({
      {"all 0 at 40 kHz", 40, SonyFrame(12, 0, 0), "\t(SONY12):0:0  EFC = 018 ? 010",
       "SONY12 0.-:0 bits=12"},
      {"all 1 at 40 kHz", 40, SonyFrame(12, 127, 31), "\t(SONY12):31:127  EFC = 189 ? 181",
       "SONY12 31.-:127 bits=12"},
      {"marks of 750 us are 0", 40, Sony12(2400, 750, 750, 600, 0),
       "\t(SONY12):0:0  EFC = 018 ? 010", "SONY12 0.-:0 bits=12"},
      {"marks of 850 us are 1", 40, Sony12(2400, 850, 850, 600, 0),
       "\t(SONY12):31:127  EFC = 189 ? 181", "SONY12 31.-:127 bits=12"},
      {"56 kHz", 56, SonyFrame(12, 0, 0), "", ""},
      {"33 kHz", 33, SonyFrame(12, 0, 0), "", ""},
      {"a space of 850 us", 40, WithSpace(SonyFrame(12, 0, 0), 4, 850), "", ""},
      {"spaces of 250 us", 40, Sony12(2400, 600, 600, 250, 0), "", ""},
      {"bit marks of 2100 us", 40, Sony12(3000, 2100, 2100, 600, 0), "", ""},
  });
}

// Pins each limit from both sides. The end points belong to the accepted range: 36 and 44 kHz,
// spaces of 300 and 800 us, bit marks of 2000 us.
TEST(SonyDecoder, LimitsAreMetExactly) {
  const std::string zeros = "\t(SONY12):0:0  EFC = 018 ? 010";
  // Twelve 1 bits: the low 7 give 127, the upper 5 give 31. The cases that expect this text still
  // send the value 0; marks of 800 us or more are what turn each bit into a 1.
  const std::string ones = "\t(SONY12):31:127  EFC = 189 ? 181";
  // Equality falls on opposite sides for spaces and marks. With 600 us as the shortest, a space of
  // 900 us still counts as the same length, while a mark of 900 us already counts as a second
  // width. At 899.5 us the marks are one width, so the fixed rules apply and 56 kHz is refused.
  ExpectExactDecodes({
      {"36 kHz", 36.0, SonyFrame(12, 0, 0), zeros, "SONY12 0.-:0 bits=12"},
      {"44 kHz", 44.0, SonyFrame(12, 0, 0), zeros, "SONY12 0.-:0 bits=12"},
      {"just under 36 kHz", 35.99, SonyFrame(12, 0, 0), "", ""},
      {"just over 44 kHz", 44.01, SonyFrame(12, 0, 0), "", ""},
      {"bit marks of 800 us are 1", 40, Sony12(2400, 800, 800, 600, 0), ones,
       "SONY12 31.-:127 bits=12"},
      {"bit marks of 799 us are 0", 40, Sony12(2400, 799, 799, 600, 0), zeros,
       "SONY12 0.-:0 bits=12"},
      {"bit marks of 2000 us", 40, Sony12(2400, 2000, 2000, 600, 0), ones,
       "SONY12 31.-:127 bits=12"},
      {"bit marks of 2001 us", 40, Sony12(2400, 2001, 2001, 600, 0), "", ""},
      {"spaces of 300 us", 40, Sony12(2400, 600, 600, 300, 0), zeros, "SONY12 0.-:0 bits=12"},
      {"spaces of 299 us", 40, Sony12(2400, 600, 600, 299, 0), "", ""},
      {"a space of 800 us", 40, WithSpace(SonyFrame(12, 0, 0), 4, 800), zeros,
       "SONY12 0.-:0 bits=12"},
      {"a space of 801 us", 40, WithSpace(SonyFrame(12, 0, 0), 4, 801), "", ""},
      {"a space of 1.5 x the shortest", 38, WithSpace(SonyFrame(12, 21, 1), 5, 900),
       "\t(SONY12):1:21  EFC = 079 ? 071", "SONY12 1.-:21 bits=12"},
      {"a space of just over 1.5 x the shortest", 38, WithSpace(SonyFrame(12, 21, 1), 5, 900.5), "",
       ""},
      // Marks of 600 and 900 us are two widths: the threshold is 750 us, and
      // the carrier is not looked at.
      {"marks of 1.5 x the shortest", 56, Sony12(2400, 600, 900, 600, 0x95),
       "\t(SONY12):1:21  EFC = 079 ? 071", "SONY12 1.-:21 bits=12"},
      {"marks of just under 1.5 x the shortest", 56, Sony12(2400, 600, 899.5, 600, 0x95), "", ""},
  });
}

TEST(SonyDecoder, FramesOfMoreThan64Bits) {
  // 70 bits: the sorted marks and spaces hold only their extremes, and only
  // the low 32 bits are shown.
  const Bits bits = Concat({LsbFirst(0x00ABCD15, 32), LsbFirst(~0ull, 38)});
  // 0x00ABCD15 & 0x7F is 21 and 0x00ABCD15 >> 7 is 87962. The 38 bits above are all 1, so a single
  // one leaking into the shown value would change the device.
  EXPECT_EQ(DecodesOf(38, SonyBits(bits)), "\t(SONY70):87962:21  EFC = 079 ? 071");
}

TEST(SonyDecoder, AsksForTheNameWithTheBitCount) {
  // A claimed name stands for a code that the external decoder has already recognised, so the
  // built-in text for it must disappear.
  ScopedClaims claims({"SONY12"});
  EXPECT_EQ(DecodesOf(38, SonyFrame(12, 21, 1)), "");
  EXPECT_TRUE(ScopedClaims::WasAsked("SONY12"));
  // The claim on SONY12 does not cover SONY20. The question is still asked, but the answer is no
  // and the text stays.
  EXPECT_EQ(DecodesOf(38, SonyFrame(20, 5, 26, 73)), "\t(SONY20):26.73:5  EFC = 015 ? 007");
  EXPECT_TRUE(ScopedClaims::WasAsked("SONY20"));
}

// ---------------------------------------------------------------------------
// Bi-phase

TEST(PhaseDecoder, Rc5AndOtherLengths) {
  // Unnamed codes print their value in hex without a zero before the first digit, yet with the
  // inner ones kept: 0x0A gives 0xA, while 0x10203 keeps the zeros of 02 and 03. Lengths of 5 and
  // 64 bits are the shortest and longest accepted; the next test sends 4 and 65.
  ExpectDecodes({
      {"RC5, odd press", 36, Rc5Frame(true, 5, 53), "\t(RC5):5:53 ODD  ?EFC 091 ? 075 ? 099 ? 083",
       "RC5 5.-:53 toggle"},
      {"RC5, even press", 36, Rc5Frame(false, 5, 53), "\t(RC5):5:53  ?EFC 091 ? 075 ? 099 ? 083",
       "RC5 5.-:53"},
      {"RC5, system 31 command 0", 36, Rc5Frame(false, 31, 0),
       "\t(RC5):31:0  ?EFC 181 ? 165 ? 189 ? 173", "RC5 31.-:0"},
      {"20 bits", 36, PhaseCode(LsbFirst(0xA1234, 20)),
       "\tSome kind of phase encoding, 20 bits, LSB value = 0xA1234",
       "phase -.-:- bits=20 value=0xA1234"},
      {"lower bytes keep their leading zero", 36, PhaseCode(LsbFirst(0x10203, 19)),
       "\tSome kind of phase encoding, 19 bits, LSB value = 0x10203",
       "phase -.-:- bits=19 value=0x10203"},
      {"5 bits", 36, PhaseCode(LsbFirst(0x0A, 5)),
       "\tSome kind of phase encoding, 5 bits, LSB value = 0xA", "phase -.-:- bits=5 value=0xA"},
      {"64 bits", 36, PhaseCode(LsbFirst(0x9123456789ABCDEFull, 64)),
       "\tSome kind of phase encoding, 64 bits, LSB value = 0x9123456789ABCDEF",
       "phase -.-:- bits=64 value=0x9123456789ABCDEF"},
      {"no carrier", 0, PhaseCode(LsbFirst(0xA1234, 20)),
       "\tSome kind of phase encoding, 20 bits, LSB value = 0xA1234",
       "phase -.-:- bits=20 value=0xA1234"},
  });
}

TEST(PhaseDecoder, RejectsWhatIsNotABiphaseSignal) {
  // A long mark arises only where two neighbouring bits differ and their halves merge. Codes whose
  // bits are all 1 have none, so they are refused whatever their length: the RC5 frame with system
  // 31 and command 63 fails just as the 20 bits of 0xFFFFF do.
  ExpectDecodes({
      {"4 bits", 36, PhaseCode(LsbFirst(0x0A, 4)), "", ""},
      {"65 bits", 36, PhaseCode(Concat({LsbFirst(0x8123456789ABCDEFull, 64), {true}})), "", ""},
      {"no long mark", 36, Rc5Frame(true, 31, 63), "", ""},
      {"no long mark, 20 bits", 36, PhaseCode(LsbFirst(0xFFFFF, 20)), "", ""},
      {"a space of more than two halves", 36, WithSpace(PhaseCode(LsbFirst(0xA1234, 20)), 3, 3000),
       "", ""},
  });
}

TEST(PhaseDecoder, FirstPairSetsTheHalfBitLimits) {
  // Marks of 900 us halves and spaces of 600 us halves: the first mark is
  // exactly 1.5 x the first space.
  const Pairs code = PhaseCode(LsbFirst(0xA1234, 20), 900, 600);
  const std::string decode = "\tSome kind of phase encoding, 20 bits, LSB value = 0xA1234";
  // Needs exact durations, because half a microsecond decides: 900 is 1.5 x 600 and passes, 900.5
  // does not. The long-mark cases change pair 1 only, so the limits taken from pair 0 stay the
  // same.
  ExpectExactDecodes({
      {"first mark 1.5 x the first space", 36, code, decode, "phase -.-:- bits=20 value=0xA1234"},
      {"first mark longer", 36, WithMark(code, 0, 900.5), "", ""},
      // Limits of 1.5 x 600 and 1.5 x 900: a mark of 2699 us is still two
      // halves, one of 2700 us is too long.
      {"long mark just under twice its limit", 36, WithMark(code, 1, 2699), decode,
       "phase -.-:- bits=20 value=0xA1234"},
      {"long mark at twice its limit", 36, WithMark(code, 1, 2700), "", ""},
  });
}

TEST(PhaseDecoder, OnlyRc5AsksTheExternalDecoder) {
  {
    // Each block has its own claims object. The check at the end that RC5 was not asked holds only
    // if the question from this block is no longer on record.
    ScopedClaims claims({"RC5"});
    EXPECT_EQ(DecodesOf(36, Rc5Frame(true, 5, 53)), "");
    EXPECT_TRUE(ScopedClaims::WasAsked("RC5"));
  }
  {
    ScopedClaims claims({"RC5"});
    // With RC5 claimed, the text still appears: a 13-bit code that is not RC5 takes the unnamed
    // path, which has no name to ask about.
    EXPECT_EQ(DecodesOf(36, PhaseCode(LsbFirst(0x1234, 13))),
              "\tSome kind of phase encoding, 13 bits, LSB value = 0x1234");
    EXPECT_FALSE(ScopedClaims::WasAsked("RC5"));
  }
}

// ---------------------------------------------------------------------------
// Furby

// The Furby pieces of a decode text; other decoders also print for the
// shorter frames that a Furby code is cut into.
std::vector<std::string> FurbyPieces(const std::string& text) {
  std::vector<std::string> pieces;
  // The search resumes one character past the last hit, or it would find the same tab again for
  // ever.
  for (std::size_t at = text.find("\t(Furby)"); at != std::string::npos;
       at = text.find("\t(Furby)", at + 1)) {
    // A piece runs up to the next tab. For the last one find() gives npos, and substr() cuts the
    // huge length to the end of the text.
    pieces.push_back(text.substr(at, text.find('\t', at + 1) - at));
  }
  return pieces;
}

TEST(FurbyDecoder, ThirteenBitsInEveryOtherSpace) {
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(FurbyPieces(DecodesOf(38, FurbyFrame(0x1FFF))), Pieces{"\t(Furby)::0x1FFF"});
  EXPECT_EQ(FurbyPieces(DecodesOf(38, FurbyFrame(0x1234))), Pieces{"\t(Furby)::0x1234"});
  // A 0 space of 3500 us is 7 x the short 500 us but still under the 4000 us a 1 needs, so the
  // bits stay 0. The value prints without its leading zero.
  EXPECT_EQ(FurbyPieces(DecodesOf(0, FurbyFrame(0x0A5A, 3500))), Pieces{"\t(Furby)::0xA5A"});
  // 0 spaces of 2.5 x the short ones: long and short spaces are not apart.
  EXPECT_EQ(FurbyPieces(DecodesOf(38, FurbyFrame(0x1234, 1250))), Pieces{});
}

TEST(FurbyDecoder, LimitsAreMetExactly) {
  // Short spaces of 500 us: a 0 space of 1500 us is 3 x apart, and a 1 must
  // reach 4000 us.
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(FurbyPieces(ExactDecodesOf(38, FurbyFrame(0x1234, 1500))), Pieces{"\t(Furby)::0x1234"});
  // 1499.5 is just under 3 x 500, so the spaces are not far enough apart and the frame is refused.
  EXPECT_EQ(FurbyPieces(ExactDecodesOf(38, FurbyFrame(0x1234, 1499.5))), Pieces{});
  EXPECT_EQ(FurbyPieces(ExactDecodesOf(38, FurbyFrame(0x1234, 3999.5))),
            Pieces{"\t(Furby)::0x1234"});
  // At 4000 us the 0 spaces pass for 1 spaces, so 0x1234 reads as thirteen 1 bits, 0x1FFF.
  EXPECT_EQ(FurbyPieces(ExactDecodesOf(38, FurbyFrame(0x1234, 4000))), Pieces{"\t(Furby)::0x1FFF"});
}

TEST(FurbyDecoder, AsksForFurby) {
  ScopedClaims claims({"Furby"});
  // Only the Furby pieces must be gone; comparing the whole text with "" could fail on what other
  // decoders print.
  EXPECT_TRUE(FurbyPieces(DecodesOf(38, FurbyFrame(0x1FFF))).empty());
  EXPECT_TRUE(ScopedClaims::WasAsked("Furby"));
}

}  // namespace
}  // namespace cfgtest
