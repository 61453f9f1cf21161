#include "driver/decode_codes.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "driver/driver.h"
#include "driver/line_reader.h"
#include "driver/output_target.h"
#include "driver/platform_files.h"
#include "external/external_decoder.h"
#include "output/code_decoding.h"
#include "output/export_listing.h"
#include "output/render.h"

namespace {

// The longest line read: room for the longest code that a 512 KiB file can
// hold (a 16,000-pair code is about 160 KB of text), many times over.
constexpr std::size_t kLongestCodeLine = std::size_t{4} << 20;

// The codes of the standard input, a line each, read as they come; a line
// too long to be a code is refused. After the last, Error() tells whether
// the input could not be read.
class LineCodes : public CodeSource {
 public:
  LineCodes() : lines_(stdin, kLongestCodeLine) {}

  bool Next(CodeText& code) override {
    bool tooLong = false;
    while (lines_.Next(line_, &tooLong)) {
      const std::uint64_t number = ++lineNumber_;
      if (tooLong) {
        code = {"", LineOrigin(number), "the line is longer than 4 MiB"};
        return true;
      }
      if (CodeOfLine(std::move(line_), number, &code)) return true;
    }
    return false;
  }
  int Error() const { return lines_.Error(); }

 private:
  LineReader lines_;
  std::string line_;
  std::uint64_t lineNumber_ = 0;
};

}  // namespace

int DecodeCodes(const CommandLine& commandLine) {
  const bool toStandardOutput = !commandLine.hasOutput || commandLine.output == "-";
  const bool fromInput = commandLine.codes.empty();
  const bool listed = FormatIsListing(commandLine.format);
  const std::string outputName = toStandardOutput ? "" : commandLine.output;
  // The codes may come from the very file the output would replace.
  const FileIdentity input = fromInput ? RegularFileIdentityOf(stdin) : FileIdentity{};
  // The codes are one device: every export, the Flipper's too, is one file.
  std::string refused = RefusedOutput(OutputShape::kOneFile, toStandardOutput, outputName, input,
                                      "", listed ? "output" : "export");
  if (refused.empty() && FormatWritesFolder(commandLine.format) && !toStandardOutput &&
      IsFolder(outputName)) {
    refused = NameForMessages(outputName) +
              " is a folder: the Flipper export of decoded codes is one file";
  }
  Output output(OutputShape::kOneFile, outputName, toStandardOutput, !listed);
  if (!OpenUnlessRefused(refused, output)) return kExitFileError;
  const std::unique_ptr<ExternalDecoder> library = ExternalDecoder::Load();
  // Each answer reaches a reader as soon as it is written (a pipe, a
  // terminal), unless the output is a file read afterwards.
  const bool flushEachCode = listed && toStandardOutput && !RegularFileIdentityOf(stdout).known;
  LineCodes lines;
  ListedCodes arguments(CodesOfArguments(commandLine.codes));
  CodeSource& codes = fromInput ? static_cast<CodeSource&>(lines) : arguments;
  const RenderResult result = RenderDecoded(commandLine.format, codes, library.get(), output,
                                            flushEachCode, commandLine.extended);
  if (result.noCode) {
    std::fprintf(stderr, "cfgshow: the codes hold %s\n",
                 NoCodeToExport(commandLine.format).c_str());
  }
  if (result.failed) {
    output.Discard();
    ReportFileError(result.failure);
    return kExitFileError;
  }
  if (lines.Error() != 0) {
    output.Discard();
    ReportFileError({"read", "the standard input", lines.Error()});
    return kExitFileError;
  }
  FileError error;
  if (result.noCode) {
    output.Discard();  // an old output stays as it is
  } else if (!output.Commit(&error)) {
    ReportFileError(error);
    return kExitFileError;
  }
  return result.rejected ? kExitFileError : kExitListed;
}
