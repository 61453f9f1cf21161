#pragma once
// The one place that makes an output: the format's sink or exporter behind
// the tee, writing as it goes to a destination that the driver or the page
// chose (a file or folder being replaced, the standard output, the page's
// buffer). Nothing here builds a whole output in memory: a listing goes out
// in blocks, an export device by device within its bound.
#include <string>
#include <utility>
#include <vector>

#include "config/config_image.h"
#include "decoders/decoder_library.h"
#include "export/export_writer.h"
#include "names/output_formats.h"
#include "output/code_decoding.h"
#include "output/listing_writer.h"

// What failed, as a message names it: "cannot ACTION NAME: REASON".
struct OutputFailure {
  std::string action;  // "open", "read", "create", "create folder", "write", ...
  std::string name;
  int number = 0;  // an errno value
};

// Where an output goes: a listing or a one-file export as the one file
// named "", the Flipper export of a file as the files of a folder, one after
// the other. Notes (lines for the standard error stream, without the
// program's name) reach it as they come.
class RenderDestination : public ByteDestination, public ExportFileSink {
 public:
  bool Write(const char* data, std::size_t size) override = 0;
  // The output's name as notes show it.
  virtual std::string MessageName() const = 0;
  virtual void Note(const std::string& line) = 0;
  // Hands on what has gathered, so that an answer of --decode reaches a
  // reader at once; false when that failed.
  virtual bool Flush() { return true; }
  // What failed, after a call returned false.
  virtual OutputFailure Failure() const = 0;
};

struct RenderResult {
  bool failed = false;
  OutputFailure failure;  // what failed, when failed
  // An export of no code the format can hold: nothing was written.
  bool noCode = false;
  // A code given to decode was refused (not Pronto hex, a line too long).
  bool rejected = false;
};

// The output of a configuration image in the format; name: the input's
// name as given (the JSON listing names it). extendedText: the text listing
// shows the extended set's decodes too (the other formats always hold them).
RenderResult Render(OutputFormat format, const ConfigImage& image, const DecoderLibrary* library,
                    const std::string& name, RenderDestination& destination,
                    bool extendedText = false);

// Where the codes to decode come from, one after the other.
class CodeSource {
 public:
  virtual ~CodeSource() = default;
  // The next code; false after the last.
  virtual bool Next(CodeText& code) = 0;
};

// Codes made beforehand (of the arguments, of the page's box).
class ListedCodes : public CodeSource {
 public:
  explicit ListedCodes(std::vector<CodeText> codes) : codes_(std::move(codes)) {}
  bool Next(CodeText& code) override;

 private:
  std::vector<CodeText> codes_;
  std::size_t next_ = 0;
};

// The codes decoded, a line each for the listing formats (handed on after
// each line with flushEachCode), as one device of an export else; each code
// has a work budget of the extended set of its own, as a file has.
RenderResult RenderDecoded(OutputFormat format, CodeSource& codes, const DecoderLibrary* library,
                           RenderDestination& destination, bool flushEachCode = false,
                           bool extendedText = false);
