#pragma once
// Output that appears whole or not at all. It is written under a hidden name
// beside its target, ".NAME.XXXXXX" (NAME the target's own name, so that one
// left by a killed process is recognisable), and renamed to the target's name
// only once it is complete and closed. A failure, a discard or an interrupt
// removes it and leaves an old target as it was. Symbolic links at the
// target's name are followed: what they lead to is replaced.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "driver/interrupt_cleanup.h"
#include "driver/platform_files.h"

// A failed file operation: "cannot ACTION NAME: REASON".
struct FileError {
  std::string action;  // open, read, create, write
  std::string name;
  int number = 0;  // an errno value
};

// One file. It gets the permission bits of the file it replaces, or those of
// a plain create. Where the target is not a regular file (a device, a FIFO)
// or no file can be created beside it, the target is written in place, as a
// plain open for writing does.
class WholeFile {
 public:
  WholeFile() = default;
  ~WholeFile();  // discards an uncommitted file
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  bool Open(const std::string& name, StreamMode mode, FileError* error);
  std::FILE* Stream() const { return stream_; }
  bool WritesInPlace() const { return stream_ != nullptr && temporary_.empty(); }

  // Flushes and closes the stream, then puts the file in the target's place.
  // On a failure the file is discarded.
  bool Commit(FileError* error);
  void Discard();

 private:
  std::string name_;       // as given, for messages
  std::string target_;     // the name with its links followed
  std::string temporary_;  // empty when writing in place
  std::FILE* stream_ = nullptr;
  std::unique_ptr<RemovedOnInterrupt> removal_;
};

// A folder of files, made as a new hidden folder beside the target. Commit
// renames an old folder of the target's name aside, the new one in, and then
// removes the old one.
class WholeFolder {
 public:
  WholeFolder() = default;
  ~WholeFolder();  // discards an uncommitted folder
  WholeFolder(const WholeFolder&) = delete;
  WholeFolder& operator=(const WholeFolder&) = delete;

  bool Open(const std::string& name, FileError* error);

  // A new file in the folder, open for writing until Commit.
  std::FILE* AddFile(const std::string& fileName, StreamMode mode, FileError* error);

  bool Commit(FileError* error);
  void Discard();

 private:
  struct File {
    std::FILE* stream;
    std::unique_ptr<RemovedOnInterrupt> removal;
  };
  // Closes every file; the first error, or 0.
  int CloseFiles();

  std::string name_;
  std::string target_;
  std::string temporary_;
  std::unique_ptr<RemovedOnInterrupt> removal_;
  std::vector<File> files_;
};
