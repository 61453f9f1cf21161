/*
 * Turns the colour fields of records into RGB values and text. A grey byte yields two levels
 * looked up in a table of four; a colour word yields two palette indexes, which are computed for
 * the colour cube and looked up beyond it. Both paths fill the same ElementColours, with the
 * stored value kept in raw.
 */
#include "config/screen_colours.h"

namespace {

constexpr Rgb kGreyLevelRgb[kGreyLevels] = {0x000000, 0x505050, 0xB0B0B0, 0xFFFFFF};

// Palette entries past the 6 x 6 x 6 colour cube: blues and mauves, then
// greys from white down.
constexpr Rgb kPaletteBeyondCube[] = {
    0xC0D0F0, 0x90B0F0, 0x7090D0, 0x5070D0, 0x3060E0, 0x4050E0, 0x2040C0, 0x2030B0,
    0xA0A0D0, 0x7070A0, 0x505090, 0x304090, 0x303080, 0x202070, 0x101070, 0x101050,
    0xD0B0D0, 0xB090B0, 0x908090, 0xA080A0, 0x908090, 0x907090, 0x807080, 0x806080,
    0xFFFFFF, 0xF0F0F0, 0xE0E0E0, 0xD0D0D0, 0xC0C0C0, 0xB0B0B0, 0xA0A0A0, 0x909090,
    0x808080, 0x707070, 0x606060, 0x505050, 0x404040, 0x303030, 0x202020, 0x101010,
};
constexpr int kCubeSide = 6;
constexpr int kCubeEntries = kCubeSide * kCubeSide * kCubeSide;
constexpr int kCubeStep = 51;  // 0, 51, ... 255

}  // namespace

Rgb GreyLevelRgb(std::uint8_t level) { return kGreyLevelRgb[level & 3]; }

Rgb PaletteRgb(std::uint8_t index) {
  // The cube takes indexes 0 to 215 and the table the remaining 40, so 216 reads its first entry
  // and 255 its last. A shorter table would be read past its end.
  if (index >= kCubeEntries) return kPaletteBeyondCube[index - kCubeEntries];
  // Red varies fastest.
  const Rgb red = static_cast<Rgb>(index % kCubeSide * kCubeStep);
  // Index 137 is 5 + 4 * 6 + 3 * 36, so red is 255, green 204 and blue 153: 0xFFCC99.
  const Rgb green = static_cast<Rgb>(index / kCubeSide % kCubeSide * kCubeStep);
  const Rgb blue = static_cast<Rgb>(index / (kCubeSide * kCubeSide) * kCubeStep);
  return red << 16 | green << 8 | blue;
}

ElementColours GreyColours(std::uint8_t byte) {
  ElementColours colours;
  colours.raw = byte;
  colours.foreground = byte & 3;
  // Byte 0x0E gives foreground 2 and background 3, light grey on white. The upper four bits
  // survive only in raw.
  colours.background = (byte >> 2) & 3;
  colours.foregroundRgb = GreyLevelRgb(colours.foreground);
  colours.backgroundRgb = GreyLevelRgb(colours.background);
  return colours;
}

ElementColours PaletteColours(std::uint32_t word) {
  ElementColours colours;
  colours.raw = word;
  colours.foreground = static_cast<std::uint8_t>(word >> 24);
  colours.background = static_cast<std::uint8_t>(word);
  colours.foregroundRgb = PaletteRgb(colours.foreground);
  colours.backgroundRgb = PaletteRgb(colours.background);
  return colours;
}

std::string RgbText(Rgb rgb) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  // Starts at the highest of six digits, so leading zeros are kept: 0x0000FF becomes "#0000ff".
  // Bits above the low 24 are ignored.
  for (int shift = 20; shift >= 0; shift -= 4) text += kDigits[(rgb >> shift) & 0xF];
  return text;
}
