#pragma once
// Icons: the pictures of devices, frames and buttons. An icon record holds
// its size, width, height and type, then its pixels in one of five
// encodings; each is decoded into one byte a pixel, row by row: a grey level
// (0 black .. 3 white) for the grey encodings, a palette index for the
// 256-colour ones.
//
// Icons are shared between elements, so each is read once per record
// address. Decoding is bounded on its own: an icon has at most
// kIconMaxSide x kIconMaxSide pixels, and all icons of a file together at
// most kIconBudgetBytes of pixels and data; icons past that are left out.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/config_image.h"

constexpr std::uint32_t kIconMaxSide = 2000;
constexpr std::uint64_t kIconBudgetBytes = std::uint64_t{64} << 20;

enum class IconEncoding {
  kGrey2,                // 1 bit a pixel, two grey levels named in the type
  kGrey4,                // 2 bits a pixel
  kGrey4Compressed,      // runs and literals of grey levels
  kColour256,            // 1 byte a pixel
  kColour256Compressed,  // pairs of control bytes
};

// "grey2", "grey4", "grey4-compressed", "colour256", "colour256-compressed".
const char* IconEncodingName(IconEncoding encoding);

enum class IconFault {
  kNone,
  kPastTheEnd,     // the record, or its size field, runs past the loaded bytes
  kSizeTooSmall,   // the size is less than the record's 8-byte header
  kUnknownType,    // type bits that no encoding has (or 32-bit pixels)
  kTooLarge,       // wider or higher than kIconMaxSide
  kTooLittleData,  // the data holds fewer pixels than width x height
  kBadPackedData,  // a control pair of compressed 256-colour data that means nothing
  kLeftOut,        // past the file's budget for icons
};

struct Icon {
  std::uint32_t address = 0;  // bit 31 cleared
  IconFault fault = IconFault::kNone;
  // Whether the fault is reported at this icon: all are but those of the
  // icons left out after the first.
  bool faultReported = false;
  std::uint16_t size = 0;  // the whole record's bytes, as stored
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t type = 0;
  IconEncoding encoding = IconEncoding::kGrey2;
  // kBadPackedData: where in the data the pair starts.
  std::uint32_t faultOffset = 0;
  // width x height, row by row; empty unless the icon is good.
  std::vector<std::uint8_t> pixels;

  bool Good() const { return fault == IconFault::kNone; }
  // Palette indexes rather than grey levels.
  bool Coloured() const {
    return encoding == IconEncoding::kColour256 || encoding == IconEncoding::kColour256Compressed;
  }
};

// The error that stands at a faulty icon, "Error in icon at 0x...: ...".
std::string IconFaultMessage(const Icon& icon);

class IconReader {
 public:
  explicit IconReader(const ConfigImage& image, std::uint64_t budgetBytes = kIconBudgetBytes);

  // The icon at the address (bit 31 ignored), decoded the first time it is
  // asked for; nullptr for address 0, which means no icon.
  const Icon* At(std::uint32_t address);

  // The icons read so far, in the order first asked for.
  const std::deque<Icon>& Icons() const { return icons_; }
  std::size_t LeftOut() const { return leftOut_; }

 private:
  void Decode(Icon& icon);

  const ConfigImage& image_;
  const std::uint64_t budget_;
  std::uint64_t spent_ = 0;
  std::size_t leftOut_ = 0;
  std::deque<Icon> icons_;  // references stay valid as it grows
  std::unordered_map<std::uint32_t, std::size_t> byAddress_;
};
