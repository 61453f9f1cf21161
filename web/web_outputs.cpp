#include "web/web_outputs.h"

#include <memory>

#include "config/config_image.h"
#include "export/export_model.h"
#include "export/export_writer.h"
#include "names/file_names.h"
#include "output/code_decoding.h"
#include "output/export_listing.h"
#include "output/listing.h"
#include "output/listing_writer.h"
#include "web/zip_archive.h"

namespace {

constexpr char kZipExtension[] = ".zip";

// The files of the Flipper folder, in the folder that the command line
// writes, with the folder's own entry first.
bool ZipFolder(const std::string& folder, const std::vector<ExportFile>& files,
               std::string& archive) {
  std::vector<ZipEntry> entries{{folder + "/", ""}};
  for (const ExportFile& file : files) entries.push_back({folder + "/" + file.name, file.text});
  return WriteZip(entries, archive);
}

}  // namespace

WebOutput FileOutput(const std::uint8_t* bytes, std::size_t size, const std::string& fileName,
                     OutputFormat format) {
  WebOutput output;
  const std::string outputName =
      OutputFileName(fileName, FormatExtension(format), PathStyle::kPosix);
  output.name = outputName;
  auto image = std::make_unique<ConfigImage>();
  image->Load(bytes, size);
  if (image->Truncated()) {
    output.notes.push_back(fileName + ": " + kTruncatedInputNote);
  }
  StringDestination destination(output.bytes);
  switch (format) {
    case OutputFormat::kText:
      output.written = WriteTextListing(*image, nullptr, destination, false) == 0;
      return output;
    case OutputFormat::kJson:
      output.written = WriteJsonListing(*image, nullptr, fileName, destination) == 0;
      return output;
    default:
      break;
  }
  ExportFileCollector files;
  ExportSummary summary;
  ExportImage(format, *image, nullptr, files, &summary);
  output.notes.insert(output.notes.end(), summary.notes.begin(), summary.notes.end());
  if (!summary.stopped.empty()) output.notes.push_back(outputName + ": " + summary.stopped);
  if (format == OutputFormat::kFlipper) output.name += kZipExtension;
  if (summary.noCode) {
    // Nothing to download, as the command line writes nothing.
    output.notes.push_back(fileName + " holds " + NoCodeToExport(format));
    return output;
  }
  if (format == OutputFormat::kFlipper) {
    output.written = ZipFolder(outputName, files.Files(), output.bytes);
    if (!output.written) output.notes.push_back("too many files for one zip archive");
    return output;
  }
  if (!files.Files().empty()) output.bytes = std::move(files.Files().front().text);
  output.written = true;
  return output;
}

WebOutput DecodedOutput(const std::string& codeLines, OutputFormat format) {
  WebOutput output;
  CodeAnalyzer analyzer;
  for (const CodeText& code : CodesOfLines(codeLines)) {
    const DecodedCode decoded = DecodeCode(code.text, analyzer);
    if (!decoded.valid) {
      output.notes.push_back("code of " + code.origin + ": " + decoded.error);
    } else if (format == OutputFormat::kJson) {
      AppendDecodedCodeJson(decoded, output.bytes);
    } else {
      AppendDecodedCodeText(decoded, output.bytes);
    }
  }
  output.written = format == OutputFormat::kText || format == OutputFormat::kJson;
  return output;
}
