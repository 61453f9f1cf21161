/*
 * Keeps the file's bytes in one zeroed allocation and reads numbers and labels from it. Load is
 * BeginLoad, a copy and EndLoad; a caller that fills the room itself must keep that order. The
 * size given to EndLoad must cover every byte written, because the next BeginLoad clears no more
 * than that.
 */
#include "config/config_image.h"

#include <cstring>
#include <new>

namespace {

struct GlyphName {
  std::uint8_t glyph;
  const char* name;
};

// Single-byte labels that the remote draws as a symbol.
constexpr GlyphName kGlyphNames[] = {
    {0xA5, "Power Toggle"},   {0x86, "Stop"},       {0x85, "Pause"},        {0x87, "Play"},
    {0x89, "Reverse Play"},   {0xAB, "Eject"},      {0xA2, "Step Forward"}, {0xBE, "Step Back"},
    {0xBA, "Track Forwards"}, {0xAA, "Track Back"}, {0xA0, "Scan Back"},    {0xB3, "Scan Forward"},
    {0xA7, "Down Arrow"},     {0xAC, "Up Arrow"},   {0x95, "Left Arrow"},   {0x97, "Right Arrow"},
};

const char* GlyphNameOf(std::uint8_t glyph) {
  for (const GlyphName& row : kGlyphNames) {
    if (row.glyph == glyph) return row.name;
  }
  return nullptr;
}

}  // namespace

namespace {
// LabelAt accepts an address equal to the loaded count, which can be kConfigImageSize itself; the
// extra byte is that label's length, and the text room follows it.
constexpr std::size_t kImageRoom = kConfigImageSize + 1 + kLabelMaxLength;
}  // namespace

ConfigImage::ConfigImage() : bytes_(static_cast<std::uint8_t*>(std::calloc(kImageRoom, 1))) {
  if (bytes_ == nullptr) throw std::bad_alloc();
}

std::uint8_t* ConfigImage::BeginLoad() {
  std::memset(bytes_.get(), 0, loaded_);
  loaded_ = 0;
  return bytes_.get();
}

void ConfigImage::EndLoad(std::size_t size, bool more) {
  loaded_ = static_cast<std::uint32_t>(size < kConfigImageSize ? size : kConfigImageSize);
  // Load has already cut the size, so it reports the excess through `more`; other callers may pass
  // either sign of it.
  truncated_ = more || size > kConfigImageSize;
}

void ConfigImage::Load(const std::uint8_t* data, std::size_t size) {
  const bool more = size > kConfigImageSize;
  if (more) size = kConfigImageSize;
  std::uint8_t* room = BeginLoad();
  if (size > 0) std::memcpy(room, data, size);
  EndLoad(size, more);
}

// Value comes here for addresses in the image's last three bytes or past it. Peek gives 0 outside,
// so four bytes read two before the end are the last two followed by two zeros.
std::uint32_t ConfigImage::ValueNearTheEnd(std::uint32_t address, int width) const {
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i) {
    value = value * 256 + Peek(address + static_cast<std::uint32_t>(i));
  }
  return value;
}

Label ConfigImage::LabelAt(std::uint32_t address) const {
  Label label;
  label.address = address & kAddressMask;
  // An address equal to the loaded count passes and finds a zero length byte, so it gives an empty
  // label rather than beyondFile.
  if (label.address > loaded_) {
    label.beyondFile = true;
    return label;
  }
  // The address is within the image, and the padding past it holds the
  // longest label's text.
  label.length = bytes_.get()[label.address];
  label.text = bytes_.get() + label.address + 1;
  if (label.length == 1) label.glyphName = GlyphNameOf(label.text[0]);
  return label;
}
