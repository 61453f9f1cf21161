#include "driver/driver.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/config_image.h"
#include "config/device_walk.h"
#include "config/listing.h"
#include "driver/command_line.h"
#include "driver/file_names.h"
#include "driver/platform_files.h"
#include "driver/whole_output.h"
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

void ReportFileError(const FileError& error) {
  std::fprintf(stderr, "cfgshow: cannot %s %s: %s\n", error.action.c_str(),
               NameForMessages(error.name).c_str(), std::strerror(error.number));
}

// The first kConfigImageSize bytes of the input, or all it has; false on a
// read error.
bool ReadConfigBytes(std::FILE* input, std::vector<std::uint8_t>* bytes, int* error) {
  bytes->resize(kConfigImageSize);
  errno = 0;
  const std::size_t count = std::fread(bytes->data(), 1, bytes->size(), input);
  bytes->resize(count);
  if (std::ferror(input)) {
    *error = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}

// Lists the configuration file that the argument names. The input is opened
// first and nothing is created when it cannot be; the listing replaces an old
// one only once it is complete.
int ListFile(const std::string& argument) {
  const std::string inputName = InputFileName(argument);
  const std::string listingName = OutputFileName(argument, kListingExtension);
  FileIdentity inputIdentity;
  int openError = 0;
  std::FILE* input = OpenForReading(inputName, &inputIdentity, &openError);
  if (input == nullptr) {
    ReportFileError({"open", inputName, openError});
    return kExitFileError;
  }
  if (listingName == inputName || SameFile(inputIdentity, IdentityOf(listingName))) {
    std::fclose(input);
    std::fprintf(stderr, "cfgshow: %s: the listing would replace the input\n",
                 NameForMessages(listingName).c_str());
    return kExitFileError;
  }
  CatchInterrupts();
  WholeFile listingFile;
  FileError error;
  if (!listingFile.Open(listingName, StreamMode::kText, &error)) {
    std::fclose(input);
    ReportFileError(error);
    return kExitFileError;
  }
  listing = listingFile.Stream();
  LoadExternalDecoder();

  std::vector<std::uint8_t> bytes;
  int readError = 0;
  const bool read = ReadConfigBytes(input, &bytes, &readError);
  std::fclose(input);
  if (read) {
    LoadConfigBytes(bytes.data(), bytes.size());
    ListConfigImage();
    std::fputs("\n", listing);
  }
  listing = nullptr;
  UnloadExternalDecoder();
  if (!read) {
    listingFile.Discard();
    ReportFileError({"read", inputName, readError});
    return kExitFileError;
  }
  if (!listingFile.Commit(&error)) {
    ReportFileError(error);
    return kExitFileError;
  }
  return kExitListed;
}

}  // namespace

void ListConfigImage() {
  const WalkLimits limits;  // one set of bounds for all three lists
  for (const DeviceList& list : kDeviceLists) {
    const std::uint32_t head = ReadChecked(list.headField, 4);
    if (head != 0) ListDevices(head, list.name, list.hardKeys);
  }
}

int RunCfgshow(const std::vector<std::string>& arguments) {
  OpenStandardStreams();
  const CommandLine commandLine = ParseCommandLine(arguments);
  switch (commandLine.action) {
    case CommandAction::kShowHelp:
      std::fputs(HelpText().c_str(), stdout);
      return std::fflush(stdout) == 0 ? kExitListed : kExitFileError;
    case CommandAction::kShowVersion:
      std::fputs(VersionText().c_str(), stdout);
      return std::fflush(stdout) == 0 ? kExitListed : kExitFileError;
    case CommandAction::kUsageError:
      std::fputs(kUsageMessage, stderr);
      return kExitUsage;
    case CommandAction::kList:
      break;
  }
  return ListFile(commandLine.fileName);
}
