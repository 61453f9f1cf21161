/*
 * Carries a run's output to the standard output, a single file or a folder of files.
 * OpenUnlessRefused takes the verdict of RefusedOutput and opens the output; the data then passes
 * through BeginFile, Write and EndFile, and Commit or Discard ends the run. A failure between
 * opening and ending is kept in writeError_, from which Failure reports it.
 */
#include "driver/output_target.h"

#include <cerrno>
#include <cstring>

#include "driver/interrupt_cleanup.h"
#include "names/file_names.h"
#include "output/listing_writer.h"

void ReportFileError(const FileError& error) {
  std::fprintf(stderr, "cfgshow: cannot %s %s: %s\n", error.action.c_str(),
               NameForMessages(error.name).c_str(), std::strerror(error.number));
}

std::string RefusedOutput(OutputShape shape, bool toStandardOutput, const std::string& outputName,
                          const FileIdentity& input, const std::string& inputName,
                          const char* what) {
  const std::string replaces = std::string(": the ") + what + " would replace the input";
  if (toStandardOutput) {
    // Matches only when the standard output leads to a regular file: a terminal or a pipe has an
    // unknown identity, which equals nothing.
    return SameFile(input, RegularFileIdentityOf(stdout)) ? kStandardOutputName + replaces : "";
  }
  const std::string name = NameForMessages(outputName);
  // The spelling is compared as well, because SameFile is false when either identity is unknown.
  if ((!inputName.empty() && outputName == inputName) || SameFile(input, IdentityOf(outputName))) {
    return name + replaces;
  }
  if (shape != OutputShape::kFolder) return "";
  switch (CheckFolderToReplace(outputName, input, inputName)) {
    case FolderUse::kHoldsInput:
      return name + replaces;
    case FolderUse::kHoldsOtherFiles:
      return name + " holds other files: not replaced";
    case FolderUse::kFree:
      break;
  }
  return "";
}

bool OpenUnlessRefused(const std::string& refused, Output& output) {
  if (!refused.empty()) {
    std::fprintf(stderr, "cfgshow: %s\n", refused.c_str());
    return false;
  }
  // Comes before Open, so that the handler is in place by the time anything is registered for
  // removal; a refusal returns earlier and leaves the signals alone.
  CatchInterrupts();
  FileError error;
  if (output.Open(&error)) return true;
  ReportFileError(error);
  return false;
}

void Output::Note(const std::string& line) { std::fprintf(stderr, "cfgshow: %s\n", line.c_str()); }

std::string Output::DisplayName() const { return toStandardOutput_ ? kStandardOutputName : name_; }

bool Output::Open(FileError* error) {
  if (toStandardOutput_) {
    if (StandardOutputWasClosed()) {
      // What is written would go to the null device in its place.
      *error = {"write", kStandardOutputName, EBADF};
      return false;
    }
    UseBinaryMode(stdout);  // the text listing's writer ends its lines itself
    return true;
  }
  if (Folder()) return folder_.Open(name_, error);
  // The writers end their lines themselves.
  return file_.Open(name_, StreamMode::kBinary, error, exported_);
}

bool Output::BeginFile(const std::string& fileName) {
  if (!Folder()) return toStandardOutput_ || file_.Begin(&writeError_);
  currentName_ = name_ + kFolderSeparator + fileName;
  current_ = folder_.AddFile(fileName, StreamMode::kBinary, &writeError_);
  return current_ != nullptr;
}

bool Output::Write(const char* data, std::size_t size) {
  // In a folder the data goes to the file that BeginFile opened, so a Write belongs between
  // BeginFile and EndFile.
  std::FILE* stream = Folder() ? current_ : Stream();
  // A listing's whole blocks go to the file as they are; smaller pieces
  // gather in the stream's buffer.
  const bool done = size >= ListingWriter::kBlockBytes ? WriteThrough(stream, data, size)
                                                       : std::fwrite(data, 1, size, stream) == size;
  if (done) return true;
  // For a folder the message names the file inside it, not the folder.
  const std::string& written = Folder() ? currentName_ : name_;
  writeError_ = {"write", toStandardOutput_ ? kStandardOutputName : written,
                 errno != 0 ? errno : EIO};
  return false;
}

bool Output::Flush() {
  if (std::fflush(Stream()) == 0) return true;
  writeError_ = {"write", toStandardOutput_ ? kStandardOutputName : name_,
                 errno != 0 ? errno : EIO};
  return false;
}

bool Output::EndFile() {
  if (!Folder()) return true;
  // Dropped whether or not CloseFile succeeds, so that the finished file's stream is not used
  // again.
  current_ = nullptr;
  return folder_.CloseFile(&writeError_);
}

bool Output::Commit(FileError* error) {
  if (toStandardOutput_) {
    // The flush alone is not enough: it can succeed with nothing left to write although an earlier
    // write failed, which ferror still remembers.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    *error = {"write", kStandardOutputName, errno != 0 ? errno : EIO};
    return false;
  }
  return Folder() ? folder_.Commit(error) : file_.Commit(error);
}

void Output::Discard() {
  // What has reached the standard output cannot be taken back, so nothing is done for it.
  if (Folder()) {
    folder_.Discard();
  } else if (!toStandardOutput_) {
    file_.Discard();
  }
}
