// The 32-bit Windows build as a user meets it: a text listing with CRLF line
// ends, the usage message on the console, and where Quillon.dll is looked
// for. The programs are started directly with CreateProcess, so that the
// current folder of each run is exactly the one given.
#ifdef _WIN32
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver/driver.h"
#include "tests/support/listing_capture.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

namespace fs = std::filesystem;

const fs::path kTool = fs::path(CFGSHOW_BINARY).make_preferred();
const fs::path kStandIn = fs::path(CFGSHOW_STANDIN_DIR).make_preferred() / "Quillon.dll";
const fs::path kExamples = fs::path(CFGSHOW_EXAMPLES_DIR).make_preferred();

struct ProgramRun {
  DWORD exitCode = 0;
  std::string standardError;
};

ProgramRun RunProgram(const fs::path& program, const std::string& arguments, const fs::path& folder) {
  const fs::path errorFile = fs::path(ScratchFolder("windows-stderr")) / "stderr.out";
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE error = CreateFileA(errorFile.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = error;
  std::string commandLine = "\"" + program.string() + "\"";
  if (!arguments.empty()) commandLine += " " + arguments;
  PROCESS_INFORMATION process{};
  ProgramRun run;
  if (CreateProcessA(program.string().c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                     folder.string().c_str(), &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    ADD_FAILURE() << "cannot start " << program << ": error " << GetLastError();
    run.exitCode = ~DWORD{0};
  }
  CloseHandle(error);
  run.standardError = ReadFileBytes(errorFile.string());
  return run;
}

std::string WithCrLf(const std::string& text) {
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

std::size_t FilesIn(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A folder holding the example configuration file; returns its listing's path.
fs::path ExampleInput(const std::string& name) {
  const fs::path folder = ScratchFolder(name);
  fs::copy_file(kExamples / "remote.ccf", folder / "remote.ccf");
  return folder / "remote.txt";
}

TEST(WindowsBuild, ListsTheExampleWithCrLfLineEnds) {
  const std::string expected = ReadFileBytes((kExamples / "remote.expected.txt").string());
  ASSERT_NE(expected.find('\n'), std::string::npos) << "no expected listing in " << kExamples;
  ASSERT_EQ(expected.find('\r'), std::string::npos);
  const fs::path listing = ExampleInput("windows-example");
  const ProgramRun run = RunProgram(kTool, "remote.ccf", listing.parent_path());
  EXPECT_EQ(run.exitCode, DWORD{kExitListed});
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(ReadFileBytes(listing.string()), WithCrLf(expected));
}

TEST(WindowsBuild, WritesTheUsageMessageAsTextToStandardError) {
  const fs::path folder = ScratchFolder("windows-usage");
  for (const char* arguments : {"", "a.ccf b.ccf"}) {
    const ProgramRun run = RunProgram(kTool, arguments, folder);
    EXPECT_EQ(run.exitCode, DWORD{kExitUsage}) << arguments;
    EXPECT_EQ(run.standardError, "use: cfgshow filename\r\n") << arguments;
    EXPECT_EQ(FilesIn(folder), 0u) << "no listing may be created";
  }
}

// The stand-in reports one decode for every code; its line shows that the
// library was loaded and called.
constexpr char kStandInDecode[] = "\t\t(TEST):5\r\n";

class WindowsLibrarySearch : public testing::Test {
 protected:
  void SetUp() override {
    const fs::path script = fs::path(ScratchFolder("windows-script")) / "script.txt";
    WriteFileBytes(script.string(), "decode TEST|5|-1|-1|-1,-1,-1,-1|\n");
    SetEnvironment("CFGSHOW_STANDIN_SCRIPT", script.string());
  }
  void TearDown() override { ClearEnvironment("CFGSHOW_STANDIN_SCRIPT"); }
};

TEST_F(WindowsLibrarySearch, LoadsQuillonDllBesideTheProgram) {
  const fs::path programFolder = ScratchFolder("windows-beside");
  fs::copy_file(kTool, programFolder / kTool.filename());
  fs::copy_file(kStandIn, programFolder / "Quillon.dll");
  const fs::path listing = ExampleInput("windows-beside-input");
  const ProgramRun run = RunProgram(programFolder / kTool.filename(), "remote.ccf", listing.parent_path());
  EXPECT_EQ(run.exitCode, DWORD{kExitListed});
  EXPECT_NE(ReadFileBytes(listing.string()).find(kStandInDecode), std::string::npos);
}

TEST_F(WindowsLibrarySearch, IgnoresQuillonDllInTheCurrentFolder) {
  const fs::path currentFolder = ScratchFolder("windows-current");
  fs::copy_file(kStandIn, currentFolder / "Quillon.dll");
  const fs::path listing = ExampleInput("windows-current-input");
  const ProgramRun run = RunProgram(kTool, "\"" + (listing.parent_path() / "remote.ccf").string() + "\"",
                                    currentFolder);
  EXPECT_EQ(run.exitCode, DWORD{kExitListed});
  const std::string text = ReadFileBytes(listing.string());
  EXPECT_NE(text.find("freq="), std::string::npos) << "the example was not listed";
  EXPECT_EQ(text.find("\t\t("), std::string::npos) << "the library in the current folder was loaded";
  EXPECT_EQ(FilesIn(currentFolder), 1u);
}

}  // namespace
}  // namespace cfgtest
#endif
