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

namespace {

// The longest line read: room for the longest code that a 512 KiB file can
// hold (a 16,000-pair code is about 160 KB of text), many times over.
constexpr std::size_t kLongestCodeLine = std::size_t{4} << 20;

// Where the answers go: a line of text or JSON each, or an export that
// keeps each code's durations until the end.
class Answers {
 public:
  Answers(OutputFormat format, Output& output, bool flushEachLine)
      : format_(format), output_(output), flushEachLine_(flushEachLine) {
    if (!Listed()) {
      writer_ = NewExportWriter(format);
      collector_ = std::make_unique<DeviceCollector>(*writer_);
      collector_->BeginDevice("", kDecodedDeviceName);
    }
  }

  // The code with its number among the codes given; false when the output
  // failed.
  bool Add(const CodeText& code, std::uint64_t number, CodeAnalyzer& analyzer) {
    const DecodedCode decoded = DecodeCode(code.text, analyzer);
    if (!decoded.valid) {
      Reject(code.origin, decoded.error);
      return true;
    }
    if (collector_ != nullptr) {
      // Past the bound, only counted.
      collector_->AddSignal(DecodedCodeSignal(decoded, number, code.origin));
      return true;
    }
    line_.clear();
    if (format_ == OutputFormat::kText) {
      AppendDecodedCodeText(decoded, line_);
    } else {
      AppendDecodedCodeJson(decoded, line_);
    }
    if (!output_.Write(line_.data(), line_.size())) return false;
    return !flushEachLine_ || output_.Flush();
  }

  void Reject(const std::string& origin, const std::string& why) {
    std::fprintf(stderr, "cfgshow: code of %s: %s\n", origin.c_str(), why.c_str());
    rejected_ = true;
  }
  bool Rejected() const { return rejected_; }

  // The export, when there is one; false when the output failed. An export
  // of no code the format can hold writes nothing and says so.
  bool Finish() {
    if (collector_ == nullptr) return true;
    collector_->EndDevice();
    const bool written = writer_->Finish(output_);
    const ExportSummary summary = SummaryOf(*writer_);
    ReportExportSummary(summary, output_.DisplayName());
    noCode_ = summary.noCode;
    if (noCode_) {
      std::fprintf(stderr, "cfgshow: the codes hold %s\n", NoCodeToExport(format_).c_str());
    }
    return written;
  }
  bool NoCode() const { return noCode_; }

 private:
  bool Listed() const { return format_ == OutputFormat::kText || format_ == OutputFormat::kJson; }

  OutputFormat format_;
  Output& output_;
  const bool flushEachLine_;
  std::unique_ptr<ExportWriter> writer_;
  std::unique_ptr<DeviceCollector> collector_;
  std::string line_;
  bool rejected_ = false;
  bool noCode_ = false;
};

// Reads the standard input a line at a time; false when the output failed.
bool DecodeLines(Answers& answers, CodeAnalyzer& analyzer, int* readError) {
  LineReader lines(stdin, kLongestCodeLine);
  std::string line;
  bool tooLong = false;
  std::uint64_t codes = 0;
  for (std::uint64_t number = 1; lines.Next(line, &tooLong); ++number) {
    if (tooLong) {
      answers.Reject(LineOrigin(number), "the line is longer than 4 MiB");
      ++codes;
      continue;
    }
    CodeText code;
    if (CodeOfLine(std::move(line), number, &code) && !answers.Add(code, ++codes, analyzer)) {
      return false;
    }
  }
  *readError = lines.Error();
  return true;
}

}  // namespace

int DecodeCodes(const CommandLine& commandLine) {
  const bool toStandardOutput = !commandLine.hasOutput || commandLine.output == "-";
  const bool fromInput = commandLine.codes.empty();
  const bool listed =
      commandLine.format == OutputFormat::kText || commandLine.format == OutputFormat::kJson;
  const std::string outputName = toStandardOutput ? "" : commandLine.output;
  // The codes may come from the very file the output would replace.
  const FileIdentity input = fromInput ? RegularFileIdentityOf(stdin) : FileIdentity{};
  // The codes are one device: every export, the Flipper's too, is one file.
  std::string refused = RefusedOutput(OutputShape::kOneFile, toStandardOutput, outputName, input,
                                      "", listed ? "output" : "export");
  if (refused.empty() && commandLine.format == OutputFormat::kFlipper && !toStandardOutput &&
      IsFolder(outputName)) {
    refused = NameForMessages(outputName) +
              " is a folder: the Flipper export of decoded codes is one file";
  }
  Output output(OutputShape::kOneFile, outputName, toStandardOutput, !listed);
  if (!OpenUnlessRefused(refused, output)) return kExitFileError;
  const std::unique_ptr<ExternalDecoder> library = ExternalDecoder::Load();
  CodeAnalyzer analyzer(library.get());
  // Each answer reaches a reader as soon as it is written (a pipe, a
  // terminal), unless the output is a file read afterwards.
  const bool flushEachLine = listed && toStandardOutput && !RegularFileIdentityOf(stdout).known;
  Answers answers(commandLine.format, output, flushEachLine);
  int readError = 0;
  bool written = true;
  if (fromInput) {
    written = DecodeLines(answers, analyzer, &readError);
  } else {
    std::uint64_t number = 0;
    for (const CodeText& code : CodesOfArguments(commandLine.codes)) {
      if (!(written = answers.Add(code, ++number, analyzer))) break;
    }
  }
  if (written) written = answers.Finish();
  if (!written) {
    output.Discard();
    ReportFileError(output.WriteError());
    return kExitFileError;
  }
  if (readError != 0) {
    output.Discard();
    ReportFileError({"read", "the standard input", readError});
    return kExitFileError;
  }
  FileError error;
  if (answers.NoCode()) {
    output.Discard();  // an old output stays as it is
  } else if (!output.Commit(&error)) {
    ReportFileError(error);
    return kExitFileError;
  }
  return answers.Rejected() ? kExitFileError : kExitListed;
}
