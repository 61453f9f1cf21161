/*
 * Runs the program from its arguments to its exit status. To list a file, the input is read whole
 * into an image in memory, which the renderer then turns into the output. The order of steps in
 * ListFile matters: the input's identity is needed to check the output, and the output is
 * committed last, so that a failure before that can still discard it.
 */
#include "driver/driver.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config/config_image.h"
#include "driver/command_line.h"
#include "driver/decode_codes.h"
#include "driver/output_target.h"
#include "driver/platform_files.h"
#include "external/external_decoder.h"
#include "names/file_names.h"
#include "output/export_listing.h"
#include "output/listing.h"
#include "output/render.h"

namespace {

// The first kConfigImageSize bytes of the input, or all it has; false on a
// read error. The image notes whether the input has more.
bool ReadConfigBytes(std::FILE* input, ConfigImage& image, int* error) {
  // A failed read need not set errno, so it is cleared first; if it is still 0 afterwards, EIO
  // stands in as the cause.
  errno = 0;
  const std::size_t count = std::fread(image.BeginLoad(), 1, kConfigImageSize, input);
  // Tries one byte more, and only when the image is full, to tell a file of exactly
  // kConfigImageSize bytes from a longer one.
  const bool more = count == kConfigImageSize && std::fgetc(input) != EOF;
  if (std::ferror(input)) {
    *error = errno != 0 ? errno : EIO;
    return false;
  }
  image.EndLoad(count, more);
  return true;
}

// Lists the configuration file that the command line names. The input is
// opened first and nothing is created when it cannot be; the output replaces
// an old one only once it is complete.
int ListFile(const CommandLine& commandLine) {
  const std::string& argument = commandLine.fileName;
  const std::string inputName = InputFileName(argument);
  const bool toStandardOutput = commandLine.hasOutput && commandLine.output == "-";
  const std::string outputName =
      commandLine.hasOutput ? commandLine.output
                            : OutputFileName(argument, FormatExtension(commandLine.format));
  FileIdentity inputIdentity;
  int openError = 0;
  std::FILE* input = OpenForReading(inputName, &inputIdentity, &openError);
  if (input == nullptr) {
    ReportFileError({"open", inputName, openError});
    return kExitFileError;
  }
  const bool listing = FormatIsListing(commandLine.format);
  const OutputShape shape =
      FormatWritesFolder(commandLine.format) ? OutputShape::kFolder : OutputShape::kOneFile;
  const std::string refused = RefusedOutput(shape, toStandardOutput, outputName, inputIdentity,
                                            inputName, listing ? "listing" : "export");
  Output output(shape, outputName, toStandardOutput, !listing);
  // The input is still open here, so this way out has to close it; the returns after the read need
  // not.
  if (!OpenUnlessRefused(refused, output)) {
    std::fclose(input);
    return kExitFileError;
  }
  const std::unique_ptr<ExternalDecoder> library = ExternalDecoder::Load();

  auto image = std::make_unique<ConfigImage>();
  int readError = 0;
  const bool read = ReadConfigBytes(input, *image, &readError);
  std::fclose(input);
  if (!read) {
    output.Discard();
    ReportFileError({"read", inputName, readError});
    return kExitFileError;
  }
  // Truncation is a notice, not a failure: the part that was loaded is still rendered.
  if (image->Truncated()) {
    std::fprintf(stderr, "cfgshow: %s: %s\n", NameForMessages(inputName).c_str(),
                 kTruncatedInputNote);
  }
  const RenderResult result =
      Render(commandLine.format, *image, library.get(), inputName, output, commandLine.extended);
  if (result.failed) {
    output.Discard();
    ReportFileError(result.failure);
    return kExitFileError;
  }
  if (result.noCode) {
    // An old output stays as it is.
    output.Discard();
    std::fprintf(stderr, "cfgshow: %s holds %s\n", NameForMessages(inputName).c_str(),
                 NoCodeToExport(commandLine.format).c_str());
    // Finding no code to export counts as a finished run, so the status is not an error.
    return kExitListed;
  }
  FileError error;
  if (!output.Commit(&error)) {
    ReportFileError(error);
    return kExitFileError;
  }
  return kExitListed;
}

// The help or the version on the standard output, which must be there.
int ShowText(const std::string& text) {
  if (StandardOutputWasClosed()) {
    ReportFileError({"write", kStandardOutputName, EBADF});
    return kExitFileError;
  }
  std::fputs(text.c_str(), stdout);
  // Output may sit in the stdio buffer until the flush, so a full disk can first show up here;
  // ferror also catches a failure during fputs.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return kExitListed;
  ReportFileError({"write", kStandardOutputName, errno != 0 ? errno : EIO});
  return kExitFileError;
}

}  // namespace

int RunCfgshow(const std::vector<std::string>& arguments) {
  // Comes before any file is opened: on POSIX a new file takes the lowest free descriptor, which
  // could be that of a closed standard stream.
  OpenStandardStreams();
  const CommandLine commandLine = ParseCommandLine(arguments);
  switch (commandLine.action) {
    case CommandAction::kShowHelp:
      return ShowText(HelpText());
    case CommandAction::kShowVersion:
      return ShowText(VersionText());
    case CommandAction::kUsageError:
      std::fputs(UsageErrorText(commandLine).c_str(), stderr);
      return kExitUsage;
    case CommandAction::kDecode:
      return DecodeCodes(commandLine);
    case CommandAction::kList:
      break;
  }
  return ListFile(commandLine);
}
