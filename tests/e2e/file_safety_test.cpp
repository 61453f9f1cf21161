// What the built program leaves alone: its input, an old listing when there is
// nothing to list, and everything when it cannot open its input.
#include <gtest/gtest.h>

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

TEST(FileSafety, TheListingNeverReplacesItsInput) {
  enum class Link { kSameName, kHardLink };
  for (const Link link : {Link::kSameName, Link::kHardLink}) {
    const std::string folder = ScratchFolder("replace-input");
    const std::string input = ReadFileBytes(ExampleFile());
    std::string argument = "remote.txt";  // read as it is and listed to remote.txt
    WriteFileBytes(folder + "/remote.txt", input);
    if (link == Link::kHardLink) {
      fs::create_hard_link(folder + "/remote.txt", folder + "/remote.ccf");
      argument = "remote";
    }
    const ToolRun run = RunTool(folder, {argument});
    EXPECT_EQ(run.exitStatus, kExitFileError) << argument;
    EXPECT_EQ(run.standardError, "cfgshow: remote.txt: the listing would replace the input\n");
    EXPECT_EQ(ReadFileBytes(folder + "/remote.txt"), input) << argument;
    EXPECT_EQ(EntryCountIn(folder), link == Link::kHardLink ? 2u : 1u) << argument;
  }
}

// An input that cannot be opened (none there, a folder) writes nothing and
// leaves an old listing beside it as it was.
TEST(FileSafety, AnInputThatCannotBeOpenedChangesNothing) {
  const struct {
    const char* what;
    const char* argument;
    const char* input;  // made as a folder; nullptr: none
    const char* listing;
    int error;
  } cases[] = {
      {"missing", "notes", nullptr, "notes.txt", ENOENT},
      {"folder", "remote", "remote.ccf", "remote.txt", EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = ScratchFolder(std::string("unopened-input-") + c.what);
    if (c.input != nullptr) fs::create_directory(folder + "/" + c.input);
    WriteFileBytes(folder + "/" + c.listing, "old listing\n");
    const ToolRun run = RunTool(folder, {c.argument});
    EXPECT_EQ(run.exitStatus, kExitFileError);
    EXPECT_EQ(run.standardError, "cfgshow: cannot open " + std::string(c.argument) +
                                     ".ccf: " + std::strerror(c.error) + "\n");
    EXPECT_EQ(ReadFileBytes(folder + "/" + c.listing), "old listing\n");
    EXPECT_EQ(EntryCountIn(folder), c.input != nullptr ? 2u : 1u);
  }
}

TEST(FileSafety, AnOldListingIsReplacedWhole) {
  const std::string folder = ScratchFolder("old-listing");
  CopyInto(ExampleFile(), folder);
  const std::string oldListing(100000, 'x');  // longer than the new one
  WriteFileBytes(folder + "/remote.txt", oldListing);
  const ToolRun run = RunTool(folder, {"remote"});
  EXPECT_EQ(run.exitStatus, kExitListed) << run.standardError;
  EXPECT_EQ(ReadListing(folder + "/remote.txt"), ReadFileBytes(ExampleListing()));
  EXPECT_EQ(EntryCountIn(folder), 2u);
}

TEST(FileSafety, AFileLongerThan512KiBIsListedFromItsFirstBytesAndSaysSo) {
  const std::string folder = ScratchFolder("long-input");
  std::string bytes = ReadFileBytes(ExampleFile());
  bytes.resize(std::size_t{512} * 1024, '\x55');
  WriteFileBytes(folder + "/first.ccf", bytes);
  WriteFileBytes(folder + "/long.ccf", bytes + "more");
  const ToolRun first = RunTool(folder, {"first"});
  EXPECT_EQ(first.exitStatus, kExitListed);
  EXPECT_EQ(first.standardError, "");
  const ToolRun run = RunTool(folder, {"long"});
  EXPECT_EQ(run.exitStatus, kExitListed);
  EXPECT_EQ(run.standardError,
            "cfgshow: long.ccf: longer than 512 KiB: only the first 524,288 bytes were read\n");
  EXPECT_EQ(ReadFileBytes(folder + "/long.txt"), ReadFileBytes(folder + "/first.txt"));
}

}  // namespace
}  // namespace cfgtest
