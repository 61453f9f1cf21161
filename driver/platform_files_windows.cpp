#ifdef _WIN32
#include <windows.h>
// After windows.h:
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>

#include "driver/platform_files.h"
#include "driver/wide_names_windows.h"
#include "names/file_names.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool standardOutputClosed = false;

// In the code page; characters it lacks become '?' (UTF-8 has them all).
std::string Narrow(const std::wstring& wide, UINT codePage) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  const bool utf8 = codePage == CP_UTF8;
  const char* fallback = utf8 ? nullptr : "?";
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;  // no look-alike letters
  const int length =
      WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, fallback, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), size, &text[0], length, fallback, nullptr);
  return text;
}

int ErrnoOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

bool Failed(int* error) {
  *error = ErrnoOf(GetLastError());
  return false;
}

FileIdentity IdentityOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  FileIdentity identity;
  if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &information)) {
    return identity;
  }
  identity.known = true;
  identity.volume = information.dwVolumeSerialNumber;
  identity.file = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
  return identity;
}

// A handle for asking about a file or folder, not for its contents.
HANDLE OpenForQuery(const std::wstring& name) {
  return CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                     nullptr);
}

DWORD AttributesOf(const std::string& name) { return GetFileAttributesW(Widen(name).c_str()); }

// The path of what the handle is open on, every link resolved ("\\?\C:\...");
// "" when it cannot be told.
std::string FinalPathOf(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = 0;
  for (;;) {
    length = GetFinalPathNameByHandleW(handle, &path[0], static_cast<DWORD>(path.size()),
                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length < path.size()) break;
    path.resize(length + 1);
  }
  if (length == 0) return "";
  path.resize(length);
  return Narrow(path, CP_UTF8);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The name without separators at its end, but for a root ("C:\", "\").
std::string WithoutEndSeparators(const std::string& name) {
  std::string path = name;
  while (path.size() > 1 && IsSeparator(path.back()) && !(path.size() == 3 && path[1] == ':')) {
    path.pop_back();
  }
  return path;
}

// Tries a call again for a while when it failed because another process
// had the file or folder open for a moment (to list a folder, or to rename
// it): Windows lets no one rename a folder that is open, nor open one that
// is being renamed. GetLastError tells why the last try failed.
template <typename Call>
bool WhileBusy(const Call& call) {
  constexpr int kBusyRetries = 200;
  constexpr DWORD kBusyPauseMs = 10;
  for (int retry = 0;; ++retry) {
    if (call()) return true;
    const DWORD code = GetLastError();
    if ((code != ERROR_SHARING_VIOLATION && code != ERROR_ACCESS_DENIED) || retry == kBusyRetries) {
      SetLastError(code);
      return false;
    }
    Sleep(kBusyPauseMs);
  }
}

}  // namespace

// The C runtime keeps descriptors 0 to 2 for the standard streams even when
// the process was started without them (their handle reads -2), so no file
// takes their numbers; they get the null device all the same, as on POSIX.
void OpenStandardStreams() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    const intptr_t handle = _get_osfhandle(descriptor);
    if (handle != -1 && handle != -2) continue;
    if (descriptor == 1) standardOutputClosed = true;
    const int opened = _open("NUL", descriptor == 0 ? _O_RDONLY : _O_WRONLY);
    if (opened >= 0 && opened != descriptor) {
      _dup2(opened, descriptor);
      _close(opened);
    }
  }
}

bool StandardOutputWasClosed() { return standardOutputClosed; }

std::string NameForMessages(const std::string& name) {
  const UINT console = GetConsoleOutputCP();
  return Narrow(Widen(name), console != 0 ? console : GetACP());
}

std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(Narrow(argv[i], CP_UTF8));
  return arguments;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.known && b.known && a.volume == b.volume && a.file == b.file;
}

FileIdentity IdentityOf(const std::string& name) {
  const HANDLE handle = OpenForQuery(Widen(name));
  const FileIdentity identity = IdentityOfHandle(handle);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return identity;
}

// The stream's own write, whose buffer is as large as the listing's blocks.
bool WriteThrough(std::FILE* stream, const char* data, std::size_t size) {
  return std::fwrite(data, 1, size, stream) == size;
}

long ReadAvailable(std::FILE* stream, char* buffer, std::size_t size) {
  // The descriptor's own mode: text, as the stream's, takes CR LF to LF.
  constexpr std::size_t kLargestRead = std::size_t{1} << 30;
  return _read(_fileno(stream), buffer,
               static_cast<unsigned>(size < kLargestRead ? size : kLargestRead));
}

FileIdentity RegularFileIdentityOf(std::FILE* stream) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return {};
  return IdentityOfHandle(handle);
}

std::FILE* OpenForReading(const std::string& name, FileIdentity* identity, int* error) {
  std::FILE* stream = _wfopen(Widen(name).c_str(), L"rb");
  if (stream == nullptr) {
    const DWORD attributes = AttributesOf(name);
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    *error = folder ? EISDIR : errno;
    return nullptr;
  }
  *identity = IdentityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
  return stream;
}

std::string FollowLinks(const std::string& name) {
  const DWORD attributes = AttributesOf(name);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return name;
  }
  const std::string resolved = ResolvedPath(name);  // "" for a link that leads nowhere
  return resolved.empty() ? name : resolved;
}

std::string ResolvedPath(const std::string& name) {
  const HANDLE handle = OpenForQuery(Widen(name));
  if (handle == INVALID_HANDLE_VALUE) return "";
  const std::string path = FinalPathOf(handle);
  CloseHandle(handle);
  return path;
}

