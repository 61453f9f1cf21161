#include "driver/driver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/config_image.h"
#include "config/device_walk.h"
#include "config/listing.h"
#include "driver/file_names.h"
#include "external/external_decoder.h"

namespace {

struct DeviceList {
  std::uint32_t headField;
  const char* name;
  bool hardKeys;
};

constexpr DeviceList kDeviceLists[] = {
    {48, "HOME", true},
    {52, "DEVICE", true},
    {56, "MACRO", false},
};

void ReportFileError(const char* what, const std::string& name, int error) {
  std::fprintf(stderr, "cfgshow: cannot %s %s: %s\n", what, name.c_str(), std::strerror(error));
}

}  // namespace

void ListConfigImage() {
  const WalkLimits limits;  // one set of bounds for all three lists
  for (const DeviceList& list : kDeviceLists) {
    const std::uint32_t head = ReadChecked(list.headField, 4);
    if (head != 0) ListDevices(head, list.name, list.hardKeys);
  }
}

int RunCfgshow(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("use: cfgshow filename\n", stderr);
    return kExitUsage;
  }
  const std::string inputName = InputFileName(argv[1]);
  const std::string listingName = ListingFileName(argv[1]);

  listing = std::fopen(listingName.c_str(), "w");
  if (listing == nullptr) {
    ReportFileError("create", listingName, errno);
    return kExitFileError;
  }
  LoadExternalDecoder();

  int status = kExitListed;
  if (LoadConfigFile(inputName.c_str())) {
    ListConfigImage();
  } else {
    ReportFileError("open", inputName, errno);
    status = kExitFileError;
  }
  std::fputs("\n", listing);
  const bool written = std::ferror(listing) == 0;
  const int closeError = std::fclose(listing) == 0 ? 0 : errno;
  listing = nullptr;
  UnloadExternalDecoder();
  if (!written || closeError != 0) {
    ReportFileError("write", listingName, closeError != 0 ? closeError : EIO);
    status = kExitFileError;
  }
  return status;
}
