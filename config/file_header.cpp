/*
 * Turns the fixed header of a configuration image into one HeaderFields value and computes the CRC
 * to compare with the stored one. ReadHeaderFields fills the capability word first, because
 * ChooseModel derives the model's name and screen size from it. One position word then decides
 * where the attributes and the macro panel are read, and the CRC is computed only when its place
 * lies within the loaded bytes. No state is kept between calls.
 */
#include "config/file_header.h"

#include <cstring>

#include "config/file_format.h"
#include "config/screen_format.h"

namespace {

struct Model {
  std::uint32_t capabilities;
  const char* name;
  std::uint16_t screenWidth;
  std::uint16_t screenHeight;
};

constexpr std::uint16_t kScreenWidth = 240;
constexpr std::uint16_t kScreenHeight = 220;
constexpr std::uint16_t kTallScreenHeight = 270;

// The first match wins; a word with the Marantz bit is matched on its low
// 16 bits only.
constexpr Model kModels[] = {
    {0x00000001, "RC5000", kScreenWidth, kScreenHeight},
    {0x00000A01, "RC5200", kScreenWidth, kTallScreenHeight},
    {0x00000B01, "RC9200", kScreenWidth, kTallScreenHeight},
    {0x00020001, "TS1000", kScreenWidth, kScreenHeight},
    {0x00060001, "TSU2000", kScreenWidth, kScreenHeight},
    {0x00060201, "USR5", kScreenWidth, kScreenHeight},
    {0x00060301, "TSU6000", kScreenWidth, kScreenHeight},
};
// Refers to a row by its index, so inserting or moving rows before it changes which model an
// unmatched word gets.
constexpr const Model& kUnmatchedModel = kModels[3];
// An editor's own model with a screen of any size, given in the header.
constexpr std::uint32_t kCustomModel = 0x01020301;
constexpr std::uint32_t kHeaderCustomScreen = 28;  // width in the high 16 bits, height low
constexpr std::uint16_t kCustomScreenHeight = 320;

constexpr std::uint16_t kCrcPolynomial = 0x1021;

// Needs header.capabilities to be set already; it writes only the model's name and the screen's
// size.
void ChooseModel(const ConfigImage& image, HeaderFields& header) {
  const std::uint32_t word = header.capabilities;
  if (word == kCustomModel) {
    // For example, 0x014000F0 gives 320 x 240. Only a word of 0 as a whole selects the default
    // size of 240 x 320.
    const std::uint32_t screen = image.Value(kHeaderCustomScreen, 4);
    header.model = "custom";
    header.screenWidth = screen == 0 ? kScreenWidth : static_cast<std::uint16_t>(screen >> 16);
    header.screenHeight = screen == 0 ? kCustomScreenHeight : static_cast<std::uint16_t>(screen);
    return;
  }
  // For example, 0x00060A01 has the Marantz bit, is cut to 0x0A01 and matches RC5200; compared
  // whole it would match no row.
  const std::uint32_t mask = (word & kCapabilityMarantz) != 0 ? 0xFFFF : 0xFFFFFFFF;
  const Model* model = &kUnmatchedModel;
  for (const Model& row : kModels) {
    if ((word & mask) == row.capabilities) {
      model = &row;
      break;
    }
  }
  header.model = model->name;
  header.screenWidth = model->screenWidth;
  header.screenHeight = model->screenHeight;
}

}  // namespace

std::uint16_t ConfigCrc(const std::uint8_t* bytes, std::size_t length) {
  std::uint16_t crc = 0;
  const std::size_t padded = length + length % 2;
  for (std::size_t i = 0; i < padded; ++i) {
    // The padding byte is supplied here, so bytes[length] is not read: a length of 3 feeds four
    // bytes, and a length of 0 returns 0.
    crc ^= static_cast<std::uint16_t>((i < length ? bytes[i] : 0) << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<std::uint16_t>((crc & 0x8000) != 0 ? crc << 1 ^ kCrcPolynomial : crc << 1);
    }
  }
  return crc;
}

HeaderFields ReadHeaderFields(const ConfigImage& image) {
  HeaderFields header;
  const std::uint8_t* bytes = image.Bytes();
  // The length test comes first because the comparisons read raw bytes.
  header.looksLikeCcf =
      image.LoadedByteCount() >= kHeaderIdentification2 + sizeof kIdentification2 &&
      std::memcmp(bytes + kHeaderIdentification1, kIdentification1, sizeof kIdentification1) == 0 &&
      std::memcmp(bytes + kHeaderIdentification2, kIdentification2, sizeof kIdentification2) == 0;
  header.versionField = image.Value(kHeaderVersionLabel, 4);
  // Bit 31 is ignored in the test only: 0x80000000 means no label, yet versionField keeps it as
  // stored.
  if ((header.versionField & kAddressMask) != 0)
    header.version = image.LabelAt(header.versionField);
  header.date.year = static_cast<std::uint16_t>(image.Value(kHeaderYear, 2));
  header.date.month = image.Peek(kHeaderMonth);
  header.date.day = image.Peek(kHeaderDay);
  header.date.hour = image.Peek(kHeaderHour);
  header.date.minute = image.Peek(kHeaderMinute);
  header.date.second = image.Peek(kHeaderSecond);
  header.capabilities = image.Capabilities();
  ChooseModel(image, header);

  header.attributesPosition = image.Value(kHeaderAttributesPosition, 4);
  header.hasTimerList = header.attributesPosition == kAttributesAfterTimers;
  // The macro panel word directly follows the attributes, so a timer list moves both.
  const std::uint32_t attributes =
      header.hasTimerList ? kAttributesAfterTimers : kAttributesWithoutTimers;
  if (header.hasTimerList) header.timerList = image.Value(kHeaderTimerList, 4);
  header.attributes = image.Value(attributes, 4);
  header.macroPanel = image.Value(attributes + 4, 4);

  // The range test below adds in 64 bits; in 32 bits a position of 0xFFFFFFFF would wrap round to
  // 1 and pass.
  header.crcPosition = image.Value(kHeaderCrcPosition, 4);
  // A position of 0 means none, as for every address.
  header.crcInFile =
      header.crcPosition != 0 && std::uint64_t{header.crcPosition} + 2 <= image.LoadedByteCount();
  if (header.crcInFile) {
    header.storedCrc = static_cast<std::uint16_t>(image.Value(header.crcPosition, 2));
    header.computedCrc = ConfigCrc(bytes, header.crcPosition);
  }
  return header;
}
