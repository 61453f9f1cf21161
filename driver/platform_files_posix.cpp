#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "names/file_names.h"
#include "driver/platform_files.h"

namespace {

// As the kernel allows on Linux before it reports ELOOP.
constexpr int kMaxLinkHops = 40;

FileIdentity IdentityFromStat(const struct stat& status) {
  FileIdentity identity;
  identity.known = true;
  identity.volume = static_cast<std::uint64_t>(status.st_dev);
  identity.file = static_cast<std::uint64_t>(status.st_ino);
  return identity;
}

bool ReadLink(const std::string& name, std::string* target) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t length = readlink(name.c_str(), &buffer[0], buffer.size());
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) < buffer.size()) {
      target->assign(buffer, 0, static_cast<std::size_t>(length));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::FILE* StreamOf(int descriptor, int* error) {
  std::FILE* stream = fdopen(descriptor, "w");
  if (stream == nullptr) {
    *error = errno;
    close(descriptor);
  }
  return stream;
}

}  // namespace

void OpenStandardStreams() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor: this one, as those below it are open.
    const int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor) {
      dup2(opened, descriptor);
      close(opened);
    }
  }
}

std::string NameForMessages(const std::string& name) { return name; }

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.known && b.known && a.volume == b.volume && a.file == b.file;
}

FileIdentity IdentityOf(const std::string& name) {
  struct stat status;
  return stat(name.c_str(), &status) == 0 ? IdentityFromStat(status) : FileIdentity{};
}

std::FILE* OpenForReading(const std::string& name, FileIdentity* identity, int* error) {
  const int descriptor = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    *error = errno;
    return nullptr;
  }
  struct stat status;
  const bool known = fstat(descriptor, &status) == 0;
  if (!known || S_ISDIR(status.st_mode)) {
    *error = known ? EISDIR : errno;
    close(descriptor);
    return nullptr;
  }
  *identity = IdentityFromStat(status);
  std::FILE* stream = fdopen(descriptor, "rb");
  if (stream == nullptr) {
    *error = errno;
    close(descriptor);
  }
  return stream;
}

std::string FollowLinks(const std::string& name) {
  std::string path = name;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat status;
    std::string target;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    if (!ReadLink(path, &target)) return path;
    // A relative link is relative to the folder that holds it.
    path = target.empty() || target[0] == '/'
               ? target
               : path.substr(0, LastComponentStart(path, PathStyle::kPosix)) + target;
  }
  return name;  // a loop: opening the name reports it
}

WriteTarget ProbeWriteTarget(const std::string& name, int* permissionBits) {
  struct stat status;
  if (stat(name.c_str(), &status) != 0) {
    return errno == ENOENT ? WriteTarget::kMissing : WriteTarget::kOther;
  }
  if (!S_ISREG(status.st_mode)) return WriteTarget::kOther;
  const int descriptor = open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return WriteTarget::kOther;
  close(descriptor);
  *permissionBits = static_cast<int>(status.st_mode & 07777);
  return WriteTarget::kWritableFile;
}

std::FILE* CreateNewFile(const std::string& name, int permissionBits, StreamMode, int* error) {
  const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    *error = errno;
    return nullptr;
  }
  // Bits the process could not set itself (another group's set-group-ID) are
  // cleared by the system, as a copy would have them.
  if (permissionBits >= 0) fchmod(descriptor, static_cast<mode_t>(permissionBits));
  return StreamOf(descriptor, error);
}

std::FILE* OpenForWriting(const std::string& name, StreamMode, int* error) {
  std::FILE* stream = std::fopen(name.c_str(), "w");
  if (stream == nullptr) *error = errno;
  return stream;
}

bool RenameOver(const std::string& from, const std::string& to, int* error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  *error = errno;
  return false;
}

void UseBinaryMode(std::FILE*) {}

bool RemoveFile(const std::string& name) { return unlink(name.c_str()) == 0; }

bool IsFolder(const std::string& name) {
  struct stat status;
  return stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool CreateFolder(const std::string& name, int* error) {
  if (mkdir(name.c_str(), 0777) == 0) return true;
  *error = errno;
  return false;
}

bool RenameFolder(const std::string& from, const std::string& to, int* error) {
  struct stat status;
  if (lstat(to.c_str(), &status) == 0) {
    *error = EEXIST;  // rename would replace an empty folder
    return false;
  }
  return RenameOver(from, to, error);
}

bool RemoveFolderTree(const std::string& name) {
  std::error_code error;
  std::filesystem::remove_all(name, error);
  return !error;
}

std::uint64_t ProcessNumber() { return static_cast<std::uint64_t>(getpid()); }
#endif
