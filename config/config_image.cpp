#include "config/config_image.h"

#include <cstdio>
#include <cstring>

#include "config/listing.h"

ConfigImage configImage;

namespace {

struct GlyphName {
  std::uint8_t glyph;
  const char* name;
};

// Single-byte labels that the remote draws as a symbol.
constexpr GlyphName kGlyphNames[] = {
    {0xA5, "Power Toggle"}, {0x86, "Stop"},           {0x85, "Pause"},
    {0x87, "Play"},         {0x89, "Reverse Play"},   {0xAB, "Eject"},
    {0xA2, "Step Forward"}, {0xBE, "Step Back"},      {0xBA, "Track Forwards"},
    {0xAA, "Track Back"},   {0xA0, "Scan Back"},      {0xB3, "Scan Forward"},
    {0xA7, "Down Arrow"},   {0xAC, "Up Arrow"},       {0x95, "Left Arrow"},
    {0x97, "Right Arrow"},
};

const char* GlyphNameOf(std::uint8_t glyph) {
  for (const GlyphName& row : kGlyphNames) {
    if (row.glyph == glyph) return row.name;
  }
  return nullptr;
}

}  // namespace

void LoadConfigBytes(const std::uint8_t* data, std::size_t size) {
  if (size > kConfigImageSize) size = kConfigImageSize;
  std::memset(configImage.bytes, 0, sizeof configImage.bytes);
  if (size > 0) std::memcpy(configImage.bytes, data, size);
  configImage.loadedByteCount = static_cast<std::int32_t>(size);
}

bool LoadConfigFile(const char* name) {
  std::memset(configImage.bytes, 0, sizeof configImage.bytes);
  configImage.loadedByteCount = 0;
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return false;
  std::size_t count = std::fread(configImage.bytes, 1, kConfigImageSize, file);
  std::fclose(file);
  configImage.loadedByteCount = static_cast<std::int32_t>(count);
  return true;
}

std::uint8_t PeekByte(std::uint32_t address) {
  address &= kAddressMask;
  return address < kConfigImageSize ? configImage.bytes[address] : 0;
}

std::uint32_t ReadChecked(std::uint32_t address, int width) {
  address &= kAddressMask;
  if (address > static_cast<std::uint32_t>(configImage.loadedByteCount)) {
    std::fputs("Error in address", listing);
    return 0;
  }
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i) {
    // Bytes past the loaded count are the image's zero fill.
    value = value * 256 + PeekByte(address + static_cast<std::uint32_t>(i));
  }
  return value;
}

void PrintLabel(std::uint32_t address) {
  address &= kAddressMask;
  if (address > static_cast<std::uint32_t>(configImage.loadedByteCount)) {
    std::fprintf(listing, "Error in string address 0x%X", address);
    return;
  }
  const unsigned length = PeekByte(address);
  std::fputc('"', listing);
  const char* glyphName = length == 1 ? GlyphNameOf(PeekByte(address + 1)) : nullptr;
  if (glyphName != nullptr) {
    std::fputs(glyphName, listing);
  } else {
    unsigned char text[255];
    for (unsigned i = 0; i < length; ++i) text[i] = PeekByte(address + 1 + i);
    std::fwrite(text, 1, length, listing);
  }
  std::fputc('"', listing);
}
