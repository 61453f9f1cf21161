// Short Pronto forms: the parameters read from each form, the reasons a code
// is rejected, and the durations each protocol renders to, checked by the
// built-in decoders (RC5, NEC1) or against durations worked out by hand.
#include "ircode/pronto_short_forms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/decoder_fixture.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {
namespace {

using Durations = std::vector<std::uint32_t>;

// The words of Pronto hex text such as "5000 0073 0000 0001 0005 0035".
std::vector<std::uint16_t> Words(const std::string& pronto) {
  std::istringstream in(pronto);
  std::vector<std::uint16_t> words;
  unsigned word = 0;
  while (in >> std::hex >> word) words.push_back(static_cast<std::uint16_t>(word));
  return words;
}

TEST(ShortFormWord, IsOneOfTheFourForms) {
  for (std::uint16_t word : std::initializer_list<std::uint16_t>{0x5000, 0x5001, 0x6000, 0x900A}) {
    EXPECT_TRUE(IsShortFormWord(word)) << std::hex << word;
  }
  for (std::uint16_t word : std::initializer_list<std::uint16_t>{0x0000, 0x0100, 0x5002, 0x6001,
                                                                 0x9000, 0x900B, 0xA000}) {
    EXPECT_FALSE(IsShortFormWord(word)) << std::hex << word;
  }
}

TEST(ParseShortForm, ReadsTheParametersOfEachForm) {
  struct Case {
    const char* pronto;
    const char* protocol;
    double carrierKHz;
    int device;
    int subdevice;
    int function;
  };
  const Case cases[] = {
      {"5000 0073 0000 0001 0005 0035", "RC5", 36, 5, -1, 53},
      {"5000 0000 0000 0001 001F 007F", "RC5", 36, 31, -1, 127},  // frequency word 0, maxima
      {"5000 0073 0001 0000 0000 0000", "RC5", 36, 0, -1, 0},     // the pair counted as once
      {"5001 0073 0000 0002 0005 0046 0019 0000", "RC5x", 36, 5, 70, 25},
      {"5001 0000 0000 0002 001F 007F 003F 0000", "RC5x", 36, 31, 127, 63},
      {"6000 0000 0000 0001 0030 00D1", "RC6", 36, 48, -1, 209},
      {"6000 0073 0000 0001 00FF 00FF", "RC6", 36, 255, -1, 255},
      {"900A 006D 0000 0001 04FB 08F7", "NEC1", 38.4, 4, 251, 8},
      {"900A 0000 0000 0001 1234 00FF", "NEC1", 38.4, 18, 52, 0},
      {"900A 006D 0000 0001 FF00 FF00", "NEC1", 38.4, 255, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pronto);
    ShortFormCode code{};
    std::string error;
    ASSERT_TRUE(ParseShortForm(Words(c.pronto), code, error)) << error;
    EXPECT_EQ(ShortFormName(code.protocol), std::string(c.protocol));
    EXPECT_EQ(ShortFormCarrierKHz(code.protocol), c.carrierKHz);
    EXPECT_EQ(code.device, c.device);
    EXPECT_EQ(code.subdevice, c.subdevice);
    EXPECT_EQ(code.function, c.function);
  }
}

TEST(ParseShortForm, RejectsACodeThatBreaksItsFormWithAReason) {
  struct Case {
    const char* pronto;
    const char* reason;
  };
  const Case cases[] = {
      {"", "the code has no format word"},
      {"0000 006D 0000 0001 0010 0020", "format word 0000 is not a short form"},
      {"5000 0073", "RC5 code has 2 words instead of 6"},
      {"5000 0073 0000 0001 0005", "RC5 code has 5 words instead of 6"},
      {"5001 0073 0000 0002 0005 0046 0019 0000 0000", "RC5x code has 9 words instead of 8"},
      {"5000 0073 0000 0002 0005 0035 0000 0000",
       "RC5 pair count is 2 (0 once + 2 repeat) instead of 1"},
      {"6000 0000 0001 0001 0030 00D1", "RC6 pair count is 2 (1 once + 1 repeat) instead of 1"},
      {"5000 0073 0000 0001 0020 0035", "RC5 device 32 is out of range 0-31"},
      {"5000 0073 0000 0001 0005 0080", "RC5 function 128 is out of range 0-127"},
      {"5001 0073 0000 0002 0020 0046 0019 0000", "RC5x device 32 is out of range 0-31"},
      {"5001 0073 0000 0002 0005 0080 0019 0000", "RC5x subdevice 128 is out of range 0-127"},
      {"5001 0073 0000 0002 0005 0046 0040 0000", "RC5x function 64 is out of range 0-63"},
      {"5001 0073 0000 0002 0005 0046 0019 0001", "RC5x word 7 is 0001 instead of 0000"},
      {"6000 0000 0000 0001 0100 00D1", "RC6 device 256 is out of range 0-255"},
      {"6000 0000 0000 0001 0030 0100", "RC6 function 256 is out of range 0-255"},
      {"900A 006D 0000 0001 04FB 3412",
       "NEC function complement 0x12 does not match function 0x34"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pronto);
    const ShortFormCode untouched{ShortFormProtocol::kRc6, 1, 2, 3};
    ShortFormCode code = untouched;
    std::string error;
    EXPECT_FALSE(ParseShortForm(Words(c.pronto), code, error));
    EXPECT_EQ(error, c.reason);
    EXPECT_EQ(code.device, untouched.device);
    EXPECT_EQ(code.function, untouched.function);
  }
}

Pairs AsPairs(const Durations& durations) {
  EXPECT_EQ(durations.size() % 2, 0u) << "a sequence must end with a space";
  Pairs pairs;
  for (std::size_t i = 0; i + 1 < durations.size(); i += 2) {
    pairs.push_back({static_cast<double>(durations[i]), static_cast<double>(durations[i + 1])});
  }
  return pairs;
}

Durations AsDurations(const Pairs& pairs) {
  Durations durations;
  for (const Pair& pair : pairs) {
    durations.push_back(static_cast<std::uint32_t>(pair.markUs));
    durations.push_back(static_cast<std::uint32_t>(pair.spaceUs));
  }
  return durations;
}

// What the built-in decoders make of the code's rendering.
std::string DecodesOfRendering(const ShortFormCode& code) {
  const RenderedShortForm rendered = RenderShortForm(code);
  return ExactDecodesOf(static_cast<float>(rendered.carrierKHz), AsPairs(rendered.once),
                        AsPairs(rendered.repeat));
}

TEST(RenderShortForm, Rc5AndNec1DecodeBackToTheirNumbers) {
  // The RC5 decoder takes the field bit for a second start bit and prints
  // ODD when the bit after it, the toggle, is 1; the rendering sends toggle
  // 0, so no ODD. Its field bit is the complement of function bit 6, 1 for
  // the functions below 64 that the decoder knows.
  struct Case {
    ShortFormCode code;
    std::string decodes;
  };
  const Case cases[] = {
      {{ShortFormProtocol::kRc5, 5, -1, 53}, "\t(RC5):5:53  ?EFC 091 ? 075 ? 099 ? 083"},
      {{ShortFormProtocol::kRc5, 0, -1, 0}, "\t(RC5):0:0  ?EFC 181 ? 165 ? 189 ? 173"},
      {{ShortFormProtocol::kRc5, 31, -1, 63}, "\t(RC5):31:63  ?EFC 026 ? 010 ? 034 ? 018"},
      {{ShortFormProtocol::kRc5, 22, -1, 37}, "\t(RC5):22:37  ?EFC 089 ? 073 ? 097 ? 081"},
      {{ShortFormProtocol::kNec1, 4, 251, 8}, "\t(NEC):4:8  EFC=053"},
      {{ShortFormProtocol::kNec1, 18, 52, 0}, "\t(NEC):18.52:0  EFC=181"},
      {{ShortFormProtocol::kNec1, 255, 0, 255}, "\t(NEC):255:255  EFC=018"},
      {{ShortFormProtocol::kNec1, 0xA5, 0x3C, 0x96}, "\t(NEC):165.60:150  EFC=126"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ShortFormName(c.code.protocol)) + " " + std::to_string(c.code.device) +
                 " " + std::to_string(c.code.function));
    EXPECT_EQ(DecodesOfRendering(c.code), c.decodes);
  }
}

