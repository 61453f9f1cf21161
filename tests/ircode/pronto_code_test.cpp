/*
 * Checks Pronto codes on their way from hex text to words, from words to a code with its counts,
 * and back to text, along with the carrier and durations computed from a code. Parsing and
 * building report failure by returning false with a reason, and the tests require both. Floats are
 * compared exactly.
 */
#include "ircode/pronto_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cfgtest {
namespace {

TEST(ProntoCode, ComputesUnitCarrierAndDurationsInSinglePrecision) {
  EXPECT_EQ(TimeUnitUs(109), 26.295815f);
  EXPECT_EQ(TimeUnitUs(0), 0.0f);
  ProntoCode code;
  code.frequencyWord = 109;
  code.oncePairs = 1;
  code.repeatPairs = 1;
  // Two words per pair, once pairs first, so the counts of 1 and 1 call for four words.
  code.burstWords = {24, 48, 65535, 1};
  EXPECT_EQ(code.CarrierKHz(), 38.028866f);
  std::vector<float> durations;
  code.Durations(durations);
  const double unit = 26.295815f;
  EXPECT_EQ(durations, (std::vector<float>{631.09955f, static_cast<float>(48 * unit),
                                           static_cast<float>(65535 * unit), 26.295815f}));
  code.format = kFormatWithoutCarrier;
  EXPECT_EQ(code.CarrierKHz(), 0.0f);  // durations as before, no carrier
  code.format = kFormatWithCarrier;
  // The time unit is now zero, so dividing by it would give no finite carrier; 0 is expected
  // instead.
  code.frequencyWord = 0;
  EXPECT_EQ(code.CarrierKHz(), 0.0f);
}

TEST(ProntoHex, ReadsWordsInAnyCommonSpelling) {
  struct Case {
    const char* text;
    std::vector<std::uint16_t> words;
  };
  // Blanks, commas, tabs and line ends all separate words, the 0x prefix may be in either case,
  // and short words such as 18 need no leading zeros.
  const Case cases[] = {
      {"0000 006D 0001 0000 0018 0030", {0, 0x6D, 1, 0, 0x18, 0x30}},
      {"  0000,006d, 0x0001 0X0000\t18 30 \n", {0, 0x6D, 1, 0, 0x18, 0x30}},
      {"ffff", {0xFFFF}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint16_t> words;
    std::string error;
    EXPECT_TRUE(ParseProntoHexWords(c.text, words, error)) << c.text << ": " << error;
    EXPECT_EQ(words, c.words) << c.text;
  }
  // Text without any word fails, as do five digits, a prefix with no digits and a sign, which
  // strtoul would accept.
  for (const char* bad : {"", " , ", "0000 12345", "0000 00G0", "0x", "0000 -001"}) {
    std::vector<std::uint16_t> words;
    std::string error;
    EXPECT_FALSE(ParseProntoHexWords(bad, words, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(ProntoHex, TakesCodesWhoseCountsMatchTheirWords) {
  ProntoCode code;
  std::string error;
  // Four header words and 2 * (1 + 1) burst words make the eight given.
  ASSERT_TRUE(ProntoCodeFromWords({0, 0x6D, 1, 1, 24, 48, 24, 96}, code, error)) << error;
  EXPECT_EQ(code.Words(), (std::vector<std::uint16_t>{0, 0x6D, 1, 1, 24, 48, 24, 96}));
  EXPECT_TRUE(ProntoCodeFromWords({0x7000, 0, 0, 0}, code, error)) << "not a learned code: kept";
  const std::vector<std::uint16_t> bad[] = {
      {0, 0x6D, 1},                // fewer than four words
      {0, 0x6D, 1, 1, 24, 48},     // one pair short
      {0, 0x6D, 0, 1, 24, 48, 1},  // one word too many
      {0x100, 0, 0, 1, 24, 48},    // a learned code without a time unit
  };
  for (const auto& words : bad) {
    // The string is reused, so a reason left from the previous case would otherwise satisfy the
    // check below.
    error.clear();
    EXPECT_FALSE(ProntoCodeFromWords(words, code, error));
    EXPECT_FALSE(error.empty());
  }
}

// The blank goes between words only, with none after the last.
TEST(ProntoHex, WritesWordsWithSingleBlanks) {
  const std::uint16_t words[] = {0, 0x6D, 0xABCD};
  std::string text;
  AppendProntoHex(text, words, 3);
  EXPECT_EQ(text, "0000 006D ABCD");
}

}  // namespace
}  // namespace cfgtest
