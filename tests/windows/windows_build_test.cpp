// What is particular to the 32-bit Windows build: the listing and the usage
// message are text, so every line ends in CRLF. (The tests elsewhere compare
// them with CRLF taken back to LF.) The program is started directly with
// CreateProcess, so that its bytes on the standard error stream arrive as
// written.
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

// RunProgram starts the tool in a scratch folder and returns its exit code and raw error bytes;
// the tests compare these and the files left behind. Arguments are passed as one ready-made piece
// of command line, so a test can give none, several or a quoted one. Expected listings are stored
// with LF and pass through CrLfLineEnds before they are compared.
const fs::path kTool = ToolPath();
const fs::path kExamples = fs::path(CFGSHOW_EXAMPLES_DIR).make_preferred();

struct ProgramRun {
  DWORD exitCode = 0;
  std::string standardError;
};

// withOutput false: started without a standard output, as ">&-" would.
ProgramRun RunProgram(const fs::path& program, const std::string& arguments, const fs::path& folder,
                      bool withOutput = true) {
  const fs::path errorFile = fs::path(ScratchFolder("windows-stderr")) / "stderr.out";
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE error = CreateFileA(errorFile.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                             &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  // STARTF_USESTDHANDLES stays set, so a null here reaches the child as a missing output, not as
  // the parent's.
  startup.hStdOutput = withOutput ? GetStdHandle(STD_OUTPUT_HANDLE) : nullptr;
  startup.hStdError = error;
  // Only the program path is quoted here. The arguments are added as they stand, so callers quote
  // what must stay together, as the --decode case does with its code.
  std::string commandLine = "\"" + program.string() + "\"";
  if (!arguments.empty()) commandLine += " " + arguments;
  PROCESS_INFORMATION process{};
  ProgramRun run;
  // The command line goes in through data() because the call takes a writable buffer, not a
  // constant string.
  if (CreateProcessA(program.string().c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                     nullptr, folder.string().c_str(), &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    ADD_FAILURE() << "cannot start " << program << ": error " << GetLastError();
    // exitCode starts at 0, so a failed start has to overwrite it or it would look like a run that
    // ended with 0.
    run.exitCode = ~DWORD{0};
  }
  CloseHandle(error);
  run.standardError = ReadFileBytes(errorFile.string());
  return run;
}

// Counts direct entries, subfolders included, without going into them; the default-made iterator
// is the end.
std::size_t FilesIn(const fs::path& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(WindowsBuild, ListsTheExampleWithCrLfLineEnds) {
  const std::string expected = ReadFileBytes((kExamples / "remote.expected.txt").string());
  // These two checks fix the starting point as LF without any CR, so each CR in the text compared
  // below comes from CrLfLineEnds.
  ASSERT_NE(expected.find('\n'), std::string::npos) << "no expected listing in " << kExamples;
  ASSERT_EQ(expected.find('\r'), std::string::npos);
  const fs::path folder = ScratchFolder("windows-example");
  fs::copy_file(kExamples / "remote.ccf", folder / "remote.ccf");
  const ProgramRun run = RunProgram(kTool, "remote.ccf", folder);
  EXPECT_EQ(run.exitCode, DWORD{kExitListed});
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(ReadFileBytes((folder / "remote.txt").string()), CrLfLineEnds(expected));
}

TEST(WindowsBuild, WritesTheUsageMessageAsTextToStandardError) {
  const fs::path folder = ScratchFolder("windows-usage");
  // No argument and two arguments lie on either side of the single file name the tool wants. Both
  // runs share the folder, which must still be empty after each.
  for (const char* arguments : {"", "a.ccf b.ccf"}) {
    const ProgramRun run = RunProgram(kTool, arguments, folder);
    EXPECT_EQ(run.exitCode, DWORD{kExitUsage}) << arguments;
    EXPECT_EQ(run.standardError, "use: cfgshow filename\r\n") << arguments;
    EXPECT_EQ(FilesIn(folder), 0u) << "no listing may be created";
  }
}

TEST(WindowsBuild, FailsWhatIsMeantForAStandardOutputThatIsNotThere) {
  const fs::path folder = ScratchFolder("windows-no-output");
  fs::copy_file(kExamples / "remote.ccf", folder / "remote.ccf");
  // Three kinds of output bound for the standard output: the version, a listing sent there by "-o
  // -", and a decoded code.
  for (const char* arguments :
       {"--version", "-o - remote.ccf", "--decode \"0000 006D 0001 0000 0010 0010\""}) {
    const ProgramRun run = RunProgram(kTool, arguments, folder, false);
    EXPECT_EQ(run.exitCode, DWORD{kExitFileError}) << arguments;
    // The reason is built with strerror from EBADF, the error for a bad file descriptor, so its
    // wording is not fixed here.
    EXPECT_EQ(run.standardError, "cfgshow: cannot write the standard output: " +
                                     std::string(std::strerror(EBADF)) + "\r\n")
        << arguments;
  }
  // A listing to its file does not need one.
  const ProgramRun listed = RunProgram(kTool, "remote.ccf", folder, false);
  EXPECT_EQ(listed.exitCode, DWORD{kExitListed});
  // The two are the copied remote.ccf and the new listing, so the three failed runs before it left
  // no file either.
  EXPECT_EQ(FilesIn(folder), 2u);
}

}  // namespace
}  // namespace cfgtest
#endif
