#pragma once
// The configuration file held whole: its first 512 KiB, zero-filled past the
// bytes that were loaded. Addresses are byte offsets into the file; bit 31 of
// an address is ignored by every reader. All integers are big-endian.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "config/file_format.h"

// A label as stored at its address: a length byte, then the text.
struct Label {
  std::uint32_t address = 0;           // bit 31 cleared
  bool beyondFile = false;             // the address lies past the loaded bytes: no label there
  const char* glyphName = nullptr;     // a one-byte label that the remote draws as a symbol
  const std::uint8_t* text = nullptr;  // the stored bytes (valid while the image lives)
  std::uint8_t length = 0;
};

class ConfigImage {
 public:
  ConfigImage();

  // Replaces the image with the first kConfigImageSize of the given bytes.
  void Load(const std::uint8_t* data, std::size_t size);
  // The same in place: BeginLoad hands out room for kConfigImageSize bytes
  // (all 0), EndLoad takes the number of bytes put there and whether the
  // file had more.
  std::uint8_t* BeginLoad();
  void EndLoad(std::size_t size, bool more = false);

  std::uint32_t LoadedByteCount() const { return loaded_; }
  // The file was longer than the image: only its first bytes are listed.
  bool Truncated() const { return truncated_; }
  const std::uint8_t* Bytes() const { return bytes_.get(); }

  // A checked read at the address fails: it lies past the loaded bytes (an
  // address equal to the loaded count is still accepted).
  bool Beyond(std::uint32_t address) const { return (address & kAddressMask) > loaded_; }

  // One byte; 0 past the image.
  std::uint8_t Peek(std::uint32_t address) const {
    address &= kAddressMask;
    return address < kConfigImageSize ? bytes_.get()[address] : 0;
  }

  // Big-endian unsigned integer of 1, 2 or 4 bytes; bytes past the loaded
  // ones read as 0. Reports nothing: see Beyond.
  std::uint32_t Value(std::uint32_t address, int width) const {
    address &= kAddressMask;
    if (address + 4 > kConfigImageSize) return ValueNearTheEnd(address, width);
    // Within the image: the bytes in place.
    const std::uint8_t* at = bytes_.get() + address;
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = value << 8 | at[i];
    return value;
  }

  Label LabelAt(std::uint32_t address) const;

  // The header's capability word (bytes past the end read as 0).
  std::uint32_t Capabilities() const { return Value(kHeaderCapabilities, 4); }

 private:
  std::uint32_t ValueNearTheEnd(std::uint32_t address, int width) const;

  struct Free {
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
  };
  // Zero-filled by the allocation (pages that are never loaded are never
  // touched), with room past the image for the longest label, so that a
  // label's text can always be handed out in place.
  std::unique_ptr<std::uint8_t, Free> bytes_;
  std::uint32_t loaded_ = 0;
  bool truncated_ = false;
};
