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

// ".NAME.XXXXXX" in the folder of the target, NAME cut so that the whole
// is a name the file system takes.
std::string TemporaryName(const std::string& target) {
  const std::size_t nameStart = LastComponentStart(target);
  const std::string suffix = "." + RandomSuffix();
  const std::string name = CutName(target.substr(nameStart), kLongestEntryName - 1 - suffix.size());
  return target.substr(0, nameStart) + "." + name + suffix;
}

constexpr char kFlipperFileExtension[] = ".ir";

bool IsFlipperFileName(const std::string& name) {
  const std::size_t extension = sizeof kFlipperFileExtension - 1;
  return name.size() > extension &&
         name.compare(name.size() - extension, extension, kFlipperFileExtension) == 0;
}

// Whether the file at the path lies in the folder or below it.
bool LiesWithin(const std::string& path, const FileIdentity& folder) {
  std::string at = ResolvedPath(path);
  for (;;) {
    const std::size_t start = LastComponentStart(at);
    if (start == 0) return false;
    // The folder above, without its separator (the root keeps its own).
    std::string parent = at.substr(0, start > 1 ? start - 1 : start);
    if (parent.size() >= at.size()) return false;
    if (SameFile(IdentityOf(parent), folder)) return true;
    at = std::move(parent);
  }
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

// The stream's buffer as large as the blocks the listing writer hands on:
// the exports' smaller pieces gather in it to whole blocks, and where whole
// blocks go through the stream (Windows) each reaches the file in one write
// rather than a buffer's worth and the rest. It is given whole (a size alone
// may be ignored).
std::FILE* WholeFile::WithLargeBuffer(std::FILE* stream) {
  if (stream == nullptr) return nullptr;
  if (!streamBuffer_) streamBuffer_.reset(new char[kStreamBufferBytes]);
  std::setvbuf(stream, streamBuffer_.get(), _IOFBF, kStreamBufferBytes);
  return stream;
}

bool WholeFile::Open(const std::string& name, StreamMode mode, FileError* error,
                     bool deferInPlace) {
  Discard();
  name_ = name;
  target_ = FollowLinks(name);
  mode_ = mode;
  KeptAttributes kept;
  const WriteTarget target = ProbeWriteTarget(target_, &kept);
  if (target != WriteTarget::kOther) {
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
      const std::string candidate = TemporaryName(target_);
      int createError = 0;
      InterruptsHeld held;
      stream_ = WithLargeBuffer(CreateNewFile(candidate, kept, mode, &createError));
      if (stream_ != nullptr) {
        temporary_ = candidate;
        removal_ = std::make_unique<RemovedOnInterrupt>(candidate, RemovedOnInterrupt::Kind::kFile);
        return true;
      }
      // The hidden name always fits: a name too long is the whole path's,
      // which writing in place would not mend.
      if (createError == ENAMETOOLONG) {
        *error = {"create", name_, createError};
        return false;
      }
      if (createError != EEXIST) break;
    }
  }
  if (deferInPlace && target == WriteTarget::kWritableFile) {
    deferred_ = true;  // the probe opened it for writing, so Begin will too
    return true;
  }
  return OpenInPlace(error);
}

bool WholeFile::Begin(FileError* error) {
  if (!deferred_) return true;
  deferred_ = false;
  return OpenInPlace(error);
}

bool WholeFile::OpenInPlace(FileError* error) {
  int openError = 0;
  stream_ = WithLargeBuffer(OpenForWriting(name_, mode_, &openError));
  if (stream_ == nullptr) {
    *error = {"create", name_, openError};
    return false;
  }
  return true;
}

bool WholeFile::Commit(FileError* error) {
  deferred_ = false;  // never begun: nothing was written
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
  deferred_ = false;
  if (!temporary_.empty()) RemoveFile(temporary_);
  temporary_.clear();
  removal_.reset();
}

