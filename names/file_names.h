#pragma once
#include <cstddef>
#include <string>

// How a path is split into folders: on Windows a '\' and a drive's ':' end a
// component too.
enum class PathStyle { kPosix, kWindows };
#ifdef _WIN32
constexpr PathStyle kNativePathStyle = PathStyle::kWindows;
constexpr char kFolderSeparator[] = "\\";  // also in "\\?\C:\..." names, where '/' is not
#else
constexpr PathStyle kNativePathStyle = PathStyle::kPosix;
constexpr char kFolderSeparator[] = "/";
#endif

// How the file system counts the length of a name: in bytes (Linux), in
// UTF-16 code units (Windows).
enum class NameUnits { kBytes, kUtf16 };
#ifdef _WIN32
constexpr NameUnits kNativeNameUnits = NameUnits::kUtf16;
#else
constexpr NameUnits kNativeNameUnits = NameUnits::kBytes;
#endif
// The longest name of a file or folder, in those units.
constexpr std::size_t kLongestEntryName = 255;

// The extension of the configuration file and of the text listing.
constexpr char kConfigExtension[] = ".ccf";
constexpr char kListingExtension[] = ".txt";

// Offset of the path's last component: just past its last separator.
std::size_t LastComponentStart(const std::string& path, PathStyle style = kNativePathStyle);

// The configuration file to read: the argument, with ".ccf" appended when its
// last component has no extension.
std::string InputFileName(const std::string& argument, PathStyle style = kNativePathStyle);

// The output beside it: the argument without the extension of its last
// component, plus the given extension (".txt" for the listing).
std::string OutputFileName(const std::string& argument, const std::string& extension,
                           PathStyle style = kNativePathStyle);

// The UTF-8 name cut at a character boundary so that it takes at most room
// units (a byte that starts no character counts as one).
std::string CutName(const std::string& name, std::size_t room, NameUnits units = kNativeNameUnits);
