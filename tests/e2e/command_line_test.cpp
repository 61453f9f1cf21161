// The built program, run as a user runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "driver/driver.h"
#include "tests/support/example_config.h"
#include "tests/support/listing_capture.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

namespace fs = std::filesystem;

std::size_t FilesIn(const std::string& folder) {
  // Counts direct entries, folders as well as files, without going into subfolders.
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Compares listings line by line so that a failure shows the first line that differs.
void ExpectSameListing(const std::string& actual, const std::string& expected) {
  std::istringstream actualLines(actual), expectedLines(expected);
  std::string a, e;
  // The expected text drives the loop, so a listing that is too short fails inside it and one that
  // is too long fails after it. The ASSERTs return at the first difference, which keeps the report
  // to one line.
  for (int line = 1; std::getline(expectedLines, e); ++line) {
    ASSERT_TRUE(std::getline(actualLines, a)) << "listing ends before line " << line;
    ASSERT_EQ(a, e) << "first difference at line " << line;
  }
  EXPECT_FALSE(std::getline(actualLines, a)) << "listing goes on after the expected end";
  // getline drops the line feeds, so "a" and "a\n" look alike above; comparing the whole texts
  // catches a missing last line feed.
  EXPECT_EQ(actual, expected);
}

TEST(ExampleListing, GeneratorWritesTheCommittedFile) {
  const ConfigBuilder example = BuildExampleConfig();
  // Builds the example in memory and compares it with the file on disk, so a change to the builder
  // without a regenerated file fails here and not as a puzzling listing difference.
  const auto& bytes = example.Bytes();
  EXPECT_EQ(ReadFileBytes(ExampleFile()), std::string(bytes.begin(), bytes.end()))
      << "regenerate with: make_example examples/remote.ccf";
}

TEST(ExampleListing, MatchesTheExpectedListing) {
  const std::string folder = ScratchFolder("example");
  CopyInto(ExampleFile(), folder);
  const ToolRun run = RunTool(folder, {"remote.ccf"});
  EXPECT_EQ(run.exitStatus, kExitListed);
  EXPECT_EQ(run.standardError, "");
  ExpectSameListing(ReadListing(folder + "/remote.txt"), ReadFileBytes(ExampleListing()));
}

TEST(CommandLine, ShowsUsageUnlessGivenOneArgument) {
  const std::string folder = ScratchFolder("usage");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"a.ccf", "b.ccf"}}) {
    const ToolRun run = RunTool(folder, arguments);
    EXPECT_EQ(run.exitStatus, kExitUsage);
    EXPECT_EQ(run.standardError, "use: cfgshow filename\n");
    EXPECT_EQ(FilesIn(folder), 0u) << "no listing may be created";
  }
}

TEST(CommandLine, ReadsTheNamedFileAndWritesTheListingBesideIt) {
  const std::string folder = ScratchFolder("names");
  // A builder to which nothing was added still gives a readable file; its listing is a single line
  // feed.
  const ConfigBuilder emptyLists;
  const auto& empty = emptyLists.Bytes();
  WriteFileBytes(folder + "/remote.ccf", std::string(empty.begin(), empty.end()));
  WriteFileBytes(folder + "/remote", "");
  // Only the last component counts: "./remote" has no extension either, so
  // remote.ccf is read, not the empty file "remote".
  for (const char* argument : {"remote", "./remote"}) {
    // Removes the listing of the round before, which would otherwise satisfy the check even if the
    // second run wrote nothing. In the first round there is no file, and fs::remove just returns
    // false.
    fs::remove(folder + "/remote.txt");
    const ToolRun run = RunTool(folder, {argument});
    EXPECT_EQ(run.exitStatus, kExitListed) << argument;
    EXPECT_EQ(ReadListing(folder + "/remote.txt"), "\n") << argument;
  }
}

TEST(CommandLine, ReportsAnInputThatCannotBeOpened) {
  const std::string folder = ScratchFolder("missing");
  const ToolRun run = RunTool(folder, {"remote"});
  EXPECT_EQ(run.exitStatus, kExitFileError);
  // The argument was "remote"; the message must show the name that was really tried, with its
  // extension.
  EXPECT_NE(run.standardError.find("remote.ccf"), std::string::npos) << run.standardError;
  EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1);
  EXPECT_EQ(FilesIn(folder), 0u) << "no listing may be created";
}

TEST(CommandLine, ReportsAListingThatCannotBeCreated) {
  const std::string folder = ScratchFolder("unwritable");
  CopyInto(ExampleFile(), folder);
  // A folder that already bears the listing's name stops the file from being created, whatever
  // rights the user running the tests has.
  fs::create_directory(folder + "/remote.txt");
  const ToolRun run = RunTool(folder, {"remote.ccf"});
  EXPECT_EQ(run.exitStatus, kExitFileError);
  EXPECT_NE(run.standardError.find("remote.txt"), std::string::npos) << run.standardError;
  EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1);
  // The two entries are remote.ccf and the folder remote.txt, so no temporary file may remain
  // beside them.
  EXPECT_EQ(FilesIn(folder), 2u);
  EXPECT_EQ(FilesIn(folder + "/remote.txt"), 0u);
}

TEST(CommandLine, HandlesNamesLongerThanAnyFixedBuffer) {
  const std::string folder = ScratchFolder("long");
  std::string relative;
  // Six folder names of 60 letters, each with a slash, make 366 characters, and "remote" brings
  // the path to 372. Each single name stays well under the usual limit of 255, so only the total
  // length is put to the test.
  for (int i = 0; i < 6; ++i) relative += std::string(60, static_cast<char>('a' + i)) + "/";
  fs::create_directories(folder + "/" + relative);
  relative += "remote";
  CopyInto(ExampleFile(), folder + "/" + fs::path(relative).parent_path().string());
  // Checks the setup: if the copy had not arrived under this name, the run below would fail for a
  // reason that has nothing to do with long names.
  ASSERT_TRUE(fs::exists(folder + "/" + relative + ".ccf"));
  const ToolRun run = RunTool(folder, {relative});
  EXPECT_EQ(run.exitStatus, kExitListed) << run.standardError;
  ExpectSameListing(ReadListing(folder + "/" + relative + ".txt"), ReadFileBytes(ExampleListing()));
}

}  // namespace
}  // namespace cfgtest