FolderUse CheckFolderToReplace(const std::string& name, const FileIdentity& input,
                               const std::string& inputName) {
  const std::string folder = FolderTarget(name);
  if (!IsFolder(folder)) return FolderUse::kFree;
  if (!inputName.empty() && LiesWithin(inputName, IdentityOf(folder))) {
    return FolderUse::kHoldsInput;
  }
  // An export side by side may move the folder aside for a moment: what is
  // gone holds nothing, what cannot be listed is left alone.
  constexpr int kListAttempts = 3;
  std::vector<FolderEntry> entries;
  for (int attempt = 0;; ++attempt) {
    int error = 0;
    entries.clear();
    if (ListFolder(folder, &entries, &error)) break;
    if (!IsFolder(folder)) return FolderUse::kFree;
    if (attempt + 1 == kListAttempts) return FolderUse::kHoldsOtherFiles;
  }
  for (const FolderEntry& entry : entries) {
    if (entry.regularFile && SameFile(entry.identity, input)) return FolderUse::kHoldsInput;
  }
  for (const FolderEntry& entry : entries) {
    if (!entry.regularFile || !IsFlipperFileName(entry.name)) return FolderUse::kHoldsOtherFiles;
  }
  return FolderUse::kFree;
}

WholeFolder::~WholeFolder() { Discard(); }

bool WholeFolder::Open(const std::string& name, FileError* error) {
  Discard();
  name_ = name;
  target_ = FolderTarget(name);
  if (IsNonFolder(target_)) {
    *error = {"create", name_, ENOTDIR};
    return false;
  }
  // Kept from others until it has the old folder's bits.
  const bool ownerOnly = FolderPermissionBits(target_) >= 0;
  int createError = 0;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    const std::string candidate = TemporaryName(target_);
    InterruptsHeld held;
    if (CreateFolder(candidate, ownerOnly, &createError)) {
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
  if (!CloseFile(error)) return nullptr;
  const std::string path = temporary_ + kFolderSeparator + fileName;
  fileName_ = name_ + kFolderSeparator + fileName;
  int createError = 0;
  InterruptsHeld held;
  file_ = CreateNewFile(path, KeptAttributes{}, mode, &createError);
  if (file_ == nullptr) {
    *error = {"create", fileName_, createError};
    return nullptr;
  }
  fileRemovals_.push_back(
      std::make_unique<RemovedOnInterrupt>(path, RemovedOnInterrupt::Kind::kFile));
  return file_;
}

bool WholeFolder::CloseFile(FileError* error) {
  if (file_ == nullptr) return true;
  const int number = CloseStream(file_);
  file_ = nullptr;
  if (number == 0) return true;
  *error = {"write", fileName_, number};
  return false;
}

int WholeFolder::PutInPlace(std::vector<std::string>& displaced) {
  int number = 0;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    if (RenameFolder(temporary_, target_, &number)) return 0;
    if (number != EEXIST && number != ENOTEMPTY) return number;
    // A folder stands there, maybe just put there by an export side by side:
    // swap ours in, or move it aside and try again.
    if (ExchangeFolders(temporary_, target_, &number)) {
      displaced.push_back(temporary_);
      return 0;
    }
    if (number == ENOENT) continue;  // it went meanwhile
    if (number != ENOSYS) return number;
    const std::string aside = TemporaryName(target_);
    if (RenameFolder(target_, aside, &number)) {
      displaced.push_back(aside);
    } else if (number != ENOENT && number != EEXIST) {
      return number;
    }
  }
  return number;
}

bool WholeFolder::Commit(FileError* error) {
  if (temporary_.empty()) return true;
  int number = 0;
  if (!CloseFile(error)) number = EIO;
  const int permissionBits = FolderPermissionBits(target_);
  if (number == 0 && permissionBits >= 0 && !SetPermissionBits(temporary_, permissionBits)) {
    number = errno != 0 ? errno : EPERM;
    *error = {"write", name_, number};
  }
  if (number == 0) {
    // Held throughout, so that an interrupt never finds the target missing
    // and no folder moved aside is left behind.
    InterruptsHeld held;
    std::vector<std::string> displaced;
    number = PutInPlace(displaced);
    if (number != 0 && !displaced.empty() && !IsFolder(target_)) {
      int ignored = 0;
      if (RenameFolder(displaced.back(), target_, &ignored)) displaced.pop_back();
    }
    if (number == 0) {
      fileRemovals_.clear();
      removal_.reset();
      temporary_.clear();
    }
    for (const std::string& old : displaced) RemoveFolderTree(old);
    if (number != 0) *error = {"write", name_, number};
  }
  if (number != 0) {
    Discard();
    return false;
  }
  return true;
}

void WholeFolder::Discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) RemoveFolderTree(temporary_);
  fileRemovals_.clear();
  removal_.reset();
  temporary_.clear();
}
