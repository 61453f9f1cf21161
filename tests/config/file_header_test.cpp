// The header's fields: identification, version text, date, model and screen,
// attributes, timer list, macro panel and CRC.
#include "config/file_header.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "config/screen_format.h"
#include "tests/support/config_builder.h"
#include "tests/support/screen_capture.h"
#include "tests/support/screens_config.h"

namespace cfgtest {
namespace {

HeaderFields HeaderOf(const std::vector<std::uint8_t>& bytes) {
  return ReadHeaderFields(*ImageOf(bytes));
}

std::string Text(const Label& label) {
  return std::string(reinterpret_cast<const char*>(label.text), label.length);
}

TEST(FileHeader, ReadsTheHeaderOfAFileAsAnEditorWritesIt) {
  for (Layout layout : {Layout::kColour, Layout::kGrey}) {
    const ConfigBuilder config = BuildScreensConfig(layout);
    const auto image = ImageOf(config.Bytes());
    const HeaderFields header = ReadHeaderFields(*image);
    EXPECT_TRUE(header.looksLikeCcf);
    EXPECT_EQ(Text(header.version), "cfgshow screens");
    EXPECT_EQ(header.date.year, 2003);
    EXPECT_EQ(header.date.month, 11);
    EXPECT_EQ(header.date.day, 8);
    EXPECT_EQ(header.date.hour, 14);
    EXPECT_EQ(header.date.minute, 30);
    EXPECT_EQ(header.date.second, 5);
    EXPECT_STREQ(header.model, layout == Layout::kColour ? "TSU6000" : "TSU2000");
    EXPECT_EQ(header.screenWidth, 240);
    EXPECT_EQ(header.screenHeight, 220);
    EXPECT_TRUE(header.hasTimerList);
    EXPECT_NE(header.timerList, 0u);
    EXPECT_EQ(header.attributes, kAttributeHomeReadOnly);
    // The second word of the macro panel's record is the address of its name, so this follows two
    // addresses to reach the label.
    EXPECT_EQ(Text(image->LabelAt(image->Value(header.macroPanel + 4, 4))), "Macro");
    // The CRC takes the last two bytes of the file.
    EXPECT_EQ(header.crcPosition, config.Bytes().size() - 2);
    EXPECT_TRUE(header.CrcMatches()) << std::hex << header.storedCrc << " " << header.computedCrc;
  }
}

TEST(FileHeader, TellsAFileThatIsNotAConfigurationFile) {
  const std::vector<std::uint8_t> good = BuildScreensConfig().Bytes();
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    bool looksLikeCcf;
    bool crcMatches;
  };
  // looksLikeCcf depends on the two strings alone, and CrcMatches on the whole file. The second
  // string ends at byte 35, so 36 bytes are the fewest that still look right, though such a cut
  // loses the CRC. Changing the last byte alters the stored CRC, while changing byte 200 alters
  // the computed one.
  const Case cases[] = {
      {"as written", [](std::vector<std::uint8_t>&) {}, true, true},
      {"a byte of the first string", [](std::vector<std::uint8_t>& b) { b[9] ^= 1; }, false, false},
      {"a byte of the second string", [](std::vector<std::uint8_t>& b) { b[35] = '!'; }, false,
       false},
      {"a byte after the header", [](std::vector<std::uint8_t>& b) { b[200] ^= 0x40; }, true,
       false},
      {"the CRC's last byte", [](std::vector<std::uint8_t>& b) { b.back() ^= 1; }, true, false},
      {"cut within the second string", [](std::vector<std::uint8_t>& b) { b.resize(35); }, false,
       false},
      {"cut after the second string", [](std::vector<std::uint8_t>& b) { b.resize(36); }, true,
       false},
      {"empty", [](std::vector<std::uint8_t>& b) { b.clear(); }, false, false},
  };
  for (const Case& c : cases) {
    // Each case damages a fresh copy, so no change carries over to the next.
    std::vector<std::uint8_t> bytes = good;
    c.damage(bytes);
    const HeaderFields header = HeaderOf(bytes);
    EXPECT_EQ(header.looksLikeCcf, c.looksLikeCcf) << c.what;
    EXPECT_EQ(header.CrcMatches(), c.crcMatches) << c.what;
  }
  // The test builders write the strings too, without a CRC.
  const HeaderFields shortRecords = HeaderOf(ConfigBuilder().Bytes());
  EXPECT_TRUE(shortRecords.looksLikeCcf);
  // A file without a CRC is told apart from one whose CRC is wrong.
  EXPECT_FALSE(shortRecords.crcInFile);
}

TEST(FileHeader, NamesTheModelAndItsScreen) {
  struct Case {
    std::uint32_t capabilities;
    std::uint32_t customScreen;  // header offset 28
    const char* model;
    int width;
    int height;
  };
  // The capability word picks the model, and the model fixes the screen size except for "custom".
  // There the word at offset 28 holds the width in its high half and the height in its low half:
  // 0x01E00140 is 0x01E0 = 480 by 0x0140 = 320. If that word is 0, the size is 240 by 320.
  const Case cases[] = {
      {0x00000001, 0, "RC5000", 240, 220},
      {0x00000A01, 0, "RC5200", 240, 270},
      {0x00000B01, 0, "RC9200", 240, 270},
      // With the Marantz bit only the low 16 bits count.
      {0x00070B01, 0, "RC9200", 240, 270},
      {0x00020001, 0, "TS1000", 240, 220},
      {0x00060001, 0, "TSU2000", 240, 220},
      {0x00060201, 0, "USR5", 240, 220},
      {0x00060301, 0, "TSU6000", 240, 220},
      // Any other word is taken for a TS1000.
      {0x00000101, 0, "TS1000", 240, 220},
      {0x01020301, 0, "custom", 240, 320},
      {0x01020301, 0x01E00140, "custom", 480, 320},
  };
  for (const Case& c : cases) {
    ConfigBuilder config;
    config.Put32(kHeaderCapabilities, c.capabilities);
    // Written in every case, though only the custom model takes its size from it.
    config.Put32(28, c.customScreen);
    const HeaderFields header = HeaderOf(config.Bytes());
    EXPECT_STREQ(header.model, c.model) << std::hex << c.capabilities;
    EXPECT_EQ(header.screenWidth, c.width) << std::hex << c.capabilities;
    EXPECT_EQ(header.screenHeight, c.height) << std::hex << c.capabilities;
  }
}

TEST(FileHeader, FindsTheAttributesWithAndWithoutATimerList) {
  ConfigBuilder config;
  config.Put32(60, 0x11);
  config.Put32(64, 0x22);
  config.Put32(68, 0x33);
  // The stored position tells where the attributes are, and the macro panel's address is the word
  // after them. At 64 there is room for the timer list at 60, so the three words are read as 0x11,
  // 0x22 and 0x33. At 60 there is no timer list, and the attributes are 0x11 and the macro panel
  // 0x22. A position of 0 is read like 60.
  for (std::uint32_t position : {64u, 60u, 0u}) {
    config.Put32(kHeaderAttributesPosition, position);
    const HeaderFields header = HeaderOf(config.Bytes());
    const bool timers = position == 64;
    EXPECT_EQ(header.hasTimerList, timers) << position;
    EXPECT_EQ(header.timerList, timers ? 0x11u : 0u) << position;
    EXPECT_EQ(header.attributes, timers ? 0x22u : 0x11u) << position;
    EXPECT_EQ(header.macroPanel, timers ? 0x33u : 0x22u) << position;
  }
}

TEST(FileHeader, ComputesTheCrcOfOddAndEvenLengths) {
  // CRC-16/XMODEM; an odd length is padded with a 0 byte ("123456789"
  // unpadded would give 0x31C3).
  const auto* digits = reinterpret_cast<const std::uint8_t*>("123456789");
  // Eight bytes are an even length and get no padding, while the nine below are computed as ten
  // with a 0 at the end. With no bytes at all the result is the starting value, 0.
  EXPECT_EQ(ConfigCrc(digits, 8), 0x9015u);
  EXPECT_EQ(ConfigCrc(digits, 9), 0xE572u);
  EXPECT_EQ(ConfigCrc(digits, 0), 0u);
}

}  // namespace
}  // namespace cfgtest
