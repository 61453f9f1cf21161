/*
 * Decodes the icon records of a configuration image into one byte a pixel and keeps each result by
 * address. IconReader::At looks the address up and, the first time, adds an entry that Decode
 * fills: it checks the record's header, charges the budget shared by the reader's icons, then
 * picks the decoder for the encoding. The decoders write into a buffer already sized to width x
 * height and return a fault when the data does not fill it. A faulty icon stays in the cache
 * without pixels, so it is not tried again, and IconFaultMessage words its fault from the fields
 * Decode left behind.
 */
#include "config/icon_reader.h"

#include <algorithm>
#include <cstring>

#include "config/screen_format.h"
#include "ircode/number_text.h"

namespace {

// The data bytes of an icon record, all within the loaded bytes.
struct IconData {
  const std::uint8_t* bytes;
  std::uint32_t length;
};

// A grey-level run of compressed 4-level data: bit 7 set, the length less
// kShortestRun in bits 6-2, the level in bits 1-0.
constexpr std::uint8_t kGreyRunFlag = 0x80;
constexpr std::uint32_t kShortestRun = 4;

// Control bytes of compressed 256-colour data.
constexpr std::uint8_t kLiteralFlag = 0x80;  // above: (byte - 0x80) x 2 literal pixels
constexpr std::uint8_t kLongLiteral = 0xFF;  // with a second byte k > 0: (k - 1) x 2 literals
constexpr std::uint8_t kOddTail = 0x81;      // as second byte: (first - 0x80) x 2 + 1 literals

bool TypeKnown(std::uint16_t type, IconEncoding& encoding) {
  const bool compressed = (type & kIconCompressed) != 0;
  // With the compression bit taken off, the grey and 256-colour kinds must match exactly, so one
  // stray bit makes the type unknown. The caller's encoding is written only when the result is
  // true.
  const std::uint16_t kind = type & static_cast<std::uint16_t>(~kIconCompressed);
  if (kind == kIconGrey4) {
    encoding = compressed ? IconEncoding::kGrey4Compressed : IconEncoding::kGrey4;
  } else if (kind == kIconColour256) {
    encoding = compressed ? IconEncoding::kColour256Compressed : IconEncoding::kColour256;
  } else if ((kind & ~kIconGrey2Levels) == 0) {
    // Two levels have no compressed form: the bit is ignored.
    encoding = IconEncoding::kGrey2;
  } else {
    return false;
  }
  return true;
}

// Rows start on byte boundaries, a stride apart that the data's length sets.
IconFault DecodeGrey2(const IconData& data, const Icon& icon, std::uint8_t* pixels) {
  const std::uint32_t width = icon.width;
  const std::uint32_t height = icon.height;
  // The height is not 0 here, since Decode returns early for an empty picture. Bytes left over by
  // the division are ignored: 32 bytes for 10 rows give a stride of 3, enough for a width of up to
  // 24.
  const std::uint32_t stride = data.length / height;
  if (std::uint64_t{stride} * 8 < width) return IconFault::kTooLittleData;
  // Both levels come from two-bit fields of the type, so they stay within 0 to 3.
  const std::uint8_t clearLevel = (icon.type >> kIconClearLevelShift) & 3;
  const std::uint8_t setLevel = (icon.type >> kIconSetLevelShift) & 3;
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* row = data.bytes + std::size_t{y} * stride;
    for (std::uint32_t x = 0; x < width; ++x) {
      const bool set = ((row[x / 8] >> (7 - x % 8)) & 1) != 0;
      *pixels++ = set ? setLevel : clearLevel;
    }
  }
  return IconFault::kNone;
}

