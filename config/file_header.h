#pragma once
// The header's fields beyond the three list heads and the capability word:
// the identification strings, the setup's version text and date, the model
// and its screen, the attributes, the timer list and the macro panel, and
// the CRC. Read without error reports: bytes past the loaded ones read 0.
#include <cstddef>
#include <cstdint>

#include "config/config_image.h"

struct HeaderDate {
  std::uint16_t year = 0;
  std::uint8_t month = 0;  // 1..12
  std::uint8_t day = 0;
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
};

struct HeaderFields {
  // Both identification strings are those of a configuration file. A file
  // without them is still listed: the listing has always listed any bytes.
  bool looksLikeCcf = false;
  std::uint32_t versionField = 0;  // the version label's address as stored, 0 for none
  Label version;                   // the label, when there is one
  HeaderDate date;
  std::uint32_t capabilities = 0;
  // The model the capability word names, and the size of its screen.
  const char* model = "";
  std::uint16_t screenWidth = 0;
  std::uint16_t screenHeight = 0;
  std::uint32_t attributesPosition = 0;  // the word at 44: 64 when a timer list follows 60
  bool hasTimerList = false;
  std::uint32_t timerList = 0;   // its head as stored, 0 without
  std::uint32_t attributes = 0;  // kAttribute... bits
  std::uint32_t macroPanel = 0;  // the panel new macros are edited on, as stored
  // The CRC over the bytes before crcPosition, stored at crcPosition; 0
  // for none.
  std::uint32_t crcPosition = 0;
  bool crcInFile = false;  // crcPosition is not 0, and the CRC lies within the loaded bytes
  std::uint16_t storedCrc = 0;
  std::uint16_t computedCrc = 0;

  bool CrcMatches() const { return crcInFile && storedCrc == computedCrc; }
};

HeaderFields ReadHeaderFields(const ConfigImage& image);

// CRC-16 with polynomial 0x1021, starting at 0, not reflected, over the bytes
// and a 0 byte more when their count is odd.
std::uint16_t ConfigCrc(const std::uint8_t* bytes, std::size_t length);
