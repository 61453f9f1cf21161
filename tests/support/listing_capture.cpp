#include "tests/support/listing_capture.h"

#include <cstdio>
#include <memory>

#include "config/config_image.h"
#include "output/listing.h"
#include "output/text_listing.h"

namespace cfgtest {

namespace {

const DecoderLibrary* testLibrary = nullptr;

}  // namespace

const DecoderLibrary* TestLibrary() { return testLibrary; }
void SetTestLibrary(const DecoderLibrary* library) { testLibrary = library; }

std::string ListBytes(const std::vector<std::uint8_t>& bytes, WalkLimits limits) {
  auto image = std::make_unique<ConfigImage>();
  image->Load(bytes.data(), bytes.size());
  std::string text;
  StringDestination destination(text);
  WriteTextListing(*image, TestLibrary(), destination, false, limits);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::string ListConfig(const ConfigBuilder& config, WalkLimits limits) {
  return ListBytes(config.Bytes(), limits);
}

std::string ListIrCodeAt(const ConfigBuilder& config, std::uint32_t address) {
  auto image = std::make_unique<ConfigImage>();
  image->Load(config.Bytes().data(), config.Bytes().size());
  std::string text;
  StringDestination destination(text);
  ListingWriter writer(destination, false);
  TextListing sink(writer);
  ListingWalk(*image, sink, TestLibrary()).ListIrCode(address);
  writer.Finish();
  return text;
}

std::string Hex8(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

}  // namespace cfgtest
