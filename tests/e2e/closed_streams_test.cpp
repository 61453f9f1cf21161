// Runs with standard streams closed. Without descriptors 0 to 2 the files the
// program opens would take their numbers, and whatever is written to the
// standard error stream would land in one of them. POSIX only.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "tests/support/listing_capture.h"
#include "tests/support/process_launcher.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

namespace fs = std::filesystem;

const std::vector<std::vector<int>> kClosedSets = {{2}, {0, 2}, {0, 1, 2}};

std::string Describe(const std::vector<int>& descriptors) {
  std::string text = "closed:";
  for (int descriptor : descriptors) text += " " + std::to_string(descriptor);
  return text;
}

TEST(ClosedStandardStreams, ListAsUsual) {
  for (const std::vector<int>& closed : kClosedSets) {
    const std::string folder = ScratchFolder("closed-streams");
    CopyInto(ExampleFile(), folder);
    LaunchSettings settings;
    settings.closedDescriptors = closed;
    const ProcessEnd listed = RunLaunched(folder, {"remote"}, settings);
    EXPECT_EQ(listed.exitStatus, kExitListed) << Describe(closed);
    EXPECT_EQ(ReadFileBytes(folder + "/remote.txt"), ReadFileBytes(ExampleListing()))
        << Describe(closed);
    const ProcessEnd missing = RunLaunched(folder, {"notes"}, settings);
    EXPECT_EQ(missing.exitStatus, kExitFileError) << Describe(closed);
    EXPECT_EQ(EntryCountIn(folder), 2u) << Describe(closed);
  }
}

// The decoder library writes a diagnostic to the standard error stream while
// the listing is open: with descriptors 0 and 2 closed, the input would take
// 0 and the listing 2.
TEST(WithStandInClosedStandardStreams, ALibraryMessageNeverLandsInTheListing) {
  for (const std::vector<int>& closed : kClosedSets) {
    const std::string folder = ScratchFolder("closed-streams-library");
    CopyInto(ExampleFile(), folder);
    WriteFileBytes(folder + "/script.txt", "stderr the library speaks\n");
    SetEnvironment("CFGSHOW_STANDIN_SCRIPT", folder + "/script.txt");
    LaunchSettings settings;
    settings.closedDescriptors = closed;
    const ProcessEnd end = RunLaunched(folder, {"remote"}, settings);
    ClearEnvironment("CFGSHOW_STANDIN_SCRIPT");
    EXPECT_EQ(end.exitStatus, kExitListed) << Describe(closed);
    const std::string listing = ReadFileBytes(folder + "/remote.txt");
    EXPECT_EQ(listing.find("the library speaks"), std::string::npos) << Describe(closed);
    EXPECT_EQ(listing, ReadFileBytes(ExampleListing())) << Describe(closed);
  }
}

}  // namespace
}  // namespace cfgtest
#endif
