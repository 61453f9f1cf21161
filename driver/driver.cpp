#include "driver/driver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config/config_image.h"
#include "driver/file_names.h"
#include "external/external_decoder.h"
#include "output/listing.h"

namespace {

void ReportFileError(const char* what, const std::string& name, int error) {
  std::fprintf(stderr, "cfgshow: cannot %s %s: %s\n", what, name.c_str(), std::strerror(error));
}

// Reads at most kConfigImageSize bytes of the named file; false when it
// cannot be opened (errno tells why).
bool ReadConfigFile(const std::string& name, ConfigImage& image) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return false;
  image.EndLoad(std::fread(image.BeginLoad(), 1, kConfigImageSize, file));
  std::fclose(file);
  return true;
}

}  // namespace

int RunCfgshow(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("use: cfgshow filename\n", stderr);
    return kExitUsage;
  }
  const std::string inputName = InputFileName(argv[1]);
  const std::string listingName = ListingFileName(argv[1]);

  // The writer ends the text listing's lines itself.
  std::FILE* listing = std::fopen(listingName.c_str(), "wb");
  if (listing == nullptr) {
    ReportFileError("create", listingName, errno);
    return kExitFileError;
  }
  const std::unique_ptr<ExternalDecoder> library = ExternalDecoder::Load();

  int status = kExitListed;
  auto image = std::make_unique<ConfigImage>();
  int writeError = 0;
  FileDestination destination(listing);
  if (ReadConfigFile(inputName, *image)) {
    writeError = WriteTextListing(*image, library.get(), destination);
  } else {
    ReportFileError("open", inputName, errno);
    status = kExitFileError;
    if (!destination.Write(kTextLineEndsCrLf ? "\r\n" : "\n", kTextLineEndsCrLf ? 2 : 1)) {
      writeError = errno;
    }
  }
  const int closeError = std::fclose(listing) == 0 ? 0 : errno;
  if (writeError != 0 || closeError != 0) {
    ReportFileError("write", listingName, writeError != 0 ? writeError : closeError);
    status = kExitFileError;
  }
  return status;
}
