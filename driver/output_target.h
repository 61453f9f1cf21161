#pragma once
// Where a run's output goes: a file or a Flipper folder that appears whole,
// or the standard output; and the messages of what went wrong with it.
#include <cstdio>
#include <string>
#include <vector>

#include "driver/platform_files.h"
#include "driver/whole_output.h"
#include "export/export_writer.h"
#include "output/render.h"

// The name of the standard output in messages.
constexpr char kStandardOutputName[] = "the standard output";

// "cfgshow: cannot ACTION NAME: REASON".
void ReportFileError(const FileError& error);

// What an output is: one file (or the standard output), or a folder of
// files (a Flipper export of a configuration file's devices).
enum class OutputShape { kOneFile, kFolder };

// Refuses an output that would replace or take the input with it ("" when
// none would): the standard output or a file that is the input, a folder
// that holds it or holds other files. inputName may be "" (the standard
// input). Returns the message, without the program's name.
std::string RefusedOutput(OutputShape shape, bool toStandardOutput, const std::string& outputName,
                          const FileIdentity& input, const std::string& inputName,
                          const char* what);

class Output;

// Writes the refusal of RefusedOutput, or catches the interrupts and opens
// the output; false (with the message written) when it cannot be opened.
bool OpenUnlessRefused(const std::string& refused, Output& output);

class Output : public RenderDestination {
 public:
  // exported: an export's files, written at its end; an old file written in
  // place is not opened before then (see WholeFile).
  Output(OutputShape shape, std::string name, bool toStandardOutput, bool exported)
      : shape_(shape),
        name_(std::move(name)),
        toStandardOutput_(toStandardOutput),
        exported_(exported) {}

  // The output's name (UTF-8) for messages.
  std::string DisplayName() const;

  bool Open(FileError* error);

  // The stream of a single-file output.
  std::FILE* Stream() const { return toStandardOutput_ ? stdout : file_.Stream(); }

  // The files of an export; after a failure, Failure says what failed.
  // An output of one file takes the one file of an export whatever its name.
  bool BeginFile(const std::string& fileName) override;
  bool Write(const char* data, std::size_t size) override;
  bool EndFile() override;
  // Hands what a single-file output has gathered on to its file.
  bool Flush() override;
  OutputFailure Failure() const override { return writeError_; }
  std::string MessageName() const override { return NameForMessages(DisplayName()); }
  // A line on the standard error stream.
  void Note(const std::string& line) override;

  bool Commit(FileError* error);
  void Discard();

 private:
  bool Folder() const { return shape_ == OutputShape::kFolder; }

  OutputShape shape_;
  std::string name_;
  bool toStandardOutput_;
  bool exported_;
  WholeFile file_;
  WholeFolder folder_;
  std::FILE* current_ = nullptr;  // the file an export writes
  std::string currentName_;       // its name, for messages
  FileError writeError_;
};