// Two bits a pixel, the first in bits 7-6; rows a stride of pixels apart
// that the data's length sets.
IconFault DecodeGrey4(const IconData& data, const Icon& icon, std::uint8_t* pixels) {
  const std::uint32_t width = icon.width;
  const std::uint32_t height = icon.height;
  // The stride counts pixels, not bytes, so a row may start inside a byte: 5 bytes for 2 rows give
  // a stride of 10, and the second row starts at byte 2, bits 3-2.
  const std::uint64_t stride = std::uint64_t{data.length} * 4 / height;
  if (stride < width) return IconFault::kTooLittleData;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint64_t at = y * stride; at < y * stride + width; ++at) {
      *pixels++ = (data.bytes[at / 4] >> (6 - 2 * (at % 4))) & 3;
    }
  }
  return IconFault::kNone;
}

// One stream for the whole picture: a run may carry on into the next row.
IconFault DecodeGrey4Compressed(const IconData& data, std::uint32_t total, std::uint8_t* pixels) {
  std::uint32_t out = 0;
  for (std::uint32_t at = 0; out < total; ++at) {
    // Tested only while pixels are missing, so surplus data after a full picture is no fault.
    if (at == data.length) return IconFault::kTooLittleData;
    const std::uint8_t byte = data.bytes[at];
    if ((byte & kGreyRunFlag) != 0) {
      // For example, 0x8E holds 3 in bits 6-2 and 2 in bits 1-0: 7 pixels of level 2. The cut to
      // what is left keeps a long last run from writing past the buffer.
      const std::uint32_t run = std::min((byte >> 2 & 0x1F) + kShortestRun, total - out);
      std::memset(pixels + out, byte & 3, run);
      out += run;
    } else {
      // Three pixels; the picture may end within them.
      for (int shift = 4; shift >= 0 && out < total; shift -= 2)
        pixels[out++] = (byte >> shift) & 3;
    }
  }
  return IconFault::kNone;
}

// Decode takes one control pair at a time, and Literal and Segment take the data that belongs to
// it. Throughout, at_ stays at or below data_.length and out_ at or below total_, so the unsigned
// differences of these never wrap. The positions are not reset, so an object serves for one
// picture.
class PackedColourDecoder {
 public:
  PackedColourDecoder(const IconData& data, std::uint32_t total, std::uint8_t* pixels)
      : data_(data), total_(total), pixels_(pixels) {}

  IconFault Decode(std::uint32_t& faultOffset) {
    while (out_ < total_) {
      // Each round takes at least these two bytes, so the loop ends even when a pair writes no
      // pixel.
      if (data_.length - at_ < 2) return IconFault::kTooLittleData;
      const std::uint8_t first = data_.bytes[at_];
      const std::uint8_t second = data_.bytes[at_ + 1];
      const std::uint32_t pairStart = at_;
      at_ += 2;
      bool good = true;
      if (first == 0 && second == 0) {
        return IconFault::kTooLittleData;  // the picture ends before it is full
      } else if (first == kLongLiteral && second > 0) {
        // Tested before the odd tail, so FF 81 means (0x81 - 1) x 2 = 256 literals and not 255.
        good = Literal((second - 1u) * 2);
      } else if (first >= kLiteralFlag && second == kOddTail) {
        // For example, 83 81 gives 3 x 2 + 1 = 7 literals. It must precede the rejection below,
        // which would otherwise refuse every such pair.
        good = Literal((first - kLiteralFlag) * 2u + 1);
      } else if ((first >= kLiteralFlag && second >= kLiteralFlag) || first == kLiteralFlag ||
                 second == kLiteralFlag) {
        // at_ has already moved past the pair, hence the saved start.
        faultOffset = pairStart;
        return IconFault::kBadPackedData;
      } else {
        // Each byte controls its own segment, with the data in the same order: 03 82 takes a
        // 2-byte pattern for 6 pixels, then 4 literals.
        good = Segment(first) && Segment(second);
      }
      if (!good) return IconFault::kTooLittleData;
    }
    return IconFault::kNone;
  }

