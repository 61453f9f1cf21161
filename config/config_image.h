#pragma once
#include <cstddef>
#include <cstdint>

// The configuration file held whole: its first 512 KiB, zero-filled past the
// bytes that were loaded. Addresses are byte offsets into the file; bit 31 of
// an address is ignored by every reader. All integers are big-endian.
constexpr std::uint32_t kConfigImageSize = 0x80000;
constexpr std::uint32_t kAddressMask = 0x7FFFFFFF;

struct ConfigImage {
  std::uint8_t bytes[kConfigImageSize];
  std::int32_t loadedByteCount;
};

extern ConfigImage configImage;

// Reads at most kConfigImageSize bytes of the named file; false when it cannot
// be opened (errno tells why), and the image is then empty.
bool LoadConfigFile(const char* name);

// Replaces the image with the given bytes (at most kConfigImageSize of them).
void LoadConfigBytes(const std::uint8_t* data, std::size_t size);

// Big-endian unsigned integer of 1, 2 or 4 bytes. An address past the loaded
// bytes writes "Error in address" to the listing and yields 0.
std::uint32_t ReadChecked(std::uint32_t address, int width);

// One byte, silently; 0 past the image.
std::uint8_t PeekByte(std::uint32_t address);

// Writes the length-prefixed label at the address in double quotes; a label of
// one glyph byte is spelled out by name.
void PrintLabel(std::uint32_t address);
