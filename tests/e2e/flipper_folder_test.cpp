// The Flipper export's folder replaces an old one only when that holds
// nothing but ".ir" files and not the input, whatever name leads to it; it
// keeps the old folder's permission bits; exports to one folder side by side
// each end whole and leave nothing beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "driver/driver.h"
#include "tests/support/crafted_configs.h"
#include "tests/support/listing_capture.h"
#include "tests/support/tool_runner.h"

#ifndef _WIN32
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "tests/support/process_launcher.h"
#endif

namespace cfgtest {
namespace {

namespace fs = std::filesystem;

// The example's devices, each a file of the export.
const std::vector<std::string> kExampleFiles = {"Amplifier.ir", "Cable.ir",     "DVD.ir",
                                                "Home.ir",      "Satellite.ir", "TV.ir",
                                                "VCR.ir",       "Watch_TV.ir"};
const std::string kCode = "0000 006D 0001 0000 0010 0010";

// A scratch folder with the folder "work", where the program runs: it holds
// the example as remote.ccf, "docs" with other files, "v" of ".ir" files
// only and "r.flipper" with a copy of the input.
std::string Prepare(const std::string& name) {
  const std::string scratch = ScratchFolder(name);
  const std::string work = scratch + "/work";
  fs::create_directories(work + "/docs/sub");
  WriteFileBytes(work + "/docs/notes.txt", "my notes\n");
  fs::create_directory(work + "/v");
  WriteFileBytes(work + "/v/Old.ir", "Filetype: IR signals file\n");
  fs::create_directory(work + "/r.flipper");
  CopyInto(ExampleFile(), work);
  CopyInto(ExampleFile(), work + "/r.flipper");
  return work;
}

TEST(FlipperFolder, ReplacesOnlyAFolderOfIrFilesThatDoesNotHoldTheInput) {
  const struct {
    std::vector<std::string> arguments;  // "{work}" stands for the folder's full path
    int exitStatus;
    std::string message;   // the whole standard error stream of a refusal
    const char* replaced;  // the folder replaced, or "" when nothing may change
  } cases[] = {
      {{"-f", "flipper", "-o", "docs", "remote.ccf"},
       kExitFileError,
       "cfgshow: docs holds other files: not replaced\n",
       ""},
      {{"-f", "flipper", "-o", "{work}", "remote.ccf"},
       kExitFileError,
       "cfgshow: {work}: the export would replace the input\n",
       ""},
      {{"-f", "flipper", "-o", "../work", "remote.ccf"},
       kExitFileError,
       "cfgshow: ../work: the export would replace the input\n",
       ""},
      {{"-f", "flipper", "-o", ".", "remote.ccf"},
       kExitFileError,
       "cfgshow: .: the export would replace the input\n",
       ""},
      {{"-f", "flipper", "-o", "r.flipper", "r.flipper/remote.ccf"},
       kExitFileError,
       "cfgshow: r.flipper: the export would replace the input\n",
       ""},
      // Decoded codes are one device, whose export is one file.
      {{"--decode", "-f", "flipper", "-o", "docs", kCode},
       kExitFileError,
       "cfgshow: docs is a folder: the Flipper export of decoded codes is one file\n",
       ""},
      {{"--decode", "-f", "flipper", "-o", "v/", kCode},
       kExitFileError,
       "cfgshow: v/ is a folder: the Flipper export of decoded codes is one file\n",
       ""},
      {{"-f", "flipper", "-o", "v", "remote.ccf"}, kExitListed, "", "v"},
      {{"-f", "flipper", "-o", "v/", "remote.ccf"}, kExitListed, "", "v"},
  };
  for (const auto& c : cases) {
    const std::string work = Prepare("flipper-folder");
    std::vector<std::string> arguments = c.arguments;
    std::string message = c.message;
    const std::string full = fs::path(work).make_preferred().string();
    for (std::string& argument : arguments) {
      if (argument == "{work}") argument = full;
    }
    if (message.find("{work}") != std::string::npos)
      message.replace(message.find("{work}"), 6, full);
    const std::string what = arguments[arguments.size() - 2] + " " + arguments.back();
    const std::vector<std::string> before = FolderContents(work);
    const ToolRun run = RunTool(work, arguments);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << what << ": " << run.standardError;
    if (c.exitStatus != kExitListed) {
      EXPECT_EQ(run.standardError, message) << what;
      EXPECT_EQ(FolderContents(work), before) << what;
      continue;
    }
    EXPECT_EQ(EntriesIn(work + "/" + c.replaced), kExampleFiles) << what;
    // Nothing beside it: no hidden folder of the export, none moved aside.
    EXPECT_EQ(EntriesIn(work), (std::vector<std::string>{"docs", "r.flipper", "remote.ccf", "v"}))
        << what;
  }
}

#ifndef _WIN32
TEST(FlipperFolder, SeesTheInputThroughLinksAndKeepsTheFolderMode) {
  const std::string work = Prepare("flipper-folder-links");
  fs::create_symlink("r.flipper/remote.ccf", work + "/link.ccf");
  fs::create_symlink("r.flipper", work + "/linked.flipper");
  const std::vector<std::string> before = FolderContents(work);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-f", "flipper", "-o", "r.flipper", "link.ccf"},
        std::vector<std::string>{"-f", "flipper", "-o", "linked.flipper",
                                 "r.flipper/remote.ccf"}}) {
    const ToolRun run = RunTool(work, arguments);
    EXPECT_EQ(run.exitStatus, kExitFileError) << arguments[3];
    EXPECT_EQ(run.standardError,
              "cfgshow: " + arguments[3] + ": the export would replace the input\n");
    EXPECT_EQ(FolderContents(work), before) << arguments[3];
  }
  for (const fs::perms mode : {fs::perms::owner_all, fs::perms::owner_all | fs::perms::group_read |
                                                         fs::perms::group_exec}) {
    fs::permissions(work + "/v", mode);
    const ToolRun run = RunTool(work, {"-f", "flipper", "-o", "v", "remote.ccf"});
    EXPECT_EQ(run.exitStatus, kExitListed) << run.standardError;
    EXPECT_EQ(fs::status(work + "/v").permissions(), mode);
    EXPECT_EQ(EntriesIn(work + "/v"), kExampleFiles);
  }
}
#endif

