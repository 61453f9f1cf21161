/*
 * Carries out the file operations with POSIX calls and hands failures back as errno values, false
 * or an empty result, leaving the messages to the caller. Files are told apart by device and
 * inode, not by spelling. ProbeWriteTarget collects the attributes that CreateNewFile later gives
 * to a replacement. Folder renames use Linux's rename flags where they work; otherwise
 * RenameFolder checks the target itself and ExchangeFolders reports ENOSYS. The one state kept
 * between calls is standardOutputClosed, so OpenStandardStreams has to run before
 * StandardOutputWasClosed is asked.
 */
#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "driver/platform_files.h"
#include "names/file_names.h"

namespace {

// As the kernel allows on Linux before it reports ELOOP.
constexpr int kMaxLinkHops = 40;

bool standardOutputClosed = false;

#ifdef __linux__
// renameat2's flags (linux/fs.h), called through syscall so that any C
// library will do.
constexpr unsigned kRenameNoReplace = 1u << 0;
constexpr unsigned kRenameExchange = 1u << 1;

// -1 and errno as rename does; ENOSYS or EINVAL where the kernel or the file
// system lacks the flag.
int RenameWithFlags(const std::string& from, const std::string& to, unsigned flags) {
  return static_cast<int>(
      syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags));
}
#endif

// Stops at one character so that the root stays: "a//" becomes "a", but "/" remains "/".
std::string WithoutEndSeparators(const std::string& name) {
  std::string path = name;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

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
    // readlink does not say when it cut the target short, so a result that fills the buffer is
    // read again with twice the room: a target of 300 bytes fills 256 and fits at 512.
    const ssize_t length = readlink(name.c_str(), &buffer[0], buffer.size());
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) < buffer.size()) {
      target->assign(buffer, 0, static_cast<std::size_t>(length));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// Takes over the descriptor: it is closed here on failure, and belongs to the stream on success.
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
    // F_GETFD only asks about the descriptor; EBADF is the answer for one that is not open.
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    if (descriptor == 1) standardOutputClosed = true;
    // The lowest free descriptor: this one, as those below it are open.
    const int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor) {
      dup2(opened, descriptor);
      close(opened);
    }
  }
}

bool StandardOutputWasClosed() { return standardOutputClosed; }

std::string NameForMessages(const std::string& name) { return name; }

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  // Two unknown identities do not match, so files that could not be looked up are not taken for
  // the same one.
  return a.known && b.known && a.volume == b.volume && a.file == b.file;
}

FileIdentity IdentityOf(const std::string& name) {
  struct stat status;
  return stat(name.c_str(), &status) == 0 ? IdentityFromStat(status) : FileIdentity{};
}

long ReadAvailable(std::FILE* stream, char* buffer, std::size_t size) {
  for (;;) {
    // read returns with whatever has come, where fread would wait for the full size. A signal that
    // breaks the wait leads to another try, not to an error.
    const ssize_t count = read(fileno(stream), buffer, size);
    if (count >= 0 || errno != EINTR) return static_cast<long>(count);
  }
}

bool WriteThrough(std::FILE* stream, const char* data, std::size_t size) {
  if (std::fflush(stream) != 0) return false;
  while (size > 0) {
    // write may take only a part: if 60 of 100 bytes go out, the next round starts at the 61st
    // with 40 left.
    const ssize_t count = write(fileno(stream), data, size);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // A count of 0 sets no errno, so one is supplied for the caller's message.
      if (count == 0) errno = EIO;
      return false;
    }
    data += count;
    size -= static_cast<std::size_t>(count);
  }
  return true;
}

FileIdentity RegularFileIdentityOf(std::FILE* stream) {
  struct stat status;
  if (fstat(fileno(stream), &status) != 0 || !S_ISREG(status.st_mode)) return FileIdentity{};
  return IdentityFromStat(status);
}

std::FILE* OpenForReading(const std::string& name, FileIdentity* identity, int* error) {
  // O_NOCTTY keeps a terminal opened by name from becoming the controlling terminal of the
  // process.
  const int descriptor = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    *error = errno;
    return nullptr;
  }
  struct stat status;
  // A folder can be opened read-only, so it is turned down here and not at the first read. Asking
  // the descriptor, not the name, ties the identity to the very file that was opened.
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
    // lstat sees the link itself. A missing path ends the loop too, so a link "out/a" to an absent
    // "b" gives "out/b", the place where a new file belongs.
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    if (!ReadLink(path, &target)) return path;
    // A relative link is relative to the folder that holds it.
    path = target.empty() || target[0] == '/'
               ? target
               : path.substr(0, LastComponentStart(path, PathStyle::kPosix)) + target;
  }
  return name;  // a loop: opening the name reports it
}

WriteTarget ProbeWriteTarget(const std::string& name, KeptAttributes* kept) {
  struct stat status;
  if (stat(name.c_str(), &status) != 0) {
    // Only ENOENT means that the name is free; a path that cannot be searched, for one, counts as
    // kOther.
    return errno == ENOENT ? WriteTarget::kMissing : WriteTarget::kOther;
  }
  // Comes before the trial open, which on a FIFO would wait for a reader.
  if (!S_ISREG(status.st_mode)) return WriteTarget::kOther;
  // Without O_TRUNC the trial leaves the contents as they are.
  const int descriptor = open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return WriteTarget::kOther;
  close(descriptor);
  // The mask keeps the set-user-ID, set-group-ID and sticky bits along with the nine permission
  // bits.
  kept->permissionBits = static_cast<int>(status.st_mode & 07777);
  kept->owner = static_cast<long long>(status.st_uid);
  kept->group = static_cast<long long>(status.st_gid);
  return WriteTarget::kWritableFile;
}

