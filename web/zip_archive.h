#pragma once
// A zip archive of stored (uncompressed) files, as every unzip program and
// file manager reads it: a local header before each file's bytes, then the
// central directory and its end record. The names are UTF-8 (flag bit 11).
#include <cstdint>
#include <string>
#include <vector>

struct ZipEntry {
  std::string name;  // "folder/file.ir"; a name ending in '/' is a folder
  std::string bytes;
};

// The CRC-32 of zip files (the polynomial 0xEDB88320, reflected).
std::uint32_t Crc32(const std::string& bytes);

// The archive of the entries in their order; false (and nothing written)
// when it would need the 64-bit extensions: more than 65,535 entries or an
// archive of 4 GiB or more.
bool WriteZip(const std::vector<ZipEntry>& entries, std::string& archive);