TEST(FlipperFolder, WritesMoreFilesThanAProcessMayHaveOpen) {
  // Each file is closed once written (under wine a process may have about
  // 500 open, natively the limit is lowered for the run).
  constexpr int kDevices = 600;
  const std::string folder = ScratchFolder("flipper-many-files");
  const std::vector<std::uint8_t> bytes = BuildManyNamedDevices(kDevices, 1).Bytes();
  WriteFileBytes(folder + "/many.ccf", std::string(bytes.begin(), bytes.end()));
#ifndef _WIN32
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit lowered = saved;
  lowered.rlim_cur = 128;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
#endif
  const ToolRun run = RunTool(folder, {"-f", "flipper", "many.ccf"});
#ifndef _WIN32
  setrlimit(RLIMIT_NOFILE, &saved);
#endif
  EXPECT_EQ(run.exitStatus, kExitListed) << run.standardError.substr(0, 2000);
  EXPECT_EQ(EntriesIn(folder + "/many.flipper").size(), static_cast<std::size_t>(kDevices));
}

#ifndef _WIN32
TEST(FlipperFolder, AFileThatCannotBeWrittenIsNamedAndTheOldFolderStays) {
  const std::string work = Prepare("flipper-write-error");
  const std::vector<std::string> before = FolderContents(work);
  LaunchSettings settings;
  // The example's largest file has more, its messages (a file too) less.
  settings.fileSizeLimitBytes = 700;
  settings.ignoredSignals = {SIGXFSZ};
  const ProcessEnd end = RunLaunched(work, {"-f", "flipper", "-o", "v", "remote.ccf"}, settings);
  EXPECT_EQ(end.exitStatus, kExitFileError);
  // The last line names the file that could not be written.
  const std::string& messages = end.standardError;
  const std::string last = messages.substr(messages.rfind('\n', messages.size() - 2) + 1);
  const std::string tooLarge = ".ir: " + std::string(std::strerror(EFBIG)) + "\n";
  EXPECT_EQ(last.rfind("cfgshow: cannot write v/", 0), 0u) << messages;
  ASSERT_GT(last.size(), tooLarge.size());
  EXPECT_EQ(last.substr(last.size() - tooLarge.size()), tooLarge) << messages;
  EXPECT_EQ(FolderContents(work), before);
}
#endif

TEST(FlipperFolder, ExportsSideBySideEachEndWholeAndLeaveNothingBeside) {
#ifdef _WIN32
  constexpr int kRounds = 10;  // each run under wine takes a good part of a second
#else
  constexpr int kRounds = 200;
#endif
  constexpr int kSideBySide = 4;
  const std::string folder = ScratchFolder("flipper-side-by-side");
  CopyInto(ExampleFile(), folder);
  for (int round = 0; round < kRounds; ++round) {
    std::vector<ToolRun> runs(kSideBySide);
    std::vector<std::thread> threads;
    for (ToolRun& run : runs) {
      threads.emplace_back([&run, &folder] {
        run = RunTool(folder, {"-f", "flipper", "-o", "side.flipper", "remote.ccf"});
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (const ToolRun& run : runs) {
      ASSERT_EQ(run.exitStatus, kExitListed) << "round " << round << ": " << run.standardError;
    }
    ASSERT_EQ(EntriesIn(folder), (std::vector<std::string>{"remote.ccf", "side.flipper"}))
        << "round " << round;
    ASSERT_EQ(EntriesIn(folder + "/side.flipper"), kExampleFiles) << "round " << round;
  }
}

}  // namespace
}  // namespace cfgtest
