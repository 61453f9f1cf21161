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
#include "output/render.h"
#include "web/zip_archive.h"

namespace {

constexpr char kZipExtension[] = ".zip";

// The page's buffer: the bytes of a one-file output, or the files of a
// folder, which go into a zip archive that holds the folder (its own entry
// first) once they are all there. The notes are kept, a line each.
class PageBuffer : public RenderDestination {
 public:
  PageBuffer(WebOutput& output, std::string folder) : output_(output), folder_(std::move(folder)) {}

  bool BeginFile(const std::string& name) override {
    if (!name.empty()) {
      files_.push_back({folder_ + "/" + name, ""});
      current_ = &files_.back().bytes;
    }
    return true;
  }
  bool Write(const char* data, std::size_t size) override {
    (current_ != nullptr ? *current_ : output_.bytes).append(data, size);
    return true;
  }
  bool EndFile() override {
    current_ = nullptr;
    return true;
  }
  std::string MessageName() const override { return output_.name; }
  void Note(const std::string& line) override { output_.notes.push_back(line); }
  OutputFailure Failure() const override { return {}; }

  // The folder's files as the zip archive; false when they do not fit one.
  bool ZipFolder() {
    std::vector<ZipEntry> entries{{folder_ + "/", ""}};
    for (ZipEntry& file : files_) entries.push_back(std::move(file));
    return WriteZip(entries, output_.bytes);
  }

 private:
  WebOutput& output_;
  const std::string folder_;
  std::vector<ZipEntry> files_;
  std::string* current_ = nullptr;
};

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
  PageBuffer buffer(output, outputName);
  const RenderResult result = Render(format, *image, nullptr, fileName, buffer);
  if (FormatWritesFolder(format)) output.name += kZipExtension;
  if (result.noCode) {
    // Nothing to download, as the command line writes nothing.
    output.notes.push_back(fileName + " holds " + NoCodeToExport(format));
    return output;
  }
  output.written = !result.failed;
  if (output.written && FormatWritesFolder(format)) {
    output.written = buffer.ZipFolder();
    if (!output.written) output.notes.push_back("too many files for one zip archive");
  }
  return output;
}

WebOutput DecodedOutput(const std::string& codeLines, OutputFormat format) {
  WebOutput output;
  PageBuffer buffer(output, "");
  ListedCodes codes(CodesOfLines(codeLines));
  const RenderResult result = RenderDecoded(format, codes, nullptr, buffer);
  output.written = !result.failed && !result.noCode;
  return output;
}
