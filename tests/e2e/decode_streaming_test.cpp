// cfgshow --decode answers each line of its input as soon as the line is
// complete, while the input is still open. POSIX only.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "driver/driver.h"
#include "tests/support/process_launcher.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

// Bounded, so that a program that never answers fails the test.
constexpr auto kPatience = std::chrono::seconds(20);

// Reads from the pipe up to and including the next line feed; "" when none
// comes in time.
std::string ReadLine(int pipe) {
  std::string line;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < kPatience) {
    pollfd ready{pipe, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char c = 0;
    if (read(pipe, &c, 1) != 1) break;
    line += c;
    if (c == '\n') return line;
  }
  return "";
}

bool WriteLine(int pipe, const std::string& line) {
  const std::string text = line + "\n";
  return write(pipe, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

TEST(DecodeStreaming, AnswersEachLineBeforeTheNextIsWritten) {
  const std::string folder = ScratchFolder("decode-streaming");
  LaunchedProgram program(folder, {"--decode"}, LaunchSettings(), ToolPath(), {"", "", true});
  const struct {
    const char* code;
    const char* answer;
  } lines[] = {
      {"5000 0073 0000 0001 0003 000C", "(RC5):3:12\tfreq=36.0KHz\n"},
      {"6000 0000 0000 0001 0030 00D1", "(RC6):48:209\tfreq=36.0KHz\n"},
      {"900A 006D 0000 0001 04FB 08F7", "(NEC1):4:8\tfreq=38.4KHz\n"},
  };
  for (const auto& line : lines) {
    ASSERT_TRUE(WriteLine(program.InputPipe(), line.code));
    EXPECT_EQ(ReadLine(program.OutputPipe()), line.answer) << line.code;
  }
  program.CloseInput();
  const ProcessEnd end = program.Wait();
  EXPECT_EQ(end.exitStatus, kExitListed) << end.standardError;
}

}  // namespace
}  // namespace cfgtest
#endif
