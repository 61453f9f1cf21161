#include "tests/support/tool_runner.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/listing_capture.h"

#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace cfgtest {

namespace fs = std::filesystem;

namespace {

int ProcessId() {
#ifdef _WIN32
  return _getpid();
#else
  return getpid();
#endif
}

// The scratch folders of this process, removed when it ends: the listings
// and exports of the crafted cases run to hundreds of megabytes, and a
// suite run again and again must not fill the disk.
class ScratchFolders {
 public:
  ~ScratchFolders() {
    for (const fs::path& folder : folders_) {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  }
  void Add(const fs::path& folder) {
    if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end()) {
      folders_.push_back(folder);
    }
  }

 private:
  std::vector<fs::path> folders_;
};

}  // namespace

std::string ScratchFolder(const std::string& name) {
  static ScratchFolders made;
  const fs::path folder =
      fs::temp_directory_path() / ("cfgshow-test-" + std::to_string(ProcessId()) + "-" + name);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
  made.Add(folder);
  return folder.string();
}

bool FileExists(const std::string& path) { return fs::exists(fs::path(path)); }

std::vector<std::string> EntriesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::size_t EntryCountIn(const std::string& folder) { return EntriesIn(folder).size(); }

std::vector<std::string> FolderContents(const std::string& folder) {
  std::vector<std::string> contents;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string path = fs::relative(entry.path(), folder).generic_string();
    contents.push_back(entry.is_regular_file() ? path + ": " + ReadFileBytes(entry.path().string())
                                               : path + "/");
  }
  std::sort(contents.begin(), contents.end());
  return contents;
}

std::string ExampleFile() { return std::string(CFGSHOW_EXAMPLES_DIR) + "/remote.ccf"; }

std::string ExampleListing() { return std::string(CFGSHOW_EXAMPLES_DIR) + "/remote.expected.txt"; }

std::string ToolPath() { return fs::path(CFGSHOW_BINARY).make_preferred().string(); }

std::string CopyInto(const std::string& file, const std::string& folder) {
  const fs::path copy = fs::path(folder) / fs::path(file).filename();
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
  return copy.string();
}

namespace {

ToolRun Run(const std::string& folder, const std::vector<std::string>& arguments,
            const std::string& program, const std::string* input) {
  // One file per test process and run: ctest may run the test groups side
  // by side, a test may run the program from several threads at once, and
  // on Windows a file that one cmd.exe writes cannot be opened by another.
  static std::atomic<unsigned> runs{0};
  const std::string tag = std::to_string(ProcessId()) + "-" + std::to_string(runs++);
  const auto streamFile = [&tag](const char* stream) {
    const std::string name = std::string(stream) + "-" + tag + ".out";
    return (fs::temp_directory_path() / ("cfgshow-test-" + name)).string();
  };
  const std::string errorFile = streamFile("stderr");
  const std::string outputFile = streamFile("stdout");
  const std::string inputFile = streamFile("stdin");
  if (input != nullptr) WriteFileBytes(inputFile, *input);
#ifdef _WIN32
  const std::string changeFolder = "cd /d \"";  // cmd.exe's cd changes the drive only with /d
#else
  const std::string changeFolder = "cd \"";
#endif
  std::string command = changeFolder + folder + "\" && \"" + program + "\"";
  for (const std::string& argument : arguments) command += " \"" + argument + "\"";
  command += " >\"" + outputFile + "\" 2>\"" + errorFile + "\"";
  if (input != nullptr) command += " <\"" + inputFile + "\"";
#ifdef _WIN32
  // cmd.exe strips the outer quotes of a command line that starts with one.
  command = "\"" + command + "\"";
#endif
  const int status = std::system(command.c_str());
  ToolRun run;
#ifdef _WIN32
  run.exitStatus = status;
#else
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  run.standardError = ReadListing(errorFile);  // text streams too: CRLF on Windows
  run.standardOutput = ReadListing(outputFile);
  run.standardOutputBytes = ReadFileBytes(outputFile);
  std::error_code ignored;
  fs::remove(errorFile, ignored);
  fs::remove(outputFile, ignored);
  fs::remove(inputFile, ignored);
  return run;
}

}  // namespace

ToolRun RunTool(const std::string& folder, const std::vector<std::string>& arguments,
                const std::string& program) {
  return Run(folder, arguments, program, nullptr);
}

ToolRun RunToolWithInput(const std::string& folder, const std::vector<std::string>& arguments,
                         const std::string& input) {
  return Run(folder, arguments, ToolPath(), &input);
}

void SetEnvironment(const std::string& name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name.c_str(), value.c_str());
#else
  setenv(name.c_str(), value.c_str(), 1);
#endif
}

void ClearEnvironment(const std::string& name) {
#ifdef _WIN32
  _putenv_s(name.c_str(), "");
#else
  unsetenv(name.c_str());
#endif
}

std::string ReadListing(const std::string& path) {
#ifdef _WIN32
  return LfLineEnds(ReadFileBytes(path));
#else
  return ReadFileBytes(path);
#endif
}

}  // namespace cfgtest
