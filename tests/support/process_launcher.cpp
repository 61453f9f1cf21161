/*
 * Starts a program as a child process on POSIX systems, with chosen streams, limits and user, and
 * reports how it ended. The LaunchedProgram constructor forks, and the child sets itself up and
 * runs the program; Wait closes the pipes, collects the child and reads its standard error from a
 * file. For a run without root's rights, ProgramForUnprivilegedRuns is asked first for a program
 * path that the other user can run.
 */
#ifndef _WIN32
#include "tests/support/process_launcher.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tests/support/listing_capture.h"

namespace cfgtest {

namespace {

constexpr uid_t kNobody = 65534;
constexpr int kCannotStart = 127;

bool DropPrivileges() {
  // The groups go first: once setuid has given up root, the process may no longer change them.
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

// What keeps the unprivileged user from running the program from the folder,
// found by a child that becomes that user the way a launch does (it enters the
// folder first, as root); "" when nothing does.
std::string WhatKeepsNobodyFrom(const std::string& folder, const std::string& program) {
  enum : int { kCanRun, kNoSuchUser, kFolderOutOfReach, kProgramOutOfReach };
  // Writes out buffered output, so that the child does not start with a second copy of it.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return "cannot start a process to try";
  if (child == 0) {
    if (chdir(folder.c_str()) != 0 || !DropPrivileges()) _exit(kNoSuchUser);
    // The child is already inside, so this asks about the folder's own rights, not about the path
    // that leads to it.
    if (access(".", R_OK | X_OK) != 0) _exit(kFolderOutOfReach);
    _exit(access(program.c_str(), X_OK) == 0 ? kCanRun : kProgramOutOfReach);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return "the try failed";
  const std::string user = "user " + std::to_string(kNobody);
  switch (WEXITSTATUS(status)) {
    case kCanRun:
      return "";
    case kNoSuchUser:
      return "root cannot become " + user + " here";
    case kFolderOutOfReach:
      return user + " cannot enter the test's folder " + folder;
    default:
      return user + " cannot reach " + program + " (is the temporary folder open to all?)";
  }
}

// A copy of the built program in a folder of mode 0755 under the temporary
// folder, made once per test process.
std::string ProgramCopyForEveryone() {
  static const std::string copy = [] {
    namespace fs = std::filesystem;
    const std::string folder = ScratchFolder("program-for-everyone");
    const std::string program = CopyInto(ToolPath(), folder);
    // Errors are not reported here; if the rights are missing, WhatKeepsNobodyFrom finds that out.
    std::error_code ignored;
    fs::permissions(folder, fs::perms(0755), ignored);
    fs::permissions(program, fs::perms(0755), ignored);
    return program;
  }();
  return copy;
}

}  // namespace

// An empty result means that no such run is possible, with the reason in whyNot. When the tests do
// not run as root, whyNot is left untouched.
std::string ProgramForUnprivilegedRuns(const std::string& folder, std::string* whyNot) {
  if (geteuid() != 0) return ToolPath();  // the tests' own user is unprivileged
  const std::string program = ProgramCopyForEveryone();
  *whyNot = WhatKeepsNobodyFrom(folder, program);
  return whyNot->empty() ? program : "";
}

LaunchedProgram::LaunchedProgram(const std::string& folder,
                                 const std::vector<std::string>& arguments,
                                 const LaunchSettings& settings, const std::string& program,
                                 const LaunchStreams& streams) {
  static int launches = 0;
  errorFile_ = ScratchFolder("launch-" + std::to_string(++launches)) + "/stderr.out";
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into words, which must not change from here to the exec.
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  const bool dropPrivileges = settings.unprivileged && geteuid() == 0;
  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  if (streams.pipes && (pipe(input) != 0 || pipe(output) != 0)) return;
  std::fflush(nullptr);
  pid_ = fork();
  // Taken by the parent, and also when fork fails; Wait then has no child to wait for.
  if (pid_ != 0) {
    if (streams.pipes) {
      // As long as the parent held the output's writing end, it would never see the end of the
      // output.
      close(input[0]);
      close(output[1]);
      inputPipe_ = input[1];
      outputPipe_ = output[0];
    }
    return;
  }
  // The child: async-signal-safe calls only, up to the exec.
  const int error = open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  // The error file is opened before the folder changes, the input and output files after it:
  // relative names of those two count from the folder.
  if (error < 0 || chdir(folder.c_str()) != 0) _exit(kCannotStart);
  dup2(error, 2);
  close(error);
  if (streams.pipes) {
    dup2(input[0], 0);
    dup2(output[1], 1);
    // A copy of the input's writing end left in the child would keep it from ever seeing the end
    // of its input.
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
  // After the redirections, so that a standard stream can be closed as well.
  for (int descriptor : settings.closedDescriptors) close(descriptor);
  // An ignored signal stays ignored across the exec.
  for (int signalNumber : settings.ignoredSignals) signal(signalNumber, SIG_IGN);
  // A negative limit means none.
  if (settings.fileSizeLimitBytes >= 0) {
    const rlimit limit = {static_cast<rlim_t>(settings.fileSizeLimitBytes),
                          static_cast<rlim_t>(settings.fileSizeLimitBytes)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(kCannotStart);
  }
  // Last, so that the files above are still opened with root's rights.
  if (dropPrivileges && !DropPrivileges()) _exit(kCannotStart);
  execv(argv[0], argv.data());
  // Reached only when the exec fails; the status is the same as for a failed setup.
  _exit(kCannotStart);
}

LaunchedProgram::~LaunchedProgram() {
  // Wait resets pid_, so a child that was already waited for is not waited for twice.
  if (pid_ > 0) Wait();
}

void LaunchedProgram::CloseInput() {
  if (inputPipe_ >= 0) close(inputPipe_);
  inputPipe_ = -1;
}

// Closes the input first, since a child that reads to its end would otherwise never finish. The
// output pipe is closed too, so whatever is wanted from it must be read before this call.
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
  // Read after the child has ended, when the file is complete.
  end.standardError = ReadFileBytes(errorFile_);
  return end;
}

ProcessEnd RunLaunched(const std::string& folder, const std::vector<std::string>& arguments,
                       const LaunchSettings& settings, const std::string& program,
                       const LaunchStreams& streams) {
  return LaunchedProgram(folder, arguments, settings, program, streams).Wait();
}

}  // namespace cfgtest
#endif
