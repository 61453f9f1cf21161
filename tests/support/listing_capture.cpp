#include "tests/support/listing_capture.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "config/config_image.h"
#include "config/listing.h"
#include "driver/driver.h"

namespace cfgtest {

std::string CaptureListing(const std::function<void()>& body) {
  std::FILE* capture = std::tmpfile();
  if (capture == nullptr) throw std::runtime_error("no temporary file for the listing");
  std::FILE* saved = listing;
  listing = capture;
  body();
  listing = saved;
  std::fflush(capture);
  std::rewind(capture);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, capture)) > 0;) text.append(buffer, n);
  std::fclose(capture);
  return text;
}

void LoadImage(const ConfigBuilder& config) {
  LoadConfigBytes(config.Bytes().data(), config.Bytes().size());
}

std::string ListConfig(const ConfigBuilder& config) {
  LoadImage(config);
  return CaptureListing(ListConfigImage);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
}

}  // namespace cfgtest
