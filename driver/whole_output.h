#pragma once
// Output that appears whole or not at all. It is written under a hidden name
// beside its target, ".NAME.XXXXXX" (NAME the target's own name, so that one
// left by a killed process is recognisable, cut short where the whole would
// be longer than a name may be), and renamed to the target's name only once
// it is complete and closed. A failure, a discard or an interrupt
// removes it and leaves an old target as it was. Symbolic links at the
// target's name are followed: what they lead to is replaced.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "driver/interrupt_cleanup.h"
#include "driver/platform_files.h"
#include "output/render.h"

// A failed file operation: "cannot ACTION NAME: REASON".
using FileError = OutputFailure;

// One file. It gets the permission bits of the file it replaces (and its
// owner and group where the process may give them), or those of a plain
// create. Where the target is not a regular file (a device, a FIFO)
// or no file can be created beside it, the target is written in place, as a
// plain open for writing does.
class WholeFile {
 public:
  WholeFile() = default;
  ~WholeFile();  // discards an uncommitted file
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  // deferInPlace: a regular file that is to be written in place is opened
  // (and so emptied) only by Begin, so that an output that ends with nothing
  // to write leaves it as it was.
  bool Open(const std::string& name, StreamMode mode, FileError* error, bool deferInPlace = false);
  // Opens the file whose opening Open deferred; false when it cannot be.
  bool Begin(FileError* error);
  std::FILE* Stream() const { return stream_; }
  bool WritesInPlace() const { return (stream_ != nullptr || deferred_) && temporary_.empty(); }

  // Flushes and closes the stream, then puts the file in the target's place.
  // On a failure the file is discarded.
  bool Commit(FileError* error);
  void Discard();

 private:
  bool OpenInPlace(FileError* error);
  std::FILE* WithLargeBuffer(std::FILE* stream);

  static constexpr std::size_t kStreamBufferBytes = 64 * 1024;

  std::string name_;       // as given, for messages
  std::string target_;     // the name with its links followed
  std::string temporary_;  // empty when writing in place
  std::FILE* stream_ = nullptr;
  std::unique_ptr<char[]> streamBuffer_;  // the stream's, until it is closed
  bool deferred_ = false;                 // to be opened in place by Begin
  StreamMode mode_ = StreamMode::kBinary;
  std::unique_ptr<RemovedOnInterrupt> removal_;
};

// What stands where a folder of files is to be put.
enum class FolderUse {
  kFree,             // nothing, an empty folder, or one of nothing but ".ir" files
  kHoldsOtherFiles,  // anything else: it is not replaced
  kHoldsInput,       // the input, in it or below it (through links too)
};

// Whether the folder that the name names may be replaced by a folder of
// ".ir" files; input: the file read (inputName "" when it has no name, as
// the standard input), which must not go with it.
FolderUse CheckFolderToReplace(const std::string& name, const FileIdentity& input,
                               const std::string& inputName);

// A folder of files, made as a new hidden folder beside the target with the
// old folder's permission bits. Commit puts it in the target's place and
// removes what stood there; exports to one folder side by side each end
// whole, the last one in place.
class WholeFolder {
 public:
  WholeFolder() = default;
  ~WholeFolder();  // discards an uncommitted folder
  WholeFolder(const WholeFolder&) = delete;
  WholeFolder& operator=(const WholeFolder&) = delete;

  bool Open(const std::string& name, FileError* error);

  // A new file in the folder, open for writing until CloseFile (or the next
  // AddFile or Commit): one file is open at a time.
  std::FILE* AddFile(const std::string& fileName, StreamMode mode, FileError* error);
  // Closes the file; an error names the file.
  bool CloseFile(FileError* error);

  bool Commit(FileError* error);
  void Discard();

 private:
  // Puts the new folder in the target's place; 0 or an error number. The
  // folders it moved out of the place are added to displaced.
  int PutInPlace(std::vector<std::string>& displaced);

  std::string name_;
  std::string target_;
  std::string temporary_;
  std::unique_ptr<RemovedOnInterrupt> removal_;
  std::vector<std::unique_ptr<RemovedOnInterrupt>> fileRemovals_;
  std::FILE* file_ = nullptr;  // the file being written
  std::string fileName_;       // its name, for messages
};
