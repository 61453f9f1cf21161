#pragma once
// The one place that knows how the platform names, opens and replaces files.
// Names are UTF-8 everywhere; on Windows they are opened with the
// wide-character calls. Errors are errno values.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// How a stream writes line ends. kText: as the platform's text files do (CR LF
// on Windows); kBinary: the bytes as written.
enum class StreamMode { kText, kBinary };

// Makes sure that descriptors 0, 1 and 2 are open (on the null device where
// they were not), so that no file opened later becomes a standard stream.
void OpenStandardStreams();

// Whether the standard output was closed when OpenStandardStreams ran: what
// is meant for it then goes nowhere.
bool StandardOutputWasClosed();

// Makes a standard stream (stdout) write its bytes as written, without the
// platform's text line ends.
void UseBinaryMode(std::FILE* stream);

// The name as the console can show it: on Windows in its code page, with '?'
// for a character it lacks.
std::string NameForMessages(const std::string& name);

#ifdef _WIN32
// The program's arguments from wmain, as UTF-8.
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv);
#endif

// Which file a name leads to (device and inode; volume serial number and file
// index on Windows).
struct FileIdentity {
  bool known = false;
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
};

bool SameFile(const FileIdentity& a, const FileIdentity& b);

// The identity of the file the name leads to, links followed; unknown when
// there is none.
FileIdentity IdentityOf(const std::string& name);

// Reads what the stream has at hand, at most size bytes, waiting only until
// something comes (a pipe hands out each line as it is written): the count,
// 0 at the end, -1 with errno on an error. Nothing else may read the stream.
long ReadAvailable(std::FILE* stream, char* buffer, std::size_t size);

// Writes the bytes to a stream past its buffer: what the buffer holds goes
// first, then the bytes in as few system calls as the system takes, without
// a copy into the buffer. False with errno on an error.
bool WriteThrough(std::FILE* stream, const char* data, std::size_t size);

// The identity of the regular file a stream reads or writes; unknown for
// anything else (a terminal, a pipe, a device).
FileIdentity RegularFileIdentityOf(std::FILE* stream);

// Opens a file to read its bytes; nullptr and *error on failure (EISDIR for a
// folder). Sets *identity.
std::FILE* OpenForReading(const std::string& name, FileIdentity* identity, int* error);

// The name that the symbolic links at a name lead to; the name itself when it
// is no link.
std::string FollowLinks(const std::string& name);

enum class WriteTarget {
  kMissing,       // nothing of that name yet
  kWritableFile,  // a regular file that may be written
  kOther,         // a device, a FIFO, or a file that cannot be looked up or written
};

// What a new file takes over from the one it replaces (-1: as a plain
// create makes it).
struct KeptAttributes {
  int permissionBits = -1;
  long long owner = -1;
  long long group = -1;
};

// What writing to the name would meet; for a writable file also what a new
// file in its place keeps of it.
WriteTarget ProbeWriteTarget(const std::string& name, KeptAttributes* kept);

// Creates a file that must not exist yet (EEXIST otherwise), with the kept
// permission bits, and the owner and group where the process may give them.
std::FILE* CreateNewFile(const std::string& name, const KeptAttributes& kept, StreamMode mode,
                         int* error);

// Opens a file for writing from its start, as fopen's "w" does.
std::FILE* OpenForWriting(const std::string& name, StreamMode mode, int* error);

// Renames a file over another, replacing it.
bool RenameOver(const std::string& from, const std::string& to, int* error);

bool RemoveFile(const std::string& name);
bool IsFolder(const std::string& name);
// Something other than a folder is there (one look, links followed).
bool IsNonFolder(const std::string& name);

// The folder that a name names: ".", ".." and separators at its end
// resolved, links followed. For a name that is no folder, its links
// followed and the separators at its end dropped.
std::string FolderTarget(const std::string& name);

// The path of a file or folder with every link and "." or ".." resolved,
// for walking up the folders that hold it; "" when it cannot be told.
std::string ResolvedPath(const std::string& name);

// The permission bits of a folder, or -1 (none there, or on Windows).
int FolderPermissionBits(const std::string& name);

// Creates a folder: for the owner alone, or as a plain create makes it.
bool CreateFolder(const std::string& name, bool ownerOnly, int* error);

// Gives a file or folder the permission bits (nothing on Windows).
bool SetPermissionBits(const std::string& name, int permissionBits);

struct FolderEntry {
  std::string name;
  bool regularFile = false;  // not a folder, a link or a device
  FileIdentity identity;     // for regular files
};

// What a folder holds, "." and ".." left out.
bool ListFolder(const std::string& name, std::vector<FolderEntry>* entries, int* error);

// Renames a folder to a name that does not exist yet (EEXIST or ENOTEMPTY
// when one does).
bool RenameFolder(const std::string& from, const std::string& to, int* error);

// Swaps two folders at once; ENOSYS where the file system cannot.
bool ExchangeFolders(const std::string& a, const std::string& b, int* error);

// Removes a folder with everything in it.
bool RemoveFolderTree(const std::string& name);

// A number that differs between processes running side by side.
std::uint64_t ProcessNumber();
