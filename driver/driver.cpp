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
#include "driver/platform_files.h"
#include "driver/whole_output.h"
#include "export/export_model.h"
#include "external/external_decoder.h"
#include "names/file_names.h"
#include "output/code_decoding.h"
#include "output/export_listing.h"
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

// Where an output goes: a file or a folder that appears whole, or the
// standard output.
class Output {
 public:
  Output(OutputFormat format, std::string name, bool toStandardOutput)
      : format_(format), name_(std::move(name)), toStandardOutput_(toStandardOutput) {}

  const std::string& Name() const { return name_; }

  bool Open(FileError* error) {
    if (toStandardOutput_) {
      UseBinaryMode(stdout);  // the text listing's writer ends its lines itself
      return true;
    }
    if (format_ == OutputFormat::kFlipper) return folder_.Open(name_, error);
    // The writers end their lines themselves.
    return file_.Open(name_, StreamMode::kBinary, error);
  }

  // The stream of a single-file output.
  std::FILE* Stream() const { return toStandardOutput_ ? stdout : file_.Stream(); }

  // Writes the files of an export; false after a failure.
  bool WriteFiles(const std::vector<ExportFile>& files, FileError* error) {
    for (const ExportFile& file : files) {
      std::FILE* stream =
          format_ == OutputFormat::kFlipper ? folder_.AddFile(file.name, StreamMode::kBinary, error)
                                            : Stream();
      if (stream == nullptr) return false;
      if (std::fwrite(file.text.data(), 1, file.text.size(), stream) != file.text.size()) {
        *error = {"write", name_, errno != 0 ? errno : EIO};
        return false;
      }
    }
    return true;
  }

  bool Commit(FileError* error) {
    if (toStandardOutput_) {
      if (std::fflush(stdout) == 0) return true;
      *error = {"write", "the standard output", errno != 0 ? errno : EIO};
      return false;
    }
    return format_ == OutputFormat::kFlipper ? folder_.Commit(error) : file_.Commit(error);
  }

  void Discard() {
    if (format_ == OutputFormat::kFlipper) {
      folder_.Discard();
    } else if (!toStandardOutput_) {
      file_.Discard();
    }
  }

 private:
  OutputFormat format_;
  std::string name_;
  bool toStandardOutput_;
  WholeFile file_;
  WholeFolder folder_;
};

// One line on the standard error stream for every code an export leaves out.
void ReportNotes(const std::vector<std::string>& notes) {
  for (const std::string& note : notes) std::fprintf(stderr, "cfgshow: %s\n", note.c_str());
}

// Writes the format's output of the image; 0, or the number of a write error.
int WriteOutput(const CommandLine& commandLine, const std::string& inputName,
                const ConfigImage& image, const DecoderLibrary* library, Output& output,
                FileError* error) {
  FileDestination destination(output.Stream());
  switch (commandLine.format) {
    case OutputFormat::kText:
      return WriteTextListing(image, library, destination);
    case OutputFormat::kJson:
      return WriteJsonListing(image, library, inputName, destination);
    default: {
      const ExportResult result = ExportAs(commandLine.format, ExportDevicesOf(image, library));
      ReportNotes(result.notes);
      if (output.WriteFiles(result.files, error)) return 0;
      return error->number != 0 ? error->number : EIO;
    }
  }
}

// Lists the configuration file that the command line names. The input is
// opened first and nothing is created when it cannot be; the output replaces
// an old one only once it is complete.
int ListFile(const CommandLine& commandLine) {
  const std::string& argument = commandLine.fileName;
  const std::string inputName = InputFileName(argument);
  const bool toStandardOutput = commandLine.hasOutput && commandLine.output == "-";
  const std::string outputName = commandLine.hasOutput
                                     ? commandLine.output
                                     : OutputFileName(argument, FormatExtension(commandLine.format));
  FileIdentity inputIdentity;
  int openError = 0;
  std::FILE* input = OpenForReading(inputName, &inputIdentity, &openError);
  if (input == nullptr) {
    ReportFileError({"open", inputName, openError});
    return kExitFileError;
  }
  if (!toStandardOutput &&
      (outputName == inputName || SameFile(inputIdentity, IdentityOf(outputName)))) {
    std::fclose(input);
    const bool listing = commandLine.format == OutputFormat::kText ||
                         commandLine.format == OutputFormat::kJson;
    std::fprintf(stderr, "cfgshow: %s: the %s would replace the input\n",
                 NameForMessages(outputName).c_str(), listing ? "listing" : "export");
    return kExitFileError;
  }
  CatchInterrupts();
  Output output(commandLine.format, outputName, toStandardOutput);
  FileError error;
  if (!output.Open(&error)) {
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
    output.Discard();
    ReportFileError({"read", inputName, readError});
    return kExitFileError;
  }
  const int writeError = WriteOutput(commandLine, inputName, *image, library.get(), output, &error);
  if (writeError != 0) {
    output.Discard();
    ReportFileError({"write", outputName, writeError});
    return kExitFileError;
  }
  if (!output.Commit(&error)) {
    ReportFileError(error);
    return kExitFileError;
  }
  return kExitListed;
}

std::string ReadAll(std::FILE* stream) {
  std::string text;
  char buffer[4096];
  for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) {
    text.append(buffer, count);
  }
  return text;
}

// Decodes the codes of the command line, or of the standard input; each
// rejected code gets a line on the standard error stream.
int DecodeCodes(const CommandLine& commandLine) {
  const std::vector<CodeText> codes = commandLine.codes.empty()
                                          ? CodesOfLines(ReadAll(stdin))
                                          : CodesOfArguments(commandLine.codes);
  const bool toStandardOutput = !commandLine.hasOutput || commandLine.output == "-";
  CatchInterrupts();
  Output output(commandLine.format, toStandardOutput ? "" : commandLine.output, toStandardOutput);
  FileError error;
  if (!output.Open(&error)) {
    ReportFileError(error);
    return kExitFileError;
  }
  const std::unique_ptr<ExternalDecoder> library = ExternalDecoder::Load();
  CodeAnalyzer analyzer(library.get());
  std::vector<DecodedCode> decoded;
  int status = kExitListed;
  for (const CodeText& code : codes) {
    decoded.push_back(DecodeCode(code.text, analyzer));
    if (!decoded.back().valid) {
      std::fprintf(stderr, "cfgshow: code of %s: %s\n", code.origin.c_str(),
                   decoded.back().error.c_str());
      status = kExitFileError;
    }
  }
  std::string text;
  std::vector<ExportFile> files;
  if (commandLine.format == OutputFormat::kText || commandLine.format == OutputFormat::kJson) {
    for (const DecodedCode& code : decoded) {
      if (!code.valid) continue;
      if (commandLine.format == OutputFormat::kText) {
        AppendDecodedCodeText(code, text);
      } else {
        AppendDecodedCodeJson(code, text);
      }
    }
    files.push_back({"", text});
  } else {
    const ExportResult result = ExportAs(commandLine.format, {DecodedCodesDevice(decoded)});
    ReportNotes(result.notes);
    files = result.files;
  }
  if (!output.WriteFiles(files, &error) || !output.Commit(&error)) {
    output.Discard();
    ReportFileError(error);
    return kExitFileError;
  }
  return status;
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
      std::fputs(UsageErrorText(commandLine).c_str(), stderr);
      return kExitUsage;
    case CommandAction::kDecode:
      return DecodeCodes(commandLine);
    case CommandAction::kList:
      break;
  }
  return ListFile(commandLine);
}
