#include "tests/support/file_bytes.h"

#include <fstream>
#include <sstream>

namespace cfgtest {

// A file of a known size is read into a string of that size at once: a
// stream that grows as it reads would hold up to three times the bytes of
// an output of 150 MB, more than a 32-bit test process may have in one piece.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
  if (size > 0) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file.seekg(0);
    file.read(&bytes[0], static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
  }
  file.clear();
  file.seekg(0);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
}

}  // namespace cfgtest
