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

// What writing to the name would meet; for a writable file also its
// permission bits.
WriteTarget ProbeWriteTarget(const std::string& name, int* permissionBits);

// Creates a file that must not exist yet (EEXIST otherwise), with the given
// permission bits, or those of a plain create when they are negative.
std::FILE* CreateNewFile(const std::string& name, int permissionBits, StreamMode mode, int* error);

// Opens a file for writing from its start, as fopen's "w" does.
std::FILE* OpenForWriting(const std::string& name, StreamMode mode, int* error);

// Renames a file over another, replacing it.
bool RenameOver(const std::string& from, const std::string& to, int* error);

bool RemoveFile(const std::string& name);
bool IsFolder(const std::string& name);
bool CreateFolder(const std::string& name, int* error);

// Renames a folder to a name that does not exist yet.
bool RenameFolder(const std::string& from, const std::string& to, int* error);

// Removes a folder with everything in it.
bool RemoveFolderTree(const std::string& name);

// A number that differs between processes running side by side.
std::uint64_t ProcessNumber();
