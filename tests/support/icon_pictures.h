#pragma once
// Pictures for icon records, and the five icon encodings written from them
// as an editor writes them (rows and data padded as it pads them), so that
// fixtures describe an icon as "a raised box of 60 x 40 in grey levels,
// compressed" rather than as bytes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/icon_reader.h"
#include "tests/support/config_builder.h"

namespace cfgtest {

// width x height values, row by row: grey levels 0 (black) .. 3 (white), or
// palette indexes.
struct Picture {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::vector<std::uint8_t> pixels;
};

// One row a string of grey level digits: {"0123", "3210"}.
Picture GreyPicture(const std::vector<std::string>& rows);
// A box with a border: light along the top and left, shadow along the bottom
// and right, face inside; swap light and shadow for a pressed box.
Picture Bevel(std::uint16_t width, std::uint16_t height, std::uint8_t light, std::uint8_t face,
              std::uint8_t shadow, std::uint16_t border = 2);
// Bands of palette indexes from top to bottom, each as high as the picture
// allows, with a frame of the first index.
Picture Bands(std::uint16_t width, std::uint16_t height, const std::vector<std::uint8_t>& indexes);
// Runs of equal values and noise mixed (values below valueCount), the same
// for the same seed: every path of the compressed encodings.
Picture MixedPicture(std::uint16_t width, std::uint16_t height, int valueCount, std::uint32_t seed);

// The data of each encoding. A 2-level picture holds at most two levels:
// the first pixel's level is the clear bits' one.
std::vector<std::uint8_t> Grey2Data(const Picture& picture);
std::vector<std::uint8_t> Grey4Data(const Picture& picture);
std::vector<std::uint8_t> Grey4CompressedData(const Picture& picture);
std::vector<std::uint8_t> Colour256Data(const Picture& picture);
std::vector<std::uint8_t> Colour256CompressedData(const Picture& picture);

// The type word of the encoding (for 2 levels, with the picture's levels).
std::uint16_t IconTypeOf(IconEncoding encoding, const Picture& picture);
std::vector<std::uint8_t> IconDataOf(IconEncoding encoding, const Picture& picture);

// The picture's icon record in the encoding.
std::uint32_t AddIcon(ConfigBuilder& config, IconEncoding encoding, const Picture& picture);

// A step that adds an icon record of these fields to a builder and gives its
// address (sizeAdjust breaks its size, see ConfigBuilder::Icon): for tables
// of damaged icons.
using IconStep = std::function<std::uint32_t(ConfigBuilder&)>;
IconStep IconRecordStep(std::uint16_t type, std::uint16_t width, std::uint16_t height,
                        std::vector<std::uint8_t> data, int sizeAdjust = 0);

}  // namespace cfgtest
