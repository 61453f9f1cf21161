// A listing that cannot be finished leaves the old one as it was and no
// temporary file: a write that fails part-way, a full file system, a read
// error and a signal while the program is listing. POSIX only.
#ifndef _WIN32
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "driver/driver.h"
#include "tests/support/listing_capture.h"
#include "tests/support/process_launcher.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

namespace fs = std::filesystem;

const std::string kOldListing = "old listing\n";

// Waits for an event that the program brings about: bounded, so that a
// program that never gets there fails the test instead of hanging it.
constexpr auto kPatience = std::chrono::seconds(20);
constexpr auto kPollInterval = std::chrono::milliseconds(5);

// A folder with an old listing STEM.txt and, unless the test makes its own,
// the example as the input.
std::string FolderWithOldListing(const std::string& name, bool copyInput = true,
                                 const std::string& stem = "remote") {
  const std::string folder = ScratchFolder(name);
  if (copyInput) CopyInto(ExampleFile(), folder);
  WriteFileBytes(folder + "/" + stem + ".txt", kOldListing);
  return folder;
}

std::string Describe(const ProcessEnd& end) {
  return "exit " + std::to_string(end.exitStatus) + ", signal " + std::to_string(end.signal) +
         ", stderr: " + end.standardError;
}

// The hidden ".NAME.XXXXXX" beside the listing (NAME cut where it is long).
bool HasTemporaryListing(const std::string& folder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind('.', 0) == 0) return true;
  }
  return false;
}

TEST(InterruptedListing, AWriteThatFailsPartWayLeavesTheOldListing) {
  const struct {
    bool ignoreSignal;  // SIGXFSZ ignored: the write fails with EFBIG
    int exitStatus;
    int signal;
    std::string standardError;
  } cases[] = {
      {true, kExitFileError, 0,
       "cfgshow: cannot write remote.txt: " + std::string(std::strerror(EFBIG)) + "\n"},
      {false, -1, SIGXFSZ, ""},
  };
  for (const auto& c : cases) {
    const std::string folder = FolderWithOldListing("file-size-limit");
    LaunchSettings settings;
    settings.fileSizeLimitBytes = 1000;  // the listing has 9877
    if (c.ignoreSignal) settings.ignoredSignals = {SIGXFSZ};
    const ProcessEnd end = RunLaunched(folder, {"remote"}, settings);
    EXPECT_EQ(end.exitStatus, c.exitStatus) << Describe(end);
    EXPECT_EQ(end.signal, c.signal) << Describe(end);
    EXPECT_EQ(end.standardError, c.standardError);
    EXPECT_EQ(ReadFileBytes(folder + "/remote.txt"), kOldListing);
    EXPECT_EQ(EntryCountIn(folder), 2u) << "no temporary file may be left";
  }
}

// A small file system of its own, mounted in a user and mount namespace.
TEST(InterruptedListing, AFullFileSystemLeavesTheOldListing) {
  if (std::system("unshare --user --map-root-user --mount true 2>/dev/null") != 0) {
    GTEST_SKIP() << "no unprivileged mount namespaces here";
  }
  const std::string folder = ScratchFolder("full-file-system");
  fs::create_directory(folder + "/fs");
  // 16 KiB: room for the input and the old listing, not for the new one. The
  // outcome is written outside, as the file system goes with the namespace.
  WriteFileBytes(folder + "/run.sh",
                 "mount -t tmpfs -o size=16k tmpfs fs && cd fs && cp \"$1\" remote.ccf &&\n"
                 "printf 'old listing\\n' >remote.txt || exit 1\n"
                 "\"$2\" remote\n"
                 "echo \"status $?\"\n"
                 "ls -A\n"
                 "cat remote.txt\n");
  const std::string command = "cd \"" + folder +
                              "\" && unshare --user --map-root-user --mount sh run.sh \"" +
                              ExampleFile() + "\" \"" + ToolPath() + "\" >out 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFileBytes(folder + "/out");
  EXPECT_EQ(ReadFileBytes(folder + "/out"),
            "cfgshow: cannot write remote.txt: " + std::string(std::strerror(ENOSPC)) +
                "\nstatus 2\nremote.ccf\nremote.txt\n" + kOldListing);
}

