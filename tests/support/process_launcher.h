#pragma once
// Starts the built program as a child process in a setting of its own: some
// descriptors closed, some signals ignored, a file size limit, or as an
// unprivileged user. POSIX only.
#ifndef _WIN32
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/tool_runner.h"

namespace cfgtest {

struct LaunchSettings {
  std::vector<int> closedDescriptors;  // closed before the program starts
  std::vector<int> ignoredSignals;     // ignored when it starts
  long long fileSizeLimitBytes = -1;   // RLIMIT_FSIZE; negative: unchanged
  bool unprivileged = false;           // when run as root: as the user nobody
};

// The program's standard input and output, when not the test's own.
struct LaunchStreams {
  // Files in the folder (the output appended to, as ">>" does); "": the
  // test's own.
  std::string input;
  std::string output;
  // Pipes for both instead, which the test writes and reads as it goes.
  bool pipes = false;
};

struct ProcessEnd {
  int exitStatus = -1;  // -1 when a signal ended it
  int signal = 0;       // the signal that ended it, or 0
  std::string standardError;
};

class LaunchedProgram {
 public:
  LaunchedProgram(const std::string& folder, const std::vector<std::string>& arguments,
                  const LaunchSettings& settings, const std::string& program = ToolPath(),
                  const LaunchStreams& streams = LaunchStreams());
  ~LaunchedProgram();  // waits for the program when Wait was not called
  LaunchedProgram(const LaunchedProgram&) = delete;
  LaunchedProgram& operator=(const LaunchedProgram&) = delete;

  pid_t Pid() const { return pid_; }
  // With LaunchStreams::pipes: the ends the test writes to and reads from
  // (-1 once closed).
  int InputPipe() const { return inputPipe_; }
  int OutputPipe() const { return outputPipe_; }
  void CloseInput();
  ProcessEnd Wait();

 private:
  pid_t pid_ = -1;
  int inputPipe_ = -1;
  int outputPipe_ = -1;
  std::string errorFile_;
};

// The program for a launch with `unprivileged` from the folder: the built
// program itself, or, when the tests run as root, a copy of it in a folder of
// its own that the unprivileged user may enter (the build folder may lie in
// one that user cannot reach, such as root's home or a folder of mktemp -d).
// "" and the reason in *whyNot when that user cannot run it from the folder
// here: the caller skips its test then.
std::string ProgramForUnprivilegedRuns(const std::string& folder, std::string* whyNot);

// Launches the program and waits for its end.
ProcessEnd RunLaunched(const std::string& folder, const std::vector<std::string>& arguments,
                       const LaunchSettings& settings, const std::string& program = ToolPath(),
                       const LaunchStreams& streams = LaunchStreams());

}  // namespace cfgtest
#endif
