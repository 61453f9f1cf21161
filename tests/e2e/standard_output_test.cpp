// Output meant for the standard output when there is none, or when it is the
// input: the program fails instead of losing the output or the input. POSIX
// only.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "tests/support/listing_capture.h"
#include "tests/support/process_launcher.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

// Serves both as an argument of --decode and, with a newline, as the content of codes.txt.
const std::string kCode = "0000 006D 0001 0000 0010 0010";

// Each way of writing to the standard output must notice that it is closed: the listing, an
// export, decoded codes, the version and the help. An ignored write error would end in status 0
// with the output lost.
TEST(StandardOutput, ClosedFailsWhatIsMeantForIt) {
  const std::string closed =
      "cfgshow: cannot write the standard output: " + std::string(std::strerror(EBADF)) + "\n";
  const std::vector<std::vector<std::string>> runs = {
      {"-o", "-", "remote.ccf"},
      {"-f", "lirc", "-o", "-", "remote.ccf"},
      {"--decode", kCode},
      {"--version"},
      {"--help"},
  };
  for (const std::vector<std::string>& arguments : runs) {
    const std::string folder = ScratchFolder("closed-output");
    CopyInto(ExampleFile(), folder);
    LaunchSettings settings;
    // Descriptor 1 is the standard output. The standard error stays open, so the message can still
    // be read.
    settings.closedDescriptors = {1};
    const ProcessEnd end = RunLaunched(folder, arguments, settings);
    EXPECT_EQ(end.exitStatus, kExitFileError) << arguments[0] << " " << arguments.back();
    EXPECT_EQ(end.standardError, closed) << arguments[0] << " " << arguments.back();
  }
}

// The last two rows give the input only as an open stream, without its name. The program can
// therefore not compare names but has to recognise that both ends are the same file.
TEST(StandardOutput, ThatIsTheInputIsRefused) {
  const struct {
    std::vector<std::string> arguments;
    const char* input;  // the file given as the standard input too, or ""
    const char* file;   // the file appended to as the standard output
    const char* message;
  } cases[] = {
      {{"-o", "-", "remote.ccf"},
       "",
       "remote.ccf",
       "cfgshow: the standard output: the listing would replace the input\n"},
      {{"-f", "broadlink", "-o", "-", "remote.ccf"},
       "",
       "remote.ccf",
       "cfgshow: the standard output: the export would replace the input\n"},
      {{"--decode"},
       "codes.txt",
       "codes.txt",
       "cfgshow: the standard output: the output would replace the input\n"},
      {{"--decode", "-o", "codes.txt"},
       "codes.txt",
       "",
       "cfgshow: codes.txt: the output would replace the input\n"},
  };
  for (const auto& c : cases) {
    const std::string folder = ScratchFolder("output-is-input");
    CopyInto(ExampleFile(), folder);
    // Written for each row, also where it plays no part, so that the check below can cover both
    // files.
    WriteFileBytes(folder + "/codes.txt", kCode + "\n");
    // The last argument names the files behind the standard input and the standard output; ""
    // leaves that stream without one.
    const ProcessEnd end =
        RunLaunched(folder, c.arguments, LaunchSettings(), ToolPath(), {c.input, c.file});
    EXPECT_EQ(end.exitStatus, kExitFileError) << c.message;
    EXPECT_EQ(end.standardError, c.message);
    // The output is opened for appending, so anything written before the refusal would show as
    // extra bytes at the end.
    EXPECT_EQ(ReadFileBytes(folder + "/remote.ccf"), ReadFileBytes(ExampleFile())) << c.message;
    EXPECT_EQ(ReadFileBytes(folder + "/codes.txt"), kCode + "\n") << c.message;
  }
}

}  // namespace
}  // namespace cfgtest
#endif
