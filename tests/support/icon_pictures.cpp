/*
 * Draws small test pictures and encodes them in five icon formats for the configuration builder. A
 * Picture holds one byte a pixel, row by row, whatever format it is meant for; the drawing
 * functions fill one, and IconDataOf passes it to the encoder for the wanted IconEncoding.
 * IconTypeOf makes the type word to go with that data, and for 2-level pictures the word also
 * carries the two levels, which the one-bit data cannot. AddIcon derives both from the same
 * picture, so they agree; IconRecordStep takes the parts as given and lets a caller combine them
 * freely.
 */
#include "tests/support/icon_pictures.h"

#include <algorithm>
#include <stdexcept>

namespace cfgtest {

namespace {

// Does no bounds check, and the reference holds only until the pixels are resized.
std::uint8_t& At(Picture& picture, int x, int y) {
  return picture.pixels[static_cast<std::size_t>(y) * picture.width + static_cast<std::size_t>(x)];
}

Picture Blank(std::uint16_t width, std::uint16_t height, std::uint8_t value) {
  // The product is taken in std::size_t, as two large 16-bit sides would overflow an int.
  return {width, height, std::vector<std::uint8_t>(std::size_t{width} * height, value)};
}

// The two levels of a 2-level picture: the first pixel's, and the other.
void TwoLevels(const Picture& picture, std::uint8_t& clear, std::uint8_t& set) {
  clear = picture.pixels.empty() ? 0 : picture.pixels[0];
  // While set equals clear, no second level has been found; a picture of one level leaves them
  // equal.
  set = clear;
  for (std::uint8_t value : picture.pixels) {
    if (value == clear) continue;
    if (set != clear && value != set) throw std::logic_error("a 2-level picture has 3 levels");
    set = value;
  }
}

// Adds nothing to data that already fills whole units. The multiple must not be 0.
void PadTo(std::vector<std::uint8_t>& data, std::size_t multiple) {
  while (data.size() % multiple != 0) data.push_back(0);
}

// Compressed 256-colour data is cut into segments of pixel pairs: a run of
// one pair repeated, or literal pairs.
struct Segment {
  bool run;
  std::vector<std::uint8_t> pixels;  // the pair of a run, else the literals
  // From 2 to 127 for a run; 0 and unused for literals.
  std::uint32_t repeats;
};

constexpr std::uint32_t kLongestRun = 0x7F;           // repeats in one control byte
// One pair more would make the control byte 0xFF, which marks a lone literal segment.
constexpr std::uint32_t kLongestLiteralPairs = 0x7E;  // up to control byte 0xFE

// Takes the longest run at each position and gathers pairs that do not repeat into literals. The
// pixels 5 5 5 5 1 2 3 4 become a run of (5, 5) twice and a literal of two pairs. Of 128 equal
// pairs, 127 form a run and the last one becomes a literal.
std::vector<Segment> PairSegments(const std::vector<std::uint8_t>& pixels, std::size_t pairs) {
  std::vector<Segment> segments;
  for (std::size_t i = 0; i < pairs;) {
    const std::uint8_t a = pixels[2 * i];
    const std::uint8_t b = pixels[2 * i + 1];
    std::size_t same = 1;
    while (i + same < pairs && same < kLongestRun && pixels[2 * (i + same)] == a &&
           pixels[2 * (i + same) + 1] == b) {
      ++same;
    }
    if (same >= 2) {
      segments.push_back({true, {a, b}, static_cast<std::uint32_t>(same)});
      i += same;
      continue;
    }
    // Literals thus follow each other only where the first is full, which the pairing of segments
    // relies on.
    if (segments.empty() || segments.back().run ||
        segments.back().pixels.size() == 2 * kLongestLiteralPairs) {
      segments.push_back({false, {}, 0});
    }
    segments.back().pixels.insert(segments.back().pixels.end(), {a, b});
    ++i;
  }
  return segments;
}

// A run of 5 gives 0x05, a literal of three pairs 0x83.
std::uint8_t ControlOf(const Segment& segment) {
  return static_cast<std::uint8_t>(segment.run ? segment.repeats
                                               : 0x80 + segment.pixels.size() / 2);
}

}  // namespace

// Each character is a level as a digit, so the rows "01" and "23" give the pixels 0 1 2 3. The
// first row sets the width, and no other may be longer, since its extra pixels would land outside
// their row.
Picture GreyPicture(const std::vector<std::string>& rows) {
  Picture picture = Blank(static_cast<std::uint16_t>(rows.empty() ? 0 : rows[0].size()),
                          static_cast<std::uint16_t>(rows.size()), 0);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      At(picture, static_cast<int>(x), static_cast<int>(y)) =
          static_cast<std::uint8_t>(rows[y][x] - '0');
    }
  }
  return picture;
}

