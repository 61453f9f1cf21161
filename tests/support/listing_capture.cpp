/*
 * Loads the bytes of a config into a ConfigImage and gives back listing text as a string.
 * ListConfig and ListBytes go through FullListing, which writes the whole listing; ListIrCodeAt
 * walks a single IR code, and IrCodeLister reads and analyses one record without a walk. They all
 * take the decoder library from one shared pointer, so it must be set before the call that is to
 * use it.
 */
#include "tests/support/listing_capture.h"

#include <cstdio>
#include <memory>

#include "config/config_image.h"
#include "config/ir_code_record.h"
#include "decoders/code_analysis.h"
#include "output/listing.h"
#include "output/listing_tee.h"
#include "output/text_listing.h"

namespace cfgtest {

namespace {

// Not owned: whoever sets it must keep the library alive until it is replaced.
const DecoderLibrary* testLibrary = nullptr;

}  // namespace

const DecoderLibrary* TestLibrary() { return testLibrary; }
void SetTestLibrary(const DecoderLibrary* library) { testLibrary = library; }

std::string LfLineEnds(const std::string& text) {
  std::string lf;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Drops a CR only directly before an LF: a lone CR stays, and CR CR LF becomes CR LF.
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
  }
  return lf;
}

std::string CrLfLineEnds(const std::string& text) {
  std::string crlf;
  // Expects LF ends; a CR LF in the text would become CR CR LF.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

// With the platform's line ends, so that the limits stop where they stop for
// the program, then taken back to LF.
std::string FullListing(const std::vector<std::uint8_t>& bytes, WalkLimits limits) {
  auto image = std::make_unique<ConfigImage>();
  image->Load(bytes.data(), bytes.size());
  std::string text;
  StringDestination destination(text);
  WriteTextListing(*image, TestLibrary(), destination, kTextLineEndsCrLf, limits);
  return kTextLineEndsCrLf ? LfLineEnds(text) : text;
}

std::string ListBytes(const std::vector<std::uint8_t>& bytes, WalkLimits limits) {
  std::string text = FullListing(bytes, limits);
  // Takes off one line end at most, so an empty last line still shows.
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
  ListingTee tee(writer);
  ListingWalk(*image, tee, TestLibrary()).ListIrCode(address);
  writer.Finish();
  return text;
}

IrCodeLister::IrCodeLister(const std::vector<std::uint8_t>& bytes)
    : image_(std::make_unique<ConfigImage>()) {
  image_->Load(bytes.data(), bytes.size());
}

IrCodeLister::~IrCodeLister() = default;

// The record reader, the analysis of a consistent learned code and the text
// writer, without a walk: nothing is carried over from one code to the next.
std::string IrCodeLister::At(std::uint32_t address) const {
  IrCodeRecord record;
  ReadIrCodeRecord(*image_, address, record);
  std::vector<Decode> decodes;
  // Other records are written with an empty list of decodes.
  if (record.learned && record.consistent) {
    CodeAnalyzer(TestLibrary()).Analyze(record.code, decodes);
  }
  std::string text;
  AppendIrCodeText({record, decodes.data(), decodes.size()}, text);
  return text;
}

std::string Hex8(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

}  // namespace cfgtest
