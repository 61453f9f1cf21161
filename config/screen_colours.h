#pragma once
// Colours as the screen shows them. Grey-screen records hold a colour byte
// of two grey levels; colour-screen records a colour word of two indexes into
// the 256-entry palette. Icons of 2 and 4 levels are drawn in the grey
// levels in every file, 256-colour icons with the palette.
#include <cstdint>
#include <string>

// An RGB colour as 0xRRGGBB.
using Rgb = std::uint32_t;

constexpr int kGreyLevels = 4;  // 0 black .. 3 white

Rgb GreyLevelRgb(std::uint8_t level);  // the level's two low bits
Rgb PaletteRgb(std::uint8_t index);

// The foreground (label) and background colours of a frame or of one state
// of a button.
struct ElementColours {
  std::uint32_t raw = 0;        // the grey byte or the colour word as stored
  std::uint8_t foreground = 0;  // a grey level or a palette index
  std::uint8_t background = 0;
  Rgb foregroundRgb = 0;
  Rgb backgroundRgb = 0;
};

// The grey byte: foreground level in bits 1-0, background level in bits
// 3-2 (editors repeat the background in bits 5-4 and 7-6).
ElementColours GreyColours(std::uint8_t byte);
// The colour word: foreground index in its top byte, background index in
// its bottom byte (editors repeat the background in the two between).
ElementColours PaletteColours(std::uint32_t word);

// "#rrggbb".
std::string RgbText(Rgb rgb);
