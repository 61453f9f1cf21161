#include "web/zip_archive.h"

#include <array>
#include <utility>

namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr std::uint32_t kEndOfDirectorySignature = 0x06054B50;
constexpr std::uint16_t kVersionNeeded = 10;      // 1.0: stored files and folders
constexpr std::uint16_t kUtf8NamesFlag = 0x0800;  // general purpose bit 11
constexpr std::uint16_t kStoredMethod = 0;
// Every entry carries the same time, the earliest an MS-DOS date can hold
// (1980-01-01 00:00), so that the same files always make the same archive.
constexpr std::uint16_t kDosTime = 0;
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr std::uint32_t kDosFolderAttribute = 0x10;
constexpr std::uint64_t kLocalHeaderBytes = 30;  // before the name
constexpr std::uint64_t kEndRecordBytes = 22;
constexpr std::uint64_t kLargestOffset = 0xFFFFFFFF;
constexpr std::size_t kMostEntries = 0xFFFF;
constexpr std::size_t kLongestName = 0xFFFF;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t crc = i;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    table[i] = crc;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

void Append16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Append32(std::string& out, std::uint32_t value) {
  Append16(out, value & 0xFFFF);
  Append16(out, value >> 16);
}

// The fields that the local and the central header share, from the version
// needed to the extra field's length.
void AppendCommonFields(std::string& out, const ZipEntry& entry, std::uint32_t crc) {
  Append16(out, kVersionNeeded);
  Append16(out, kUtf8NamesFlag);
  Append16(out, kStoredMethod);
  Append16(out, kDosTime);
  Append16(out, kDosDate);
  Append32(out, crc);
  Append32(out, static_cast<std::uint32_t>(entry.bytes.size()));  // compressed
  Append32(out, static_cast<std::uint32_t>(entry.bytes.size()));  // uncompressed
  Append16(out, static_cast<std::uint32_t>(entry.name.size()));
  Append16(out, 0);  // no extra field
}

}  // namespace

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const char c : bytes) {
    crc = kCrcTable[(crc ^ static_cast<std::uint8_t>(c)) & 0xFF] ^ crc >> 8;
  }
  return crc ^ 0xFFFFFFFF;
}

bool WriteZip(const std::vector<ZipEntry>& entries, std::string& archive) {
  if (entries.size() > kMostEntries) return false;
  std::string out, directory;
  for (const ZipEntry& entry : entries) {
    if (entry.name.size() > kLongestName) return false;
    const std::uint32_t crc = Crc32(entry.bytes);
    const std::uint64_t offset = out.size();
    if (offset + kLocalHeaderBytes + entry.name.size() + entry.bytes.size() > kLargestOffset) {
      return false;
    }
    Append32(out, kLocalHeaderSignature);
    AppendCommonFields(out, entry, crc);
    out += entry.name;
    out += entry.bytes;

    Append32(directory, kCentralHeaderSignature);
    Append16(directory, kVersionNeeded);  // made by: MS-DOS attributes, version 1.0
    AppendCommonFields(directory, entry, crc);
    Append16(directory, 0);  // no comment
    Append16(directory, 0);  // disk 0
    Append16(directory, 0);  // no internal attributes
    const bool folder = !entry.name.empty() && entry.name.back() == '/';
    Append32(directory, folder ? kDosFolderAttribute : 0);
    Append32(directory, static_cast<std::uint32_t>(offset));
    directory += entry.name;
  }
  const std::uint64_t directoryOffset = out.size();
  if (directoryOffset + directory.size() + kEndRecordBytes > kLargestOffset) return false;
  out += directory;
  Append32(out, kEndOfDirectorySignature);
  Append16(out, 0);                                           // this disk
  Append16(out, 0);                                           // the directory's disk
  Append16(out, static_cast<std::uint32_t>(entries.size()));  // entries on this disk
  Append16(out, static_cast<std::uint32_t>(entries.size()));  // entries in all
  Append32(out, static_cast<std::uint32_t>(directory.size()));
  Append32(out, static_cast<std::uint32_t>(directoryOffset));
  Append16(out, 0);  // no comment
  archive = std::move(out);
  return true;
}