 private:
  // count palette indexes as stored; only those the picture still needs are
  // read.
  bool Literal(std::uint32_t count) {
    count = std::min(count, total_ - out_);
    if (data_.length - at_ < count) return false;
    std::memcpy(pixels_ + out_, data_.bytes + at_, count);
    at_ += count;
    out_ += count;
    return true;
  }

  // Literal pixels, or a 2-pixel pattern repeated control times.
  bool Segment(std::uint8_t control) {
    // When the first segment has filled the picture, the second needs no data; without this test
    // its missing bytes would count as a fault.
    if (out_ == total_) return true;
    if (control > kLiteralFlag) return Literal((control - kLiteralFlag) * 2u);
    // A control byte of 0 also gets here: it takes its two pattern bytes and writes nothing.
    if (data_.length - at_ < 2) return false;
    const std::uint8_t pattern[2] = {data_.bytes[at_], data_.bytes[at_ + 1]};
    at_ += 2;
    for (std::uint32_t i = 0; i < 2u * control && out_ < total_; ++i) {
      pixels_[out_++] = pattern[i % 2];
    }
    return true;
  }

  const IconData data_;
  const std::uint32_t total_;
  std::uint8_t* const pixels_;
  std::uint32_t at_ = 0;
  std::uint32_t out_ = 0;
};

void AppendIconPlace(std::string& text, const Icon& icon) {
  text += "Error in icon at 0x";
  AppendHex(text, icon.address);
  text += ": ";
}

}  // namespace

const char* IconEncodingName(IconEncoding encoding) {
  switch (encoding) {
    case IconEncoding::kGrey2:
      return "grey2";
    case IconEncoding::kGrey4:
      return "grey4";
    case IconEncoding::kGrey4Compressed:
      return "grey4-compressed";
    case IconEncoding::kColour256:
      return "colour256";
    case IconEncoding::kColour256Compressed:
      return "colour256-compressed";
  }
  return "";
}

std::string IconFaultMessage(const Icon& icon) {
  std::string text;
  if (icon.fault == IconFault::kNone) return text;
  AppendIconPlace(text, icon);
  switch (icon.fault) {
    case IconFault::kNone:
      break;
    case IconFault::kPastTheEnd:
      text += "the record runs past the end of the file";
      break;
    case IconFault::kSizeTooSmall:
      text += "its size ";
      AppendDecimal(text, icon.size);
      text += " is less than its 8-byte header";
      break;
    case IconFault::kUnknownType:
      text += "unknown type 0x";
      AppendHex(text, icon.type, 4);
      break;
    case IconFault::kTooLarge:
    case IconFault::kTooLittleData:
      AppendDecimal(text, icon.width);
      text += " x ";
      AppendDecimal(text, icon.height);
      if (icon.fault == IconFault::kTooLarge) {
        text += " pixels, more than ";
        AppendDecimal(text, kIconMaxSide);
        text += " x ";
        AppendDecimal(text, kIconMaxSide);
      } else {
        text += " pixels need more than its ";
        // Not negative: Decode gives this fault only to icons whose size has passed the header
        // check.
        AppendDecimal(text, icon.size - std::int64_t{kIconData});
        text += " bytes of data";
      }
      break;
    case IconFault::kBadPackedData:
      text += "invalid control bytes at data byte ";
      AppendDecimal(text, icon.faultOffset);
      break;
    case IconFault::kLeftOut:
      text += "icons past ";
      AppendDecimal(text, static_cast<std::int64_t>(kIconBudgetBytes >> 20));
      text += " MiB of pixels left out";
      break;
  }
  return text;
}

IconReader::IconReader(const ConfigImage& image, std::uint64_t budgetBytes)
    : image_(image), budget_(budgetBytes) {}

