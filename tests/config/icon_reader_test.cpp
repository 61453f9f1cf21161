// Icons: the known answers of every encoding, every encoding written by the
// test encoders and read back, damaged icons as errors at the icon, and the
// bounds on the decoded pixels.
#include "config/icon_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/config_builder.h"
#include "tests/support/icon_pictures.h"
#include "tests/support/screen_capture.h"
#include "tests/support/screens_config.h"

namespace cfgtest {
namespace {

// Pixels written as "G3 G0x6 P215": a grey level or palette index, times n.
std::vector<std::uint8_t> Pixels(const std::string& text) {
  // The first character of a token is skipped unread, so G and P only tell the reader of a case
  // whether levels or palette indexes are meant.
  std::istringstream tokens(text);
  std::vector<std::uint8_t> pixels;
  for (std::string token; tokens >> token;) {
    const std::size_t times = token.find('x');
    // For "G0x6" the x is at 2 and substr(1, 1) gives "0". Without an x, find returns npos, and
    // substr cuts the huge length npos - 1 down to the end of the token, so "P215" gives 215.
    const int value = std::stoi(token.substr(1, times - 1));
    const int count = times == std::string::npos ? 1 : std::stoi(token.substr(times + 1));
    pixels.insert(pixels.end(), static_cast<std::size_t>(count), static_cast<std::uint8_t>(value));
  }
  return pixels;
}

// Each case is a hand-worked record, so the reader is held to fixed bytes here and not to what the
// test encoders produce. Type, size and data go into a one-icon file, and the name, size and
// pixels that come back are compared.
TEST(IconReader, GivesTheKnownAnswersOfEveryEncoding) {
  struct Case {
    std::uint16_t type;
    std::uint16_t width;
    std::uint16_t height;
    std::vector<std::uint8_t> data;
    const char* encoding;
    const char* pixels;  // nullptr: the data gives too few pixels
  };
  // For 0x1800 a clear bit is level 0 and a set bit level 3: 0xA0 0x40 starts 1010 0000 01, which
  // gives 3 0 3, six 0s and a 3, and the last six bits of the row are padding. In the compressed
  // grey data 0x82 is a run, level 2 in its low two bits and a count of 0 + 4, while 0x1B has its
  // top bit clear and holds the literals 1, 2, 3. The largest run is 0xFD, level 1 times 31 + 4 =
  // 35.
  const Case cases[] = {
      // Two levels: a clear bit is level (type >> 9) & 3, a set one (type >> 11) & 3.
      {0x1800, 10, 2, {0xA0, 0x40, 0xFF, 0xC0}, "grey2", "G3 G0 G3 G0x6 G3x11"},
      {0x0C00, 4, 1, {0x60, 0x00}, "grey2", "G2 G1 G1 G2"},
      // Four levels, the row stride taken from the data's length.
      {0x0100, 5, 2, {0x1B, 0xC0, 0xE4, 0x00}, "grey4", "G0 G1 G2 G3x3 G2 G1 G0 G0"},
      // Runs of 4..35 and literals of three; a run carries on into the next row.
      {0x8100, 7, 1, {0x82, 0x1B}, "grey4-compressed", "G2x4 G1 G2 G3"},
      {0x8100, 5, 7, {0xFD}, "grey4-compressed", "G1x35"},
      {0x8100, 6, 1, {0x1B, 0x30}, "grey4-compressed", "G1 G2 G3 G3 G0 G0"},
      {0x0701, 3, 1, {0x00, 0xD7, 0xFF, 0x00}, "colour256", "P0 P215 P255"},
      {0x0701, 3, 2, {0x01, 0x02}, "colour256", nullptr},
      // Control pairs: (literal, run), the odd tail (c, 0x81), (0xFF, k),
      // (run, literal), (run, 0), and a picture that ends early.
      {0x8701,
       9,
       1,
       {0x82, 0x02, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x80, 0x81, 0x07, 0x00, 0x00},
       "colour256-compressed",
       "P1 P2 P3 P4 P5 P6 P5 P6 P7"},
      {0x8701,
       12,
       1,
       {0xFF, 0x03, 0x09, 0x08, 0x07, 0x06, 0x02, 0x81, 0x01, 0x02, 0x03, 0x04, 0x01, 0x00, 0x05,
        0x05, 0x00, 0x00},
       "colour256-compressed",
       "P9 P8 P7 P6 P1 P2 P1 P2 P3 P4 P5 P5"},
      {0x8701,
       10,
       1,
       {0x01, 0x02, 0x01, 0x02, 0x03, 0x04, 0x00, 0x00},
       "colour256-compressed",
       nullptr},
  };
  // A colour pair such as 0x82 0x02 takes two literal 16-bit words, 1 2 3 4, and then the word 5 6
  // twice, so six data bytes become eight pixels. The case that ends early yields only 2 + 4 = 6
  // of its 10 pixels before the pair of zeros, and must count as too little data.
  for (const Case& c : cases) {
    ConfigBuilder config;
    const std::uint32_t address = config.Icon(c.type, c.width, c.height, c.data);
    const auto image = ImageOf(config.Bytes());
    IconReader icons(*image);
    // The icon belongs to the reader, so the reference is good only while the reader lives.
    const Icon& icon = *icons.At(address);
    SCOPED_TRACE(testing::Message()
                 << std::hex << c.type << std::dec << " " << c.width << "x" << c.height);
    EXPECT_EQ(IconEncodingName(icon.encoding), std::string(c.encoding));
    EXPECT_EQ(icon.width, c.width);
    EXPECT_EQ(icon.height, c.height);
    if (c.pixels != nullptr) {
      EXPECT_TRUE(icon.Good()) << IconFaultMessage(icon);
      EXPECT_EQ(icon.pixels, Pixels(c.pixels));
    } else {
      EXPECT_EQ(icon.fault, IconFault::kTooLittleData);
      // A faulty icon gives no pixels at all: those decoded before the data ran out must not be
      // left behind.
      EXPECT_TRUE(icon.pixels.empty());
    }
  }
}

// Pictures of every size that matters: a single pixel, rows that end within
// a byte or a 16-bit word, runs that cross rows, a whole screen, and none.
TEST(IconReader, ReadsBackEveryEncodingAsAnEditorWritesIt) {
  struct Size {
    std::uint16_t width;
    std::uint16_t height;
  };
  const Size sizes[] = {{1, 1}, {7, 3}, {17, 5}, {60, 40}, {105, 35}, {240, 220}, {5, 0}, {0, 5}};
  const IconEncoding encodings[] = {IconEncoding::kGrey2, IconEncoding::kGrey4,
                                    IconEncoding::kGrey4Compressed, IconEncoding::kColour256,
                                    IconEncoding::kColour256Compressed};
  // Raised before each picture, so no two of the 40 pictures share a seed.
  std::uint32_t seed = 0;
  for (IconEncoding encoding : encodings) {
    for (const Size& size : sizes) {
      const bool grey2 = encoding == IconEncoding::kGrey2;
      const bool colour =
          encoding == IconEncoding::kColour256 || encoding == IconEncoding::kColour256Compressed;
      // The values are limited to what the encoding can hold: 256 palette indexes, 2 levels or 4
      // levels.
      Picture picture = MixedPicture(size.width, size.height, colour ? 256 : grey2 ? 2 : 4, ++seed);
      // Two levels other than black and white.
      if (grey2) {
        // Turns 0 into 2 and the other value into 1. A reader that took the bits as plain black
        // and white, without looking up the two levels in the type word, would fail here.
        for (std::uint8_t& pixel : picture.pixels) pixel = pixel == 0 ? 2 : 1;
      }
      ConfigBuilder config;
      const std::uint32_t address = AddIcon(config, encoding, picture);
      const auto image = ImageOf(config.Bytes());
      IconReader icons(*image);
      const Icon& icon = *icons.At(address);
      SCOPED_TRACE(testing::Message()
                   << IconEncodingName(encoding) << " " << size.width << "x" << size.height);
      // The sizes 5 x 0 and 0 x 5 must pass as well. An icon without pixels is a good icon, and
      // only the fault tells it from a damaged one, whose pixels are empty too.
      ASSERT_TRUE(icon.Good()) << IconFaultMessage(icon);
      EXPECT_EQ(icon.encoding, encoding);
      EXPECT_EQ(icon.Coloured(), colour);
      EXPECT_EQ(icon.pixels, picture.pixels);
    }
  }
}

// Every kind of damage must give the right fault, no pixels, and a message that begins with the
// address of the icon.
TEST(IconReader, ReportsADamagedIconAtTheIcon) {
  struct Case {
    const char* what;
    // Writes the damaged icon into the given file and returns its address, which the message must
    // name.
    std::function<std::uint32_t(ConfigBuilder&)> build;
    IconFault fault;
    const char* message;  // after "Error in icon at 0x...: "
  };
  // The data is chosen so that only one fault fits. A row of 2001 four-level pixels needs 4002
  // bits, hence the 501 bytes: the icon is refused for its width and not for missing data. In the
  // 17 x 2 case each row gets two of the four bytes, room for 16 pixels, one short of the width.
  // Bad control bytes are reported at the start of their pair: after 0x01 0x01 and four pixel
  // bytes that is data byte 6, even when the second byte of the pair is the bad one.
  const Case cases[] = {
      {"its header is cut by the file's end",
       [](ConfigBuilder& config) {
         const std::uint32_t address = config.Icon(0x0100, 4, 1, {0x1B});
         // Leaves seven of the eight header bytes, so the fault must be found before the whole
         // header can be read.
         config.Truncate(address + 7);
         return address;
       },
       IconFault::kPastTheEnd, "the record runs past the end of the file"},
      {"its size runs one byte past the end", IconRecordStep(0x0100, 4, 1, {0x1B}, 1),
       IconFault::kPastTheEnd, "the record runs past the end of the file"},
      {"its size is less than its header", IconRecordStep(0x0100, 0, 0, {}, -1),
       IconFault::kSizeTooSmall, "its size 7 is less than its 8-byte header"},
      {"type bits that no encoding has", IconRecordStep(0x0102, 4, 1, {0x1B}),
       IconFault::kUnknownType, "unknown type 0x0102"},
      {"32-bit pixels", IconRecordStep(0x8781, 1, 1, {0, 0, 0, 0}), IconFault::kUnknownType,
       "unknown type 0x8781"},
      {"one pixel too wide", IconRecordStep(0x0100, 2001, 1, std::vector<std::uint8_t>(501)),
       IconFault::kTooLarge, "2001 x 1 pixels, more than 2000 x 2000"},
      {"one pixel too high", IconRecordStep(0x0701, 1, 2001, std::vector<std::uint8_t>(2001)),
       IconFault::kTooLarge, "1 x 2001 pixels, more than 2000 x 2000"},
      {"2-level rows shorter than the width", IconRecordStep(0x1800, 17, 2, {0, 0, 0, 0}),
       IconFault::kTooLittleData, "17 x 2 pixels need more than its 4 bytes of data"},
      {"4-level data for 8 of 10 pixels", IconRecordStep(0x0100, 5, 2, {0x1B, 0xE4}),
       IconFault::kTooLittleData, "5 x 2 pixels need more than its 2 bytes of data"},
      {"a compressed 4-level stream that ends early", IconRecordStep(0x8100, 7, 1, {0x82}),
       IconFault::kTooLittleData, nullptr},
      {"256-colour data for 5 of 6 pixels", IconRecordStep(0x0701, 3, 2, {1, 2, 3, 4, 5}),
       IconFault::kTooLittleData, "3 x 2 pixels need more than its 5 bytes of data"},
      {"a compressed literal cut by the data's end",
       IconRecordStep(0x8701, 9, 1, {0x82, 0x02, 1, 2, 3}), IconFault::kTooLittleData, nullptr},
      {"a control pair cut by the data's end", IconRecordStep(0x8701, 9, 1, {0x01}),
       IconFault::kTooLittleData, nullptr},
      {"a control byte of 0x80", IconRecordStep(0x8701, 4, 1, {0x80, 0x02, 1, 2}),
       IconFault::kBadPackedData, "invalid control bytes at data byte 0"},
      {"two literal control bytes",
       IconRecordStep(0x8701, 8, 1, {0x01, 0x01, 5, 5, 6, 6, 0x82, 0x83}),
       IconFault::kBadPackedData, nullptr},
      {"a second control byte of 0x80",
       IconRecordStep(0x8701, 8, 1, {0x01, 0x01, 5, 5, 6, 6, 0x02, 0x80}),
       IconFault::kBadPackedData, "invalid control bytes at data byte 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigBuilder config;
    const std::uint32_t address = c.build(config);
    const auto image = ImageOf(config.Bytes());
    IconReader icons(*image);
    const Icon& read = *icons.At(address);
    EXPECT_EQ(read.fault, c.fault);
    // This is the first fault of its reader, so it has to be marked as reported. The budget test
    // below shows a fault that is not.
    EXPECT_TRUE(read.faultReported);
    EXPECT_TRUE(read.pixels.empty());
    std::ostringstream place;
    // std::uppercase changes only the digits of the address, as the "0x" is plain text.
    place << "Error in icon at 0x" << std::uppercase << std::hex << address << ": ";
    const std::string message = IconFaultMessage(read);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(message.rfind(place.str(), 0), 0u) << message;
    // A case with a null message checks the fault and the place only.
    if (c.message != nullptr) {
      EXPECT_EQ(message.substr(place.str().size()), c.message);
    }
  }
}

TEST(IconReader, ReadsTheLargestIconAndTheLastGoodBytes) {
  // Beside the damaged cases: the widest icon, the last byte of the file.
  ConfigBuilder config;
  // At four pixels a byte, 2000 pixels fill exactly 500 bytes. The width equals the limit and must
  // be accepted, where 2001 is refused above.
  const std::uint32_t wide = config.Icon(0x0100, 2000, 1, std::vector<std::uint8_t>(500, 0xE4));
  const std::uint32_t last = config.Icon(0x0100, 4, 1, {0x1B});
  const auto image = ImageOf(config.Bytes());
  IconReader icons(*image);
  EXPECT_TRUE(icons.At(wide)->Good());
  EXPECT_EQ(icons.At(wide)->pixels.size(), 2000u);
  EXPECT_EQ(icons.At(last)->pixels, Pixels("G0 G1 G2 G3"));
}

// The reader keeps what it has read by address with bit 31 removed. Asking again must give the
// same object, and Icons() must list each icon once, in the order of first reading.
TEST(IconReader, ReadsEachAddressOnceWhateverItsBit31) {
  ConfigBuilder config;
  const std::uint32_t first = AddIcon(config, IconEncoding::kGrey4, Bevel(8, 4, 3, 2, 0, 1));
  const std::uint32_t second = config.Icon(0x0102, 1, 1, {0});
  const auto image = ImageOf(config.Bytes());
  IconReader icons(*image);
  EXPECT_EQ(icons.At(0), nullptr);
  // Without bit 31 this is address 0 as well, which means no icon. Neither call adds an entry, as
  // the count of 2 below shows.
  EXPECT_EQ(icons.At(0x80000000u), nullptr);
  const Icon* read = icons.At(first);
  EXPECT_EQ(icons.At(first | 0x80000000u), read);
  EXPECT_EQ(icons.At(second)->fault, IconFault::kUnknownType);
  // The pointer must still be the same after another icon was read, so callers may hold on to it
  // while the reader goes on.
  EXPECT_EQ(icons.At(first), read);
  ASSERT_EQ(icons.Icons().size(), 2u);
  EXPECT_EQ(icons.Icons()[0].address, first);
  // An icon with a fault is kept and listed like a good one.
  EXPECT_EQ(icons.Icons()[1].address, second);
}

TEST(IconReader, LeavesOutIconsPastItsBudgetWithOneError) {
  // Each icon costs its 100 pixels and 40 bytes of data.
  ConfigBuilder config;
  std::vector<std::uint32_t> addresses;
  for (int i = 0; i < 4; ++i) {
    addresses.push_back(AddIcon(config, IconEncoding::kGrey4, MixedPicture(10, 10, 4, i)));
  }
  const auto image = ImageOf(config.Bytes());
  // Two icons cost 280. The third would bring the sum to 420, one more than the 419 allowed here.
  IconReader icons(*image, 3 * 140 - 1);
  EXPECT_TRUE(icons.At(addresses[0])->Good());
  EXPECT_TRUE(icons.At(addresses[1])->Good());
  const Icon& firstLeftOut = *icons.At(addresses[2]);
  EXPECT_EQ(firstLeftOut.fault, IconFault::kLeftOut);
  EXPECT_TRUE(firstLeftOut.faultReported);
  EXPECT_NE(IconFaultMessage(firstLeftOut).find("icons past 64 MiB of pixels left out"),
            std::string::npos);
  EXPECT_EQ(icons.At(addresses[3])->fault, IconFault::kLeftOut);
  // Later icons get the same fault but are not marked as reported, so that a file with many icons
  // gives one error and not one for each.
  EXPECT_FALSE(icons.At(addresses[3])->faultReported);
  EXPECT_EQ(icons.LeftOut(), 2u);
  // An icon read before the budget ran out can still be fetched afterwards.
  EXPECT_TRUE(icons.At(addresses[0])->Good());
}

// Every icon of the screens example, in files cut at every length: a cut
// icon is an error or reads as in the whole file.
TEST(IconReader, ReadsTheIconsOfAFileCutAtEveryLength) {
  const std::vector<std::uint8_t> whole = BuildScreensConfig().Bytes();
  const auto wholeImage = ImageOf(whole);
  IconReader wholeIcons(*wholeImage);
  ScreenCapture capture;
  CaptureScreens(*wholeImage, capture);
  const std::vector<std::uint32_t> addresses = capture.IconAddresses();
  // Stops the test if the capture finds fewer icons than expected, since the loops below would
  // otherwise check less without failing.
  ASSERT_EQ(addresses.size(), 9u);
  std::uint32_t end = 0;
  for (std::uint32_t address : addresses) {
    ASSERT_TRUE(wholeIcons.At(address)->Good()) << address;
    // The size field counts the header too, so address plus size is the first byte after the
    // record. The largest of these is the shortest length that holds every icon.
    end = std::max(end, address + wholeIcons.At(address)->size);
  }
  auto image = std::make_unique<ConfigImage>();
  for (std::size_t size = 0; size <= end; ++size) {
    image->Load(whole.data(), size);
    // A new reader for each length is needed because a reader keeps its icons: an old one would
    // answer from the shorter file.
    IconReader icons(*image);
    for (std::uint32_t address : addresses) {
      const Icon& icon = *icons.At(address);
      if (icon.Good()) {
        ASSERT_EQ(icon.pixels, wholeIcons.At(address)->pixels) << size;
      } else {
        // No other fault is allowed. A cut must not show up as an unknown type or as too little
        // data.
        ASSERT_EQ(icon.fault, IconFault::kPastTheEnd) << size;
      }
    }
  }
}

}  // namespace
}  // namespace cfgtest
