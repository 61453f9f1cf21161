#include "driver/driver.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/config_image.h"
#include "driver/command_line.h"
#include "driver/file_names.h"
#include "driver/platform_files.h"
#include "driver/whole_output.h"
#include "external/external_decoder.h"
#include "output/listing.h"

namespace {

void ReportFileError(const FileError& error) {
  std::fprintf(stderr, "cfgshow: cannot %s %s: %s\n", error.action.c_str(),
               NameForMessages(error.name).c_str(), std::strerror(error.number));
}

// The first kConfigImageSize bytes of the input, or all it has; false on a
// read error.
bool ReadConfigBytes(std::FILE* input, ConfigImage& image, int* error) {
  errno = 0;
  image.EndLoad(std::fread(image.BeginLoad(), 1, kConfigImageSize, input));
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
  // The writer ends the text listing's lines itself.
  if (!listingFile.Open(listingName, StreamMode::kBinary, &error)) {
    std::fclose(input);
    ReportFileError(error);
    return kExitFileError;
  }
  const std::unique_ptr<ExternalDecoder> library = ExternalDecoder::Load();

  auto image = std::make_unique<ConfigImage>();
  int readError = 0;
  const bool read = ReadConfigBytes(input, *image, &readError);
  std::fclose(input);
  if (!read) {
    listingFile.Discard();
    ReportFileError({"read", inputName, readError});
    return kExitFileError;
  }
  FileDestination destination(listingFile.Stream());
  const int writeError = WriteTextListing(*image, library.get(), destination);
  if (writeError != 0) {
    listingFile.Discard();
    ReportFileError({"write", listingName, writeError});
    return kExitFileError;
  }
  if (!listingFile.Commit(&error)) {
    ReportFileError(error);
    return kExitFileError;
  }
  return kExitListed;
}

}  // namespace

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