const Icon* IconReader::At(std::uint32_t address) {
  // Addresses that differ only in bit 31 share one entry.
  address &= kAddressMask;
  if (address == 0) return nullptr;
  const auto found = byAddress_.find(address);
  if (found != byAddress_.end()) return &icons_[found->second];
  // The size before the new entry is added is that entry's index, so this must come before
  // emplace_back. The map holds indexes, and the deque keeps returned pointers valid as it grows.
  byAddress_.emplace(address, icons_.size());
  Icon& icon = icons_.emplace_back();
  icon.address = address;
  Decode(icon);
  // Decode has already counted this icon, so leftOut_ is 1 just for the first one left out.
  icon.faultReported =
      icon.fault != IconFault::kNone && (icon.fault != IconFault::kLeftOut || leftOut_ == 1);
  return &icon;
}

void IconReader::Decode(Icon& icon) {
  const std::uint64_t loaded = image_.LoadedByteCount();
  // The 8 header bytes must be loaded before the fields are read; the 64-bit sum cannot wrap for
  // high addresses.
  if (std::uint64_t{icon.address} + kIconData > loaded) {
    icon.fault = IconFault::kPastTheEnd;
    return;
  }
  icon.size = static_cast<std::uint16_t>(image_.Value(icon.address + kIconSize, 2));
  icon.width = static_cast<std::uint16_t>(image_.Value(icon.address + kIconWidth, 2));
  icon.height = static_cast<std::uint16_t>(image_.Value(icon.address + kIconHeight, 2));
  icon.type = static_cast<std::uint16_t>(image_.Value(icon.address + kIconType, 2));
  // The order matters: a size of at least 8 keeps the data length below from wrapping, and the
  // side limit keeps total at 4,000,000 or less.
  if (icon.size < kIconData) {
    icon.fault = IconFault::kSizeTooSmall;
  } else if (std::uint64_t{icon.address} + icon.size > loaded) {
    icon.fault = IconFault::kPastTheEnd;
  } else if (!TypeKnown(icon.type, icon.encoding)) {
    icon.fault = IconFault::kUnknownType;
  } else if (icon.width > kIconMaxSide || icon.height > kIconMaxSide) {
    icon.fault = IconFault::kTooLarge;
  }
  if (icon.fault != IconFault::kNone) return;

  const IconData data{image_.Bytes() + icon.address + kIconData, icon.size - kIconData};
  const std::uint32_t total = std::uint32_t{icon.width} * icon.height;
  // What decoding costs: the pixels it writes and the data it reads.
  const std::uint64_t cost = std::uint64_t{total} + data.length;
  // An icon that does not fit is not charged, so a smaller one asked for later may still be
  // decoded.
  if (spent_ + cost > budget_) {
    icon.fault = IconFault::kLeftOut;
    ++leftOut_;
    return;
  }
  spent_ += cost;
  // An icon with a side of 0 is good but has no pixels; returning here also keeps the decoders
  // from dividing by a height of 0.
  if (total == 0) return;
  icon.pixels.resize(total);
  std::uint8_t* pixels = icon.pixels.data();
  switch (icon.encoding) {
    case IconEncoding::kGrey2:
      icon.fault = DecodeGrey2(data, icon, pixels);
      break;
    case IconEncoding::kGrey4:
      icon.fault = DecodeGrey4(data, icon, pixels);
      break;
    case IconEncoding::kGrey4Compressed:
      icon.fault = DecodeGrey4Compressed(data, total, pixels);
      break;
    case IconEncoding::kColour256:
      if (data.length < total) {
        icon.fault = IconFault::kTooLittleData;
      } else {
        std::memcpy(pixels, data.bytes, total);
      }
      break;
    case IconEncoding::kColour256Compressed:
      icon.fault = PackedColourDecoder(data, total, pixels).Decode(icon.faultOffset);
      break;
  }
  // A decoder may have filled part of the buffer before it failed. Clearing keeps the rule that
  // only good icons have pixels, and shrink_to_fit asks for the memory back, which clear alone
  // would keep.
  if (icon.fault != IconFault::kNone) {
    icon.pixels.clear();
    icon.pixels.shrink_to_fit();
  }
}