bool IsNonFolder(const std::string& name) {
  const DWORD attributes = AttributesOf(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string FolderTarget(const std::string& name) {
  std::string path = WithoutEndSeparators(name);
  const std::string last = path.substr(LastComponentStart(path, PathStyle::kWindows));
  if (last == "." || last == "..") {
    const std::wstring wide = Widen(path);
    std::wstring full(MAX_PATH, L'\0');
    DWORD length =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    if (length >= full.size()) {
      full.resize(length);
      length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    }
    if (length != 0 && length < full.size()) {
      full.resize(length);
      path = WithoutEndSeparators(Narrow(full, CP_UTF8));
    }
  }
  return FollowLinks(path);
}

WriteTarget ProbeWriteTarget(const std::string& name, KeptAttributes* kept) {
  const HANDLE handle = CreateFileW(Widen(name).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_FILE_NOT_FOUND ? WriteTarget::kMissing : WriteTarget::kOther;
  }
  const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
  CloseHandle(handle);
  *kept = KeptAttributes{};  // a new file gets its folder's permissions
  return disk ? WriteTarget::kWritableFile : WriteTarget::kOther;
}

std::FILE* CreateNewFile(const std::string& name, const KeptAttributes&, StreamMode mode,
                         int* error) {
  // Others may delete it while it is open: an interrupt removes it that way.
  const HANDLE handle =
      CreateFileW(Widen(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    Failed(error);
    return nullptr;
  }
  const bool text = mode == StreamMode::kText;
  const int descriptor =
      _open_osfhandle(reinterpret_cast<intptr_t>(handle), text ? _O_TEXT : _O_BINARY);
  if (descriptor < 0) {
    *error = errno;
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* stream = _fdopen(descriptor, text ? "w" : "wb");
  if (stream == nullptr) {
    *error = errno;
    _close(descriptor);
  }
  return stream;
}

void UseBinaryMode(std::FILE* stream) { _setmode(_fileno(stream), _O_BINARY); }

std::FILE* OpenForWriting(const std::string& name, StreamMode mode, int* error) {
  std::FILE* stream = _wfopen(Widen(name).c_str(), mode == StreamMode::kText ? L"w" : L"wb");
  if (stream == nullptr) *error = errno;
  return stream;
}

bool RenameOver(const std::string& from, const std::string& to, int* error) {
  return MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_REPLACE_EXISTING) ||
         Failed(error);
}

bool RemoveFile(const std::string& name) { return DeleteFileW(Widen(name).c_str()) != 0; }

bool IsFolder(const std::string& name) {
  const DWORD attributes = AttributesOf(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int FolderPermissionBits(const std::string&) { return -1; }

bool CreateFolder(const std::string& name, bool, int* error) {
  return CreateDirectoryW(Widen(name).c_str(), nullptr) || Failed(error);
}

bool SetPermissionBits(const std::string&, int) { return true; }

bool ListFolder(const std::string& name, std::vector<FolderEntry>* entries, int* error) {
  WIN32_FIND_DATAW entry;
  const std::wstring pattern = Widen(name + "\\*");
  HANDLE search = INVALID_HANDLE_VALUE;
  if (!WhileBusy([&] {
        search = FindFirstFileW(pattern.c_str(), &entry);
        return search != INVALID_HANDLE_VALUE;
      })) {
    return Failed(error);
  }
  do {
    FolderEntry listed;
    listed.name = Narrow(entry.cFileName, CP_UTF8);
    if (listed.name == "." || listed.name == "..") continue;
    constexpr DWORD kNotAFile =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    listed.regularFile = (entry.dwFileAttributes & kNotAFile) == 0;
    if (listed.regularFile) listed.identity = IdentityOf(name + "\\" + listed.name);
    entries->push_back(listed);
  } while (FindNextFileW(search, &entry));
  const DWORD end = GetLastError();
  FindClose(search);
  if (end == ERROR_NO_MORE_FILES) return true;
  *error = ErrnoOf(end);
  return false;
}

bool RenameFolder(const std::string& from, const std::string& to, int* error) {
  const std::wstring wideFrom = Widen(from);
  const std::wstring wideTo = Widen(to);
  return WhileBusy([&] { return MoveFileExW(wideFrom.c_str(), wideTo.c_str(), 0) != 0; }) ||
         Failed(error);
}

bool ExchangeFolders(const std::string&, const std::string&, int* error) {
  *error = ENOSYS;
  return false;
}

bool RemoveFolderTree(const std::string& name) {
  WIN32_FIND_DATAW entry;
  const std::wstring pattern = Widen(name + "\\*");
  HANDLE search = INVALID_HANDLE_VALUE;
  // Another process may be listing the folder (an export side by side
  // checks what it holds): wait for it as for a rename.
  WhileBusy([&] {
    search = FindFirstFileW(pattern.c_str(), &entry);
    return search != INVALID_HANDLE_VALUE;
  });
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string entryName = Narrow(entry.cFileName, CP_UTF8);
      if (entryName == "." || entryName == "..") continue;
      const std::string path = name + "\\" + entryName;
      const bool folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                          (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
      if (folder) {
        RemoveFolderTree(path);
      } else if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveDirectoryW(Widen(path).c_str());  // a link to a folder: the link alone
      } else {
        RemoveFile(path);
      }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  const std::wstring wideName = Widen(name);
  // A file that another process still has open (to learn its identity)
  // goes only when that process lets go of it: the folder is not empty
  // until then.
  return WhileBusy([&] {
    if (RemoveDirectoryW(wideName.c_str()) != 0) return true;
    if (GetLastError() == ERROR_DIR_NOT_EMPTY) SetLastError(ERROR_SHARING_VIOLATION);
    return false;
  });
}

std::uint64_t ProcessNumber() { return GetCurrentProcessId(); }
#endif