Picture Bevel(std::uint16_t width, std::uint16_t height, std::uint8_t light, std::uint8_t face,
              std::uint8_t shadow, std::uint16_t border) {
  Picture picture = Blank(width, height, face);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int fromRight = width - 1 - x;
      const int fromBottom = height - 1 - y;
      // Tested before the light edges, so the shadow takes the top right and bottom left corners.
      // A border of 0 leaves the face alone.
      if (fromRight < border || fromBottom < border) {
        At(picture, x, y) = shadow;
      } else if (x < border || y < border) {
        At(picture, x, y) = light;
      }
    }
  }
  return picture;
}

Picture Bands(std::uint16_t width, std::uint16_t height, const std::vector<std::uint8_t>& indexes) {
  Picture picture = Blank(width, height, indexes.front());
  // Rows left over by the division go to the last band: with a height of 10 and three indexes, the
  // bands are 2, 2 and 4 rows high inside a one-pixel edge of the first index. The list must not
  // be empty.
  const int band = std::max<int>(1, (height - 2) / static_cast<int>(indexes.size()));
  for (int y = 1; y + 1 < height; ++y) {
    const std::size_t index = std::min<std::size_t>((y - 1) / band, indexes.size() - 1);
    for (int x = 1; x + 1 < width; ++x) At(picture, x, y) = indexes[index];
  }
  return picture;
}

Picture MixedPicture(std::uint16_t width, std::uint16_t height, int valueCount,
                     std::uint32_t seed) {
  Picture picture = Blank(width, height, 0);
  // A generator of its own, in wrapping 32-bit arithmetic, gives the same picture for the same
  // seed on every platform.
  std::uint32_t state = seed * 2654435761u + 1;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so the upper half is used.
    return state >> 16;
  };
  for (std::size_t i = 0; i < picture.pixels.size();) {
    const std::uint8_t value = static_cast<std::uint8_t>(next() % valueCount);
    // Half the time a run of up to 300, else a single pixel.
    const std::size_t length = next() % 2 == 0 ? 1 + next() % 300 : 1;
    for (std::size_t j = 0; j < length && i < picture.pixels.size(); ++j)
      picture.pixels[i++] = value;
  }
  return picture;
}