std::FILE* CreateNewFile(const std::string& name, const KeptAttributes& kept, StreamMode,
                         int* error) {
  // O_EXCL makes the check and the creation one step and refuses even a dangling link at the name.
  // The umask narrows 0666, but not the kept bits, which fchmod sets below.
  const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    *error = errno;
    return nullptr;
  }
  // The owner and group where the process may give them, as sed -i does:
  // both when it may give any owner, else the group alone when it is one of
  // the process's. Before the bits, which a change of owner may clear.
  if (kept.owner >= 0 &&
      fchown(descriptor, static_cast<uid_t>(kept.owner), static_cast<gid_t>(kept.group)) != 0) {
    // An owner of -1 leaves the owner as it is.
    const int groupOnly =
        fchown(descriptor, static_cast<uid_t>(-1), static_cast<gid_t>(kept.group));
    static_cast<void>(groupOnly);  // a file of the process's own group is as good
  }
  // Bits the process could not set itself (another group's set-group-ID) are
  // cleared by the system, as a copy would have them.
  if (kept.permissionBits >= 0) fchmod(descriptor, static_cast<mode_t>(kept.permissionBits));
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

// POSIX streams do not translate line ends, so there is nothing to switch.
void UseBinaryMode(std::FILE*) {}

bool RemoveFile(const std::string& name) { return unlink(name.c_str()) == 0; }

bool IsFolder(const std::string& name) {
  struct stat status;
  return stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsNonFolder(const std::string& name) {
  struct stat status;
  return stat(name.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

std::string FolderTarget(const std::string& name) {
  const std::string path = WithoutEndSeparators(name);
  const std::string last = path.substr(LastComponentStart(path, PathStyle::kPosix));
  // Only ".", ".." and existing folders are resolved in full, since realpath fails on a path that
  // does not exist.
  if (last != "." && last != ".." && !IsFolder(path)) return FollowLinks(path);
  const std::string resolved = ResolvedPath(path);
  return resolved.empty() ? path : resolved;
}

std::string ResolvedPath(const std::string& name) {
  // Given no buffer, realpath allocates the result, which has to be released with free.
  char* resolved = realpath(name.c_str(), nullptr);
  if (resolved == nullptr) return "";
  const std::string path = resolved;
  std::free(resolved);
  return path;
}

int FolderPermissionBits(const std::string& name) {
  struct stat status;
  if (stat(name.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return -1;
  return static_cast<int>(status.st_mode & 07777);
}

bool CreateFolder(const std::string& name, bool ownerOnly, int* error) {
  // The umask applies to both: under 022, 0777 becomes 0755, while 0700 shuts out group and others
  // from the start.
  if (mkdir(name.c_str(), ownerOnly ? 0700 : 0777) == 0) return true;
  *error = errno;
  return false;
}

bool SetPermissionBits(const std::string& name, int permissionBits) {
  return chmod(name.c_str(), static_cast<mode_t>(permissionBits)) == 0;
}

bool ListFolder(const std::string& name, std::vector<FolderEntry>* entries, int* error) {
  DIR* folder = opendir(name.c_str());
  if (folder == nullptr) {
    *error = errno;
    return false;
  }
  // readdir returns null at the end and on an error alike, and only errno tells them apart. The
  // loop's step clears it before each further call, after a continue too, so a failed fstatat is
  // not mistaken for a failed read.
  errno = 0;
  for (const dirent* entry; (entry = readdir(folder)) != nullptr; errno = 0) {
    const std::string entryName = entry->d_name;
    if (entryName == "." || entryName == "..") continue;
    FolderEntry listed;
    listed.name = entryName;
    // Looked up in the folder opened, wherever its name leads meanwhile; an
    // entry removed since it was read is no longer there.
    struct stat status;
    if (fstatat(dirfd(folder), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
      // An entry that cannot be looked up for another reason stays in the list as no regular file,
      // so the caller still learns that something is there.
      if (errno == ENOENT) continue;
    } else if (S_ISREG(status.st_mode)) {
      listed.regularFile = true;
      listed.identity = IdentityFromStat(status);
    }
    entries->push_back(listed);
  }
  *error = errno;
  // Comes after errno was saved, as closedir may change it. Entries read before a failure remain
  // in the list.
  closedir(folder);
  return *error == 0;
}

bool RenameFolder(const std::string& from, const std::string& to, int* error) {
#ifdef __linux__
  if (RenameWithFlags(from, to, kRenameNoReplace) == 0) return true;
  // Only a missing flag or call leads on to the plain rename; another error, such as EEXIST, is
  // final.
  if (errno != EINVAL && errno != ENOSYS) {
    *error = errno;
    return false;
  }
#endif
  struct stat status;
  // lstat, so that a dangling link at the target also counts as existing.
  if (lstat(to.c_str(), &status) == 0) {
    *error = EEXIST;  // rename would replace an empty folder
    return false;
  }
  return RenameOver(from, to, error);
}

bool ExchangeFolders(const std::string& a, const std::string& b, int* error) {
#ifdef __linux__
  // EINVAL from a file system without the flag is passed on as ENOSYS, which gives callers one
  // value to test.
  if (RenameWithFlags(a, b, kRenameExchange) == 0) return true;
  *error = errno == EINVAL ? ENOSYS : errno;
#else
  (void)a;
  (void)b;
  *error = ENOSYS;
#endif
  return false;
}

bool RemoveFolderTree(const std::string& name) {
  std::error_code error;
  // remove_all deletes links without following them, and a name that is not there is no error: the
  // result is then true.
  std::filesystem::remove_all(name, error);
  return !error;
}

std::uint64_t ProcessNumber() { return static_cast<std::uint64_t>(getpid()); }
#endif
