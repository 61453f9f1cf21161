// The number texts against what printf writes for the same formats.
#include "ircode/number_text.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The format must hold exactly one 64-bit conversion, because the value is passed on as 64 bits;
// the parameter widens shorter words to match.
std::string Printed(const char* format, std::uint64_t value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

TEST(NumberText, HexWordsWithBlanksAsPrintfWritesThem) {
  // Every digit value in every place, the ends, and a word with each nibble
  // on either side of 9.
  std::vector<std::uint16_t> words;
  // Digit 5, for example, gives 5555 and 500A. With the six words added below, that makes 38
  // words.
  for (std::uint16_t digit = 0; digit < 16; ++digit) {
    words.push_back(static_cast<std::uint16_t>(digit * 0x1111));
    words.push_back(static_cast<std::uint16_t>(digit << 12 | (15 - digit)));
  }
  words.insert(words.end(), {0x0000, 0xFFFF, 0x9A9A, 0xA9A9, 0x0010, 0x09F0});
  std::string expected = "prefix ";
  for (std::uint16_t word : words) expected += Printed("%04" PRIX64 " ", word);
  std::string text = "prefix ";
  AppendHexWordsWithBlanks(text, words.data(), words.size());
  EXPECT_EQ(text, expected);
  // Every count from none on, so that runs of whole blocks of words and
  // their rest of any length are written, at once and in place.
  for (std::size_t count = 0; count <= words.size(); ++count) {
    // The prefix takes 7 characters and each word 5, its blank included, so two words end at 7 + 5
    // * 2 = 17.
    const std::string prefix = expected.substr(0, 7 + 5 * count);
    std::string appended = "prefix ";
    AppendHexWordsWithBlanks(appended, words.data(), count);
    EXPECT_EQ(appended, prefix) << count;
    // The one extra character is a sentinel: it must still be '#' afterwards, which shows that the
    // writer puts nothing behind the last blank, not even a terminator. It also keeps the expected
    // end position a valid index.
    std::string written(7 + 5 * count + 1, '#');
    written.replace(0, 7, "prefix ");
    EXPECT_EQ(WriteHexWordsWithBlanks(&written[7], words.data(), count), &written[7 + 5 * count]);
    EXPECT_EQ(written, prefix + "#") << count;
  }
}

TEST(NumberText, DecimalsAsPrintfWritesThem) {
  // INT64_MIN has no positive counterpart in 64 bits, so a writer that simply negates the value
  // would overflow; its neighbour, which can be negated, is listed as well.
  const std::int64_t values[] = {0,   1,    9,         10,        99,        100,
                                 101, 999,  1000,      65535,     -1,        -10,
                                 -99, -100, 123456789, INT64_MAX, INT64_MIN, -9223372036854775807};
  for (std::int64_t value : values) {
    std::string text;
    AppendDecimal(text, value);
    char printed[32];
    std::snprintf(printed, sizeof printed, "%" PRId64, value);
    EXPECT_EQ(text, printed) << value;
    // The buffer starts uninitialised and needs no terminator, since the string's extent comes
    // from what the writer returns.
    char written[kNumberTextRoom];
    EXPECT_EQ(std::string(written, WriteDecimal(written, value)), printed) << value;
  }
  // The width is a minimum: 7 at width 3 gives 007, while 1234 at width 3 keeps all four digits.
  // Width 0 still prints a 0 for zero. It is an int because printf's * takes one.
  const struct {
    std::uint64_t value;
    int width;
  } padded[] = {{0, 1},   {0, 3},   {7, 3},   {42, 3},   {100, 3},  {1234, 3},      {5, 8},
                {0, 0},   {12, 0},  {9, 1},   {10, 1},   {345, 1},  {5, 2},         {99, 2},
                {345, 2}, {999, 3}, {999, 1}, {1000, 3}, {1000, 2}, {UINT64_MAX, 3}};
  for (const auto& c : padded) {
    std::string text;
    AppendZeroPadded(text, c.value, c.width);
    char printed[48];
    std::snprintf(printed, sizeof printed, "%0*" PRIu64, c.width, c.value);
    EXPECT_EQ(text, printed) << c.value << " width " << c.width;
    char written[kNumberTextRoom];
    EXPECT_EQ(std::string(written, WriteZeroPadded(written, c.value, c.width)), printed)
        << c.value << " width " << c.width;
  }
}

TEST(NumberText, HexAsPrintfWritesIt) {
  // These cross the minimum in both directions: 0x123456789 has nine digits and outgrows a minimum
  // of 8, while UINT64_MAX has sixteen and gets one leading zero at 17.
  const std::uint64_t values[] = {0, 0xF, 0x10, 0xABC, 0x9F0A, 0xFFFFFFFF, 0x123456789, UINT64_MAX};
  for (std::uint64_t value : values) {
    for (int minDigits : {1, 2, 3, 4, 8, 17}) {
      const std::string printed =
          Printed(("%0" + std::to_string(minDigits) + PRIX64).c_str(), value);
      std::string text = "x";
      AppendHex(text, value, minDigits);
      EXPECT_EQ(text, "x" + printed) << value << " digits " << minDigits;
      char written[kNumberTextRoom];
      EXPECT_EQ(std::string(written, WriteHex(written, value, minDigits)), printed)
          << value << " digits " << minDigits;
    }
  }
}

// A width past the room is the room: nothing is written beyond it.
TEST(NumberText, WidthsPastTheRoomFillIt) {
  // The expected text is exactly kNumberTextRoom characters long, the digit being the last, so it
  // leaves no place for a terminator. The appending form keeps to the same limit although its
  // string could grow.
  const std::string room(kNumberTextRoom - 1, '0');
  char written[kNumberTextRoom];
  EXPECT_EQ(std::string(written, WriteZeroPadded(written, 7, 100)), room + "7");
  EXPECT_EQ(std::string(written, WriteHex(written, 0xA, 100)), room + "A");
  std::string text;
  AppendZeroPadded(text, 7, 100);
  EXPECT_EQ(text, room + "7");
}

}  // namespace
