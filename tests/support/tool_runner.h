#pragma once
// Runs the built cfgshow program in a scratch folder, as a user would.
#include <string>
#include <vector>

namespace cfgtest {

struct ToolRun {
  int exitStatus = -1;
  std::string standardError;        // line ends taken back to LF, as by ReadListing
  std::string standardOutput;       // likewise
  std::string standardOutputBytes;  // as written
};

// A fresh, empty folder for one test.
std::string ScratchFolder(const std::string& name);

// The built cfgshow program.
std::string ToolPath();

// The bundled example and its expected listing (LF line ends).
std::string ExampleFile();
std::string ExampleListing();

// Runs cfgshow (or the given copy of it) with the arguments, each quoted, from
// the given folder.
ToolRun RunTool(const std::string& folder, const std::vector<std::string>& arguments,
                const std::string& program = ToolPath());

// The same with the given bytes on the standard input.
ToolRun RunToolWithInput(const std::string& folder, const std::vector<std::string>& arguments,
                         const std::string& input);

// Copies a file into a folder, keeping its name; returns the copy's path.
std::string CopyInto(const std::string& file, const std::string& folder);

bool FileExists(const std::string& path);

// The names in a folder (not below it), sorted, and their number.
std::vector<std::string> EntriesIn(const std::string& folder);
std::size_t EntryCountIn(const std::string& folder);

// Every file and folder below the folder, sorted by path ("sub/" for a
// folder, "sub/a.ir: BYTES" for a file), to tell what a run changed.
std::vector<std::string> FolderContents(const std::string& folder);

// Sets or clears an environment variable for the tool runs that follow.
void SetEnvironment(const std::string& name, const std::string& value);
void ClearEnvironment(const std::string& name);

// The listing as written, with CRLF line ends taken back to LF where the
// platform writes text files that way.
std::string ReadListing(const std::string& path);

}  // namespace cfgtest
