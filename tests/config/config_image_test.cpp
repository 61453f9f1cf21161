/*
 * Checks how a configuration image is read by address and how the labels in it are printed. All
 * tests share one image, so each loads its own bytes first and reads afterwards. Read asks Beyond
 * before it takes a value, and Label passes the result of LabelAt through AppendLabelText. The
 * cases gather around two limits, the loaded byte count and the full image size, where reads turn
 * to zeros or to an error.
 */
#include "config/config_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/text_listing.h"

namespace cfgtest {
namespace {

// Made on first use and never deleted; what one test loads stays until the next LoadBytes.
ConfigImage& Image() {
  static ConfigImage* image = new ConfigImage();
  return *image;
}

void LoadBytes(const std::vector<std::uint8_t>& bytes) { Image().Load(bytes.data(), bytes.size()); }

// Value of one checked read, and the error text the listing shows for it.
std::pair<std::uint32_t, std::string> Read(std::uint32_t address, int width) {
  if (Image().Beyond(address)) return {0, "Error in address"};
  return {Image().Value(address, width), ""};
}

std::string Label(std::uint32_t address) {
  std::string text;
  AppendLabelText({0, Image().LabelAt(address)}, text);
  return text;
}

TEST(ReadChecked, AcceptsTheLoadedCountAndRejectsOnePast) {
  std::vector<std::uint8_t> bytes(100, 0xEE);
  LoadBytes(bytes);
  EXPECT_EQ(Read(100, 4), std::make_pair(0u, std::string()));
  // Byte 99 is the last one loaded and supplies the high half; the low half comes from the zero
  // fill, which gives 0xEE00.
  EXPECT_EQ(Read(99, 2), std::make_pair(0xEE00u, std::string()));  // past the data reads 0
  EXPECT_EQ(Read(101, 1), std::make_pair(0u, std::string("Error in address")));
  EXPECT_EQ(Read(0x80000000u + 101, 1).second, "Error in address");
}

TEST(ReadChecked, ReadsBigEndianOfEachWidthAndIgnoresBit31) {
  std::vector<std::uint8_t> bytes(32, 0);
  bytes[8] = 0x01, bytes[9] = 0x02, bytes[10] = 0x03, bytes[11] = 0x04;
  bytes[16] = 0xFF, bytes[17] = 0xFF, bytes[18] = 0xFF, bytes[19] = 0xFF;
  LoadBytes(bytes);
  EXPECT_EQ(Read(8, 1).first, 1u);
  EXPECT_EQ(Read(8, 2).first, 258u);
  EXPECT_EQ(Read(8, 4).first, 0x01020304u);
  EXPECT_EQ(Read(16, 4).first, 0xFFFFFFFFu);
  EXPECT_EQ(Read(0x80000008u, 2).first, Read(8, 2).first);
}

TEST(ReadChecked, ReadsZeroAtTheEndOfAFullImage) {
  std::vector<std::uint8_t> bytes(kConfigImageSize, 0xAB);
  LoadBytes(bytes);
  // Two bytes lie inside the image and two beyond it, so the upper half is 0xABAB and the lower
  // half 0.
  EXPECT_EQ(Read(kConfigImageSize - 2, 4), std::make_pair(0xABAB0000u, std::string()));
  EXPECT_EQ(Read(kConfigImageSize, 4), std::make_pair(0u, std::string()));
  EXPECT_EQ(Image().Peek(kConfigImageSize), 0);
  EXPECT_EQ(Image().Peek(0x80000000u + 5), 0xAB);
}

TEST(ConfigImage, KeepsAtMostTheImageSizeAndNothingOfAnEarlierLoad) {
  LoadBytes(std::vector<std::uint8_t>(kConfigImageSize + 10, 0x11));
  EXPECT_EQ(Image().LoadedByteCount(), kConfigImageSize);
  LoadBytes({});
  EXPECT_EQ(Image().LoadedByteCount(), 0u);
  EXPECT_EQ(Image().Peek(0), 0);  // the previous load is gone
  // With nothing loaded, address 0 equals the count and is accepted, while address 1 is already
  // past it.
  EXPECT_EQ(Read(0, 4), std::make_pair(0u, std::string()));
  EXPECT_EQ(Read(1, 4).second, "Error in address");
}

TEST(PrintLabel, PrintsLabelsInQuotes) {
  struct LabelCase {
    std::string stored;  // length byte and text
    std::string printed;
  };
  // The length byte stands in a literal of its own where the text begins with a hex digit: "\x01A"
  // would be read as one escape, not as the length 1 and the letter A.
  const LabelCase cases[] = {
      {std::string(1, '\0'), "\"\""},
      {"\x01"
       "A",
       "\"A\""},
      {"\x01\x01", "\"\x01\""},    // a single byte that is no glyph
      {"\x02\xA5 ", "\"\xA5 \""},  // a glyph byte among others
      {"\x05"
       "a\"\n\x80\xFF",
       "\"a\"\n\x80\xFF\""},  // bytes as stored
  };
  for (const LabelCase& c : cases) {
    std::vector<std::uint8_t> bytes(16, 0);
    bytes.insert(bytes.end(), c.stored.begin(), c.stored.end());
    LoadBytes(bytes);
    EXPECT_EQ(Label(16), c.printed) << c.printed;
  }
}

TEST(PrintLabel, SpellsOutEveryGlyph) {
  const std::pair<std::uint8_t, const char*> glyphs[] = {
      {0xA5, "Power Toggle"}, {0x86, "Stop"},         {0x85, "Pause"},
      {0x87, "Play"},         {0x89, "Reverse Play"}, {0xAB, "Eject"},
      {0xA2, "Step Forward"}, {0xBE, "Step Back"},    {0xBA, "Track Forwards"},
      {0xAA, "Track Back"},   {0xA0, "Scan Back"},    {0xB3, "Scan Forward"},
      {0xA7, "Down Arrow"},   {0xAC, "Up Arrow"},     {0x95, "Left Arrow"},
      {0x97, "Right Arrow"},
  };
  for (const auto& [glyph, name] : glyphs) {
    // The label sits at address 1: length 1, then the glyph. Only a label of exactly one glyph
    // byte is printed as a name; the test above shows one kept as a byte beside other text.
    LoadBytes({0, 1, glyph});
    EXPECT_EQ(Label(1), std::string("\"") + name + "\"");
  }
}

TEST(PrintLabel, PrintsAllBytesOfLongLabels) {
  // A length of 200 does not fit a signed byte, so this also shows that the length is taken as
  // unsigned. The printed text has 202 characters with its two quotes.
  std::vector<std::uint8_t> bytes{200};
  for (int i = 0; i < 200; ++i) bytes.push_back(static_cast<std::uint8_t>('a' + i % 26));
  LoadBytes(bytes);
  const std::string text = Label(0);
  ASSERT_EQ(text.size(), 202u);
  EXPECT_EQ(text.substr(1, 200), std::string(bytes.begin() + 1, bytes.end()));
}

TEST(PrintLabel, ReportsAnAddressPastTheDataAndReadsZerosPastTheImage) {
  LoadBytes(std::vector<std::uint8_t>(100, 3));
  EXPECT_EQ(Label(100), "\"\"");  // at the loaded count: the zero fill
  // The byte at 99 is the length 3, and its three characters come from the zero fill. The explicit
  // size 5 keeps the zero bytes in the expected string.
  EXPECT_EQ(Label(99), std::string("\"\0\0\0\"", 5));
  EXPECT_EQ(Label(101), "Error in string address 0x65");
  EXPECT_EQ(Label(0x80000065u), "Error in string address 0x65");

  std::vector<std::uint8_t> full(kConfigImageSize, 'x');
  // The length 4 is stored in the last byte but one, so the text is the final 'x' and three zeros
  // from past the image.
  full[kConfigImageSize - 2] = 4;
  LoadBytes(full);
  EXPECT_EQ(Label(kConfigImageSize - 2), std::string("\"x\0\0\0\"", 6));
}

}  // namespace
}  // namespace cfgtest