// One bit a pixel, set where the picture has its second level; rows padded
// to 16 bits.
std::vector<std::uint8_t> Grey2Data(const Picture& picture) {
  std::uint8_t clear = 0, set = 0;
  TwoLevels(picture, clear, set);
  // Rounds up to whole 16-bit units: 17 pixels take 4 bytes.
  const std::size_t stride = (picture.width + 15u) / 16 * 2;
  std::vector<std::uint8_t> data(stride * picture.height, 0);
  for (std::size_t y = 0; y < picture.height; ++y) {
    for (std::size_t x = 0; x < picture.width; ++x) {
      if (picture.pixels[y * picture.width + x] != clear) {
        // The leftmost pixel is the top bit, so x = 9 sets 0x40 in the second byte of its row.
        data[y * stride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
  }
  return data;
}

// Two bits a pixel, rows padded to 16 bits.
std::vector<std::uint8_t> Grey4Data(const Picture& picture) {
  const std::size_t stride = (picture.width + 7u) / 8 * 2;
  std::vector<std::uint8_t> data(stride * picture.height, 0);
  for (std::size_t y = 0; y < picture.height; ++y) {
    for (std::size_t x = 0; x < picture.width; ++x) {
      // The leftmost pixel takes the top two bits: levels 0 1 2 3 make 0x1B.
      const int shift = 6 - 2 * static_cast<int>(x % 4);
      data[y * stride + x / 4] |=
          static_cast<std::uint8_t>((picture.pixels[y * picture.width + x] & 3) << shift);
    }
  }
  return data;
}

// Runs of 4 to 35 equal levels, literals of three; padded to an even length.
std::vector<std::uint8_t> Grey4CompressedData(const Picture& picture) {
  // The pixels are taken as one sequence, so runs and literals may cross from one row to the next.
  const std::vector<std::uint8_t>& pixels = picture.pixels;
  std::vector<std::uint8_t> data;
  for (std::size_t i = 0; i < pixels.size();) {
    std::size_t same = 1;
    while (i + same < pixels.size() && same < 35 && pixels[i + same] == pixels[i]) ++same;
    if (same >= 4) {
      // The top bit marks a run, the next five hold its length less 4, the low two the level: ten
      // pixels of level 2 give 0x9A. Five bits reach 31, hence the limit of 35.
      data.push_back(static_cast<std::uint8_t>(0x80 | (same - 4) << 2 | (pixels[i] & 3)));
      i += same;
      continue;
    }
    std::uint8_t literal = 0;
    // Takes three pixels even where a run starts at the second or third, and fills up with level 0
    // past the end. Levels 1 2 3 give 0x1B, with the top bit clear.
    for (int k = 0; k < 3; ++k, ++i) {
      const std::uint8_t level = i < pixels.size() ? pixels[i] & 3 : 0;
      literal = static_cast<std::uint8_t>(literal | level << (4 - 2 * k));
    }
    data.push_back(literal);
  }
  PadTo(data, 2);
  return data;
}

// One byte a pixel, the whole padded to 16 bytes.
std::vector<std::uint8_t> Colour256Data(const Picture& picture) {
  std::vector<std::uint8_t> data = picture.pixels;
  PadTo(data, 16);
  return data;
}

// Control pairs, each followed by the data of its segments: two segments a
// pair where one of them is a run (two literal ones cannot share a pair), a
// lone literal as (0xFF, pairs + 1), the odd last pixel as (0x80, 0x81), then
// (0, 0); whole 16-byte blocks.
std::vector<std::uint8_t> Colour256CompressedData(const Picture& picture) {
  // The pixels 5 5 5 5 1 2 3 4 become the controls 0x02 0x82, the run's pair 5 5 once, the
  // literals 1 2 3 4 and the end (0, 0): 10 bytes, padded to 16.
  const std::vector<std::uint8_t>& pixels = picture.pixels;
  std::vector<Segment> segments = PairSegments(pixels, pixels.size() / 2);
  std::vector<std::uint8_t> data;
  auto append = [&data](const Segment& segment) {
    data.insert(data.end(), segment.pixels.begin(), segment.pixels.end());
  };
  for (std::size_t i = 0; i < segments.size();) {
    Segment& first = segments[i];
    const bool paired = i + 1 < segments.size() && (first.run || segments[i + 1].run);
    if (paired) {
      data.insert(data.end(), {ControlOf(first), ControlOf(segments[i + 1])});
      append(first);
      append(segments[i + 1]);
      i += 2;
    } else if (!first.run) {
      // Reached for a literal that is last or has another literal after it. Three pairs give
      // (0xFF, 0x04).
      data.insert(data.end(), {0xFF, static_cast<std::uint8_t>(first.pixels.size() / 2 + 1)});
      append(first);
      ++i;
    } else if (first.repeats >= 2) {
      // A lone run: split in two runs of the same pair.
      const std::uint32_t half = first.repeats / 2;
      // Only the last segment gets here, as a run with a successor is always paired. Five repeats
      // split into 3 and 2, each with its own copy of the pair.
      data.insert(data.end(), {static_cast<std::uint8_t>(first.repeats - half),
                               static_cast<std::uint8_t>(half)});
      append(first);
      append(first);
      ++i;
    }
  }
  // PairSegments was given whole pairs only, so an odd last pixel is still to be written.
  if (pixels.size() % 2 != 0) data.insert(data.end(), {0x80, 0x81, pixels.back()});
  data.insert(data.end(), {0, 0});
  PadTo(data, 16);
  return data;
}

std::uint16_t IconTypeOf(IconEncoding encoding, const Picture& picture) {
  switch (encoding) {
    case IconEncoding::kGrey2: {
      std::uint8_t clear = 0, set = 0;
      TwoLevels(picture, clear, set);
      // Uses the same TwoLevels as Grey2Data, so a clear bit in the data means the level in bits 9
      // and 10, and a set bit the one in bits 11 and 12. Levels 3 and 0 give 0x0600.
      return static_cast<std::uint16_t>((clear & 3) << 9 | (set & 3) << 11);
    }
    case IconEncoding::kGrey4:
      return 0x0100;
    case IconEncoding::kGrey4Compressed:
      // Differs from the uncompressed type in bit 15 alone, as the two 256-colour types do.
      return 0x8100;
    case IconEncoding::kColour256:
      return 0x0701;
    case IconEncoding::kColour256Compressed:
      return 0x8701;
  }
  return 0;
}

std::vector<std::uint8_t> IconDataOf(IconEncoding encoding, const Picture& picture) {
  switch (encoding) {
    case IconEncoding::kGrey2:
      return Grey2Data(picture);
    case IconEncoding::kGrey4:
      return Grey4Data(picture);
    case IconEncoding::kGrey4Compressed:
      return Grey4CompressedData(picture);
    case IconEncoding::kColour256:
      return Colour256Data(picture);
    case IconEncoding::kColour256Compressed:
      return Colour256CompressedData(picture);
  }
  return {};
}

std::uint32_t AddIcon(ConfigBuilder& config, IconEncoding encoding, const Picture& picture) {
  return config.Icon(IconTypeOf(encoding, picture), picture.width, picture.height,
                     IconDataOf(encoding, picture));
}

IconStep IconRecordStep(std::uint16_t type, std::uint16_t width, std::uint16_t height,
                        std::vector<std::uint8_t> data, int sizeAdjust) {
  // The step runs later, so it captures its own copies of the arguments, the data included.
  return [=](ConfigBuilder& config) { return config.Icon(type, width, height, data, sizeAdjust); };
}

}  // namespace cfgtest
