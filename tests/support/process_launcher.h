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

struct ProcessEnd {
  int exitStatus = -1;  // -1 when a signal ended it
  int signal = 0;       // the signal that ended it, or 0
  std::string standardError;
};

class LaunchedProgram {
 public:
  LaunchedProgram(const std::string& folder, const std::vector<std::string>& arguments,
                  const LaunchSettings& settings, const std::string& program = ToolPath());
  ~LaunchedProgram();  // waits for the program when Wait was not called
  LaunchedProgram(const LaunchedProgram&) = delete;
  LaunchedProgram& operator=(const LaunchedProgram&) = delete;

  pid_t Pid() const { return pid_; }
  ProcessEnd Wait();

 private:
  pid_t pid_ = -1;
  std::string errorFile_;
};

// Launches the program and waits for its end.
ProcessEnd RunLaunched(const std::string& folder, const std::vector<std::string>& arguments,
                       const LaunchSettings& settings);

}  // namespace cfgtest
#endif
