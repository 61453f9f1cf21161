#include "driver/whole_output.h"

#include <cerrno>
#include <chrono>
#include <cstdint>

#include "names/file_names.h"

namespace {

// Names tried before giving up on a temporary file beside the target.
constexpr int kTemporaryNameAttempts = 100;
constexpr int kSuffixLength = 6;
constexpr char kSuffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A mix of the process and the time, so that programs side by side pick
// different names; a clash costs one more attempt.
std::string RandomSuffix() {
  static std::uint64_t state =
      ProcessNumber() * 0x9E3779B97F4A7C15u ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  state += 0x9E3779B97F4A7C15u;  // splitmix64
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  std::string suffix;
  for (int i = 0; i < kSuffixLength; ++i, z /= sizeof kSuffixLetters - 1) {
    suffix += kSuffixLetters[z % (sizeof kSuffixLetters - 1)];
  }
  return suffix;
}

// ".NAME.XXXXXX" in the folder of the target.
std::string TemporaryName(const std::string& target) {
  const std::size_t nameStart = LastComponentStart(target);
  return target.substr(0, nameStart) + "." + target.substr(nameStart) + "." + RandomSuffix();
}

// Flushes and closes; the first error, or 0. A stream that failed before
// without errno at hand counts as EIO.
int CloseStream(std::FILE* stream) {
  int number = std::fflush(stream) == 0 ? 0 : errno;
  if (number == 0 && std::ferror(stream)) number = EIO;
  if (std::fclose(stream) != 0 && number == 0) number = errno;
  return number;
}

}  // namespace

WholeFile::~WholeFile() { Discard(); }

bool WholeFile::Open(const std::string& name, StreamMode mode, FileError* error) {
  Discard();
  name_ = name;
  target_ = FollowLinks(name);
  int permissionBits = -1;
  if (ProbeWriteTarget(target_, &permissionBits) != WriteTarget::kOther) {
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
      const std::string candidate = TemporaryName(target_);
      int createError = 0;
      InterruptsHeld held;
      stream_ = CreateNewFile(candidate, permissionBits, mode, &createError);
      if (stream_ != nullptr) {
        temporary_ = candidate;
        removal_ = std::make_unique<RemovedOnInterrupt>(candidate, RemovedOnInterrupt::Kind::kFile);
        return true;
      }
      if (createError != EEXIST) break;
    }
  }
  int openError = 0;
  stream_ = OpenForWriting(name_, mode, &openError);
  if (stream_ == nullptr) {
    *error = {"create", name_, openError};
    return false;
  }
  return true;
}

bool WholeFile::Commit(FileError* error) {
  if (stream_ == nullptr) return true;
  int number = CloseStream(stream_);
  stream_ = nullptr;
  if (number == 0 && !temporary_.empty()) {
    InterruptsHeld held;
    if (RenameOver(temporary_, target_, &number)) {
      temporary_.clear();
      removal_.reset();
    }
  }
  if (number != 0) {
    Discard();
    *error = {"write", name_, number};
    return false;
  }
  return true;
}

void WholeFile::Discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) RemoveFile(temporary_);
  temporary_.clear();
  removal_.reset();
}

WholeFolder::~WholeFolder() { Discard(); }

bool WholeFolder::Open(const std::string& name, FileError* error) {
  Discard();
  name_ = name;
  target_ = FollowLinks(name);
  if (IdentityOf(target_).known && !IsFolder(target_)) {
    *error = {"create", name_, ENOTDIR};
    return false;
  }
  int createError = 0;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    const std::string candidate = TemporaryName(target_);
    InterruptsHeld held;
    if (CreateFolder(candidate, &createError)) {
      temporary_ = candidate;
      removal_ = std::make_unique<RemovedOnInterrupt>(candidate, RemovedOnInterrupt::Kind::kFolder);
      return true;
    }
    if (createError != EEXIST) break;
  }
  *error = {"create", name_, createError};
  return false;
}

std::FILE* WholeFolder::AddFile(const std::string& fileName, StreamMode mode, FileError* error) {
  const std::string path = temporary_ + kFolderSeparator + fileName;
  int createError = 0;
  InterruptsHeld held;
  std::FILE* stream = CreateNewFile(path, -1, mode, &createError);
  if (stream == nullptr) {
    *error = {"create", name_ + kFolderSeparator + fileName, createError};
    return nullptr;
  }
  files_.push_back(
      {stream, std::make_unique<RemovedOnInterrupt>(path, RemovedOnInterrupt::Kind::kFile)});
  return stream;
}

int WholeFolder::CloseFiles() {
  int number = 0;
  for (File& file : files_) {
    if (file.stream == nullptr) continue;
    const int closeError = CloseStream(file.stream);
    file.stream = nullptr;
    if (number == 0) number = closeError;
  }
  return number;
}

bool WholeFolder::Commit(FileError* error) {
  if (temporary_.empty()) return true;
  int number = CloseFiles();
  if (number == 0) {
    // Held throughout, so that an interrupt never finds the target missing.
    InterruptsHeld held;
    std::string aside;
    if (IsFolder(target_)) {
      for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        aside = TemporaryName(target_);
        if (RenameFolder(target_, aside, &number)) break;
        aside.clear();
        if (number != EEXIST) break;
      }
    }
    if (number == 0 && !RenameFolder(temporary_, target_, &number) && !aside.empty()) {
      int ignored = 0;
      RenameFolder(aside, target_, &ignored);  // the old folder goes back
    }
    if (number == 0) {
      files_.clear();
      removal_.reset();
      temporary_.clear();
      if (!aside.empty()) RemoveFolderTree(aside);
    }
  }
  if (number != 0) {
    Discard();
    *error = {"write", name_, number};
    return false;
  }
  return true;
}

void WholeFolder::Discard() {
  CloseFiles();
  if (!temporary_.empty()) RemoveFolderTree(temporary_);
  files_.clear();
  removal_.reset();
  temporary_.clear();
}
