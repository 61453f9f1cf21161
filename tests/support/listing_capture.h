#pragma once
// The text listing of files laid out by the test builders, made in-process
// through the same walk and text writer as the program's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/config_image.h"
#include "config/listing_walk.h"
#include "decoders/decoder_library.h"
#include "tests/support/config_builder.h"
#include "tests/support/file_bytes.h"

namespace cfgtest {

// The library that the functions below hand to the walk and the analysis:
// the fake of a live ScopedClaims (decoder_fixture.h), else none.
const DecoderLibrary* TestLibrary();
void SetTestLibrary(const DecoderLibrary* library);

// The listing of the bytes as the tool writes it (with LF line ends), less
// the final line end.
std::string ListBytes(const std::vector<std::uint8_t>& bytes, WalkLimits limits = {});
// The same with its final line end: the whole listing as written.
std::string FullListing(const std::vector<std::uint8_t>& bytes, WalkLimits limits = {});
std::string ListConfig(const ConfigBuilder& config, WalkLimits limits = {});

// What the listing writes for one IR code action that refers to the address.
std::string ListIrCodeAt(const ConfigBuilder& config, std::uint32_t address);

// The same text for the IR codes of one file's bytes, loaded once, made
// without a walk: every call reads and analyses the record afresh.
class IrCodeLister {
 public:
  explicit IrCodeLister(const std::vector<std::uint8_t>& bytes);
  ~IrCodeLister();
  IrCodeLister(const IrCodeLister&) = delete;
  IrCodeLister& operator=(const IrCodeLister&) = delete;

  std::string At(std::uint32_t address) const;

 private:
  std::unique_ptr<ConfigImage> image_;
};

// The text with every CR LF taken back to LF.
std::string LfLineEnds(const std::string& text);
// The text with every LF written as CR LF.
std::string CrLfLineEnds(const std::string& text);

// Eight upper-case hexadecimal digits, as the listing writes addresses.
std::string Hex8(std::uint32_t value);

}  // namespace cfgtest