// Runs of units (positive a mark, negative a space) up to the last mark, and
// the final space in microseconds.
Durations InUnits(std::uint32_t unitUs, const std::vector<int>& runs, std::uint32_t finalSpaceUs) {
  Durations durations;
  for (int run : runs) {
    durations.push_back(static_cast<std::uint32_t>(run < 0 ? -run : run) * unitUs);
  }
  durations.push_back(finalSpaceUs);
  return durations;
}

TEST(RenderShortForm, MatchesDurationsWorkedOutByHand) {
  struct Case {
    ShortFormCode code;
    Durations once;
    Durations repeat;
  };
  const Case cases[] = {
      // RC5x device 5, subdevice 70 (bit 6 set: field bit 0; low six bits
      // 000110), function 25 (011001), unit 889 us. A 0 is +1 -1, a 1 is
      // -1 +1; the start bit's leading space is not sent:
      //   start 1: +1    field 0: +1 -1   toggle 0: +1 -1
      //   device 00101: +1 -1  +1 -1  -1 +1  +1 -1  -1 +1
      //   -4
      //   subdevice 000110: +1 -1  +1 -1  +1 -1  -1 +1  -1 +1  +1 -1
      //   function 011001:  +1 -1  -1 +1  -1 +1  +1 -1  +1 -1  -1 +1
      // 43 units = 38227 us, then the space up to 114000 us: 75773.
      {{ShortFormProtocol::kRc5x, 5, 70, 25},
       {},
       InUnits(889, {+2, -1, +1, -1, +1, -1, +1, -2, +2, -2, +1, -4, +1, -1, +1, -1,
                     +1, -2, +1, -1, +2, -1, +1, -2, +1, -1, +2, -1, +1, -2, +1},
               75773)},
      // RC6 device 48 (00110000), function 209 (11010001), unit 444 us. A 0
      // is -1 +1, a 1 is +1 -1, the toggle 0 is -2 +2:
      //   leader +6 -2   start 1: +1 -1   mode 000: -1 +1  -1 +1  -1 +1
      //   toggle 0: -2 +2
      //   device 00110000:   -1 +1  -1 +1  +1 -1  +1 -1  -1 +1  -1 +1  -1 +1  -1 +1
      //   function 11010001: +1 -1  +1 -1  -1 +1  +1 -1  -1 +1  -1 +1  -1 +1  +1 -1
      // 52 units = 23088 us; the last space, one unit, grows to end the
      // frame at 107000 us: 107000 - 23088 + 444 = 84356.
      {{ShortFormProtocol::kRc6, 48, -1, 209},
       {},
       InUnits(444, {+6, -2, +1, -2, +1, -1, +1, -1, +1, -2, +2, -1, +1, -1, +2, -1, +1, -2,
                     +1, -1, +1, -1, +1, -1, +2, -1, +1, -2, +2, -2, +1, -1, +1, -1, +2},
               84356)},
      // RC5 function 100 (1100100: bit 6 set, field bit 0; low six bits
      // 100100), device 3 (00011), which the RC5 decoder cannot check:
      //   start 1: +1    field 0: +1 -1   toggle 0: +1 -1
      //   device 00011:    +1 -1  +1 -1  +1 -1  -1 +1  -1 +1
      //   function 100100: -1 +1  +1 -1  +1 -1  -1 +1  +1 -1  +1 -1
      // 27 units; the last space, one unit, grows to end the frame at
      // 114000 us: 114000 - 26 x 889 = 90886.
      {{ShortFormProtocol::kRc5, 3, -1, 100},
       {},
       InUnits(889,
               {+2, -1, +1, -1, +1, -1, +1, -1, +1, -2, +1, -1, +1, -1, +2, -1, +1, -2, +2, -1, +1},
               90886)},
      // NEC1, unit 564 us: lead-in 16 and 8 units, bits least significant
      // first with spaces of 1 or 3 units, an end mark and 78 units of gap;
      // the repeat frame is 16, 4, 1 and 173 units.
      {{ShortFormProtocol::kNec1, 4, 251, 8},
       AsDurations(PulseDistanceFrame({9024, 4512, 564, 564, 1692, 43992},
                                      BytesLsbFirst({4, 251, 8, 247}))),
       InUnits(564, {+16, -4, +1}, 97572)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ShortFormName(c.code.protocol));
    const RenderedShortForm rendered = RenderShortForm(c.code);
    EXPECT_EQ(rendered.once, c.once);
    EXPECT_EQ(rendered.repeat, c.repeat);
  }
}

}  // namespace
}  // namespace cfgtest
