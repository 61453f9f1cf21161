// File names outside the ANSI code page: the program takes its arguments as
// wide characters and opens, creates and replaces files with the wide calls.
// It is started with CreateProcessW, as a shell would start it.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "driver/driver.h"
#include "tests/support/listing_capture.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

namespace fs = std::filesystem;

// Each test starts the tool in a scratch folder through RunWithWideArgument, then judges it by
// exit code, captured error bytes and the files in that folder. Names stand as UTF-8 literals and
// fs::u8path turns them wide just before use. Files with such names are read back by ReadWide,
// while the plainly named ones go through the narrow helpers.
const fs::path kExamples = fs::path(CFGSHOW_EXAMPLES_DIR).make_preferred();

// If the process cannot be started, exitCode stays 0xFFFFFFFF instead of reading as 0.
struct WideRun {
  DWORD exitCode = ~DWORD{0};
  std::string standardError;  // as written, CR LF line ends included
};

WideRun RunWithWideArgument(const std::string& argument, const fs::path& folder) {
  const fs::path errorFile = fs::path(ScratchFolder("unicode-stderr")) / "stderr.out";
  // TRUE makes the handle inheritable; the child gets it only because CreateProcessW is also told
  // to inherit handles.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE error = CreateFileW(errorFile.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                             &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // With this flag the child takes all three standard handles from startup, so input and output
  // must be filled in too.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = error;
  const std::wstring program = fs::path(ToolPath()).wstring();
  // The quotes keep spaces inside one argument. Nothing is escaped, so an argument must not hold a
  // quote or end in a backslash.
  std::wstring commandLine = L"\"" + program + L"\" \"" + fs::u8path(argument).wstring() + L"\"";
  PROCESS_INFORMATION process{};
  WideRun run;
  if (CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                     folder.wstring().c_str(), &startup, &process)) {
    // Without the wait the exit code could read as STILL_ACTIVE and the error file could be
    // incomplete.
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    ADD_FAILURE() << "cannot start " << ToolPath() << ": error " << GetLastError();
  }
  CloseHandle(error);
  run.standardError = ReadFileBytes(errorFile.string());
  return run;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadWide(const fs::path& path) {
  std::FILE* file = _wfopen(path.wstring().c_str(), L"rb");
  std::string bytes;
  if (file == nullptr) return bytes;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    bytes.append(buffer, n);
  std::fclose(file);
  return bytes;
}

TEST(UnicodeNames, ListsFilesWhoseNamesTheAnsiCodePageLacks) {
  const struct {
    const char* argument;  // UTF-8
    const char* input;
    const char* listing;
  } cases[] = {
      {"τηλεχειριστήριο", "τηλεχειριστήριο.ccf", "τηλεχειριστήριο.txt"},
      {"遥控器/電視.ccf", "遥控器/電視.ccf", "遥控器/電視.txt"},
      {"ψ.δ\\remote", "ψ.δ/remote.ccf", "ψ.δ/remote.txt"},
  };
  const std::string expected =
      CrLfLineEnds(ReadFileBytes((kExamples / "remote.expected.txt").string()));
  // The first and third arguments lack the extension that their input files carry. In the third,
  // the dot belongs to the folder, so "remote" still counts as having none.
  for (const auto& c : cases) {
    const fs::path folder = ScratchFolder("unicode-names");
    const fs::path input = folder / fs::u8path(c.input);
    fs::create_directories(input.parent_path());
    fs::copy_file(kExamples / "remote.ccf", input);
    const WideRun run = RunWithWideArgument(c.argument, folder);
    EXPECT_EQ(run.exitCode, DWORD{kExitListed}) << c.input << ": " << run.standardError;
    EXPECT_EQ(run.standardError, "") << c.input;
    EXPECT_EQ(ReadWide(folder / fs::u8path(c.listing)), expected) << c.input;
  }
}

TEST(UnicodeNames, MessagesNameTheFileOnOneLine) {
  const fs::path folder = ScratchFolder("unicode-messages");
  WriteFileBytes((folder / "notes.txt").string(), "my own notes\n");
  const WideRun run = RunWithWideArgument("σημειώσεις.old", folder);
  EXPECT_EQ(run.exitCode, DWORD{kExitFileError});
  const std::string start = "cfgshow: cannot open ";
  const std::string end = ".old: " + std::string(std::strerror(ENOENT)) + "\r\n";
  // Strictly greater, so some text must stand between start and end. It also keeps the size
  // subtraction below from wrapping round.
  ASSERT_GT(run.standardError.size(), start.size() + end.size()) << run.standardError;
  EXPECT_EQ(run.standardError.substr(0, start.size()), start);
  EXPECT_EQ(run.standardError.substr(run.standardError.size() - end.size()), end);
  // The first line feed is also the last byte, so the message is a single line.
  EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1);
  // The one entry is notes.txt, so the failed run added no file.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace cfgtest
#endif
