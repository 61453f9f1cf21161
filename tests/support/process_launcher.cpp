#ifndef _WIN32
#include "tests/support/process_launcher.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "tests/support/listing_capture.h"

namespace cfgtest {

namespace {

constexpr uid_t kNobody = 65534;
constexpr int kCannotStart = 127;

}  // namespace

LaunchedProgram::LaunchedProgram(const std::string& folder,
                                 const std::vector<std::string>& arguments,
                                 const LaunchSettings& settings, const std::string& program,
                                 const LaunchStreams& streams) {
  static int launches = 0;
  errorFile_ = ScratchFolder("launch-" + std::to_string(++launches)) + "/stderr.out";
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  const bool dropPrivileges = settings.unprivileged && geteuid() == 0;
  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  if (streams.pipes && (pipe(input) != 0 || pipe(output) != 0)) return;
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ != 0) {
    if (streams.pipes) {
      close(input[0]);
      close(output[1]);
      inputPipe_ = input[1];
      outputPipe_ = output[0];
    }
    return;
  }
  // The child: async-signal-safe calls only, up to the exec.
  const int error = open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (error < 0 || chdir(folder.c_str()) != 0) _exit(kCannotStart);
  dup2(error, 2);
  close(error);
  if (streams.pipes) {
    dup2(input[0], 0);
    dup2(output[1], 1);
    for (int end : {input[0], input[1], output[0], output[1]}) close(end);
  }
  if (!streams.input.empty()) {
    const int file = open(streams.input.c_str(), O_RDONLY);
    if (file < 0) _exit(kCannotStart);
    dup2(file, 0);
    close(file);
  }
  if (!streams.output.empty()) {
    const int file = open(streams.output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (file < 0) _exit(kCannotStart);
    dup2(file, 1);
    close(file);
  }
  for (int descriptor : settings.closedDescriptors) close(descriptor);
  for (int signalNumber : settings.ignoredSignals) signal(signalNumber, SIG_IGN);
  if (settings.fileSizeLimitBytes >= 0) {
    const rlimit limit = {static_cast<rlim_t>(settings.fileSizeLimitBytes),
                          static_cast<rlim_t>(settings.fileSizeLimitBytes)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(kCannotStart);
  }
  if (dropPrivileges &&
      (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
    _exit(kCannotStart);
  }
  execv(argv[0], argv.data());
  _exit(kCannotStart);
}

LaunchedProgram::~LaunchedProgram() {
  if (pid_ > 0) Wait();
}

void LaunchedProgram::CloseInput() {
  if (inputPipe_ >= 0) close(inputPipe_);
  inputPipe_ = -1;
}

ProcessEnd LaunchedProgram::Wait() {
  CloseInput();
  if (outputPipe_ >= 0) close(outputPipe_);
  outputPipe_ = -1;
  ProcessEnd end;
  int status = 0;
  if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) {
    if (WIFEXITED(status)) end.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  }
  pid_ = -1;
  end.standardError = ReadFileBytes(errorFile_);
  return end;
}

ProcessEnd RunLaunched(const std::string& folder, const std::vector<std::string>& arguments,
                       const LaunchSettings& settings, const LaunchStreams& streams) {
  return LaunchedProgram(folder, arguments, settings, ToolPath(), streams).Wait();
}

}  // namespace cfgtest
#endif