#ifdef __linux__
TEST(InterruptedListing, AReadErrorLeavesTheOldListing) {
  const std::string folder = FolderWithOldListing("read-error", false);
  // The program's own memory, read from address 0: an I/O error.
  fs::create_symlink("/proc/self/mem", folder + "/remote.ccf");
  const ProcessEnd end = RunLaunched(folder, {"remote"}, LaunchSettings{});
  EXPECT_EQ(end.exitStatus, kExitFileError) << Describe(end);
  EXPECT_EQ(end.standardError,
            "cfgshow: cannot read remote.ccf: " + std::string(std::strerror(EIO)) + "\n");
  EXPECT_EQ(ReadFileBytes(folder + "/remote.txt"), kOldListing);
  EXPECT_EQ(EntryCountIn(folder), 2u);
}
#endif

// Opens the writing end of the FIFO once the program has opened it to read.
int OpenFifoForWriting(const std::string& fifo) {
  for (auto start = std::chrono::steady_clock::now();
       std::chrono::steady_clock::now() - start < kPatience;
       std::this_thread::sleep_for(kPollInterval)) {
    const int descriptor = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (descriptor >= 0) {
      fcntl(descriptor, F_SETFL, 0);
      return descriptor;
    }
  }
  return -1;
}

bool WaitForTemporaryListing(const std::string& folder) {
  for (auto start = std::chrono::steady_clock::now();
       std::chrono::steady_clock::now() - start < kPatience;
       std::this_thread::sleep_for(kPollInterval)) {
    if (HasTemporaryListing(folder)) return true;
  }
  return false;
}

void WriteAll(int descriptor, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
    ASSERT_GT(written, 0) << std::strerror(errno);
    done += static_cast<std::size_t>(written);
  }
}

// The input is a FIFO that the test feeds: the program is certainly in the
// middle of its listing, with the temporary file made, when the signal comes.
TEST(InterruptedListing, ASignalLeavesTheOldListingUnlessIgnoredAtTheStart) {
  // The longest name a listing may have (its hidden name is cut short).
  const std::string longest(251, 'r');
  const struct {
    int signal;
    bool ignoredAtStart;
    std::string stem;
  } cases[] = {{SIGINT, false, "remote"},
               {SIGTERM, false, "remote"},
               {SIGHUP, false, "remote"},
               {SIGINT, true, "remote"},
               {SIGINT, false, longest}};
  const std::string input = ReadFileBytes(ExampleFile());
  for (const auto& c : cases) {
    const std::string name = std::string(strsignal(c.signal)) +
                             (c.ignoredAtStart ? ", ignored" : "") + ", " +
                             std::to_string(c.stem.size() + 4) + "-byte listing name";
    const std::string folder = FolderWithOldListing("signal", false, c.stem);
    ASSERT_EQ(mkfifo((folder + "/" + c.stem + ".ccf").c_str(), 0600), 0);
    LaunchSettings settings;
    if (c.ignoredAtStart) settings.ignoredSignals = {c.signal};
    LaunchedProgram program(folder, {c.stem}, settings);
    const int fifo = OpenFifoForWriting(folder + "/" + c.stem + ".ccf");
    ASSERT_GE(fifo, 0) << name << ": the program never opened its input";
    WriteAll(fifo, input.substr(0, input.size() / 2));
    ASSERT_TRUE(WaitForTemporaryListing(folder)) << name;
    ASSERT_EQ(kill(program.Pid(), c.signal), 0);
    if (c.ignoredAtStart) WriteAll(fifo, input.substr(input.size() / 2));
    close(fifo);
    const ProcessEnd end = program.Wait();
    const std::string listing = folder + "/" + c.stem + ".txt";
    if (c.ignoredAtStart) {
      EXPECT_EQ(end.exitStatus, kExitListed) << name << ": " << Describe(end);
      EXPECT_EQ(ReadFileBytes(listing), ReadFileBytes(ExampleListing())) << name;
    } else {
      EXPECT_EQ(end.signal, c.signal) << name << ": " << Describe(end);
      EXPECT_EQ(ReadFileBytes(listing), kOldListing) << name;
    }
    EXPECT_EQ(EntryCountIn(folder), 2u) << name << ": no temporary file may be left";
  }
}

}  // namespace
}  // namespace cfgtest
#endif
