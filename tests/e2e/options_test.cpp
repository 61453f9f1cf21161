// The built program's options: --help, -h, --version, "--" and unknown ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "driver/command_line.h"
#include "driver/driver.h"
#include "external/library_loader.h"
#include "tests/support/config_builder.h"
#include "tests/support/listing_capture.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

namespace fs = std::filesystem;

std::size_t EntriesIn(const std::string& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

std::string EmptyConfig() {
  const ConfigBuilder emptyLists;
  return std::string(emptyLists.Bytes().begin(), emptyLists.Bytes().end());
}

TEST(Options, HelpGoesToTheStandardOutput) {
  const std::string folder = ScratchFolder("help");
  for (const char* option : {"--help", "-h"}) {
    const ToolRun run = RunTool(folder, {option});
    EXPECT_EQ(run.exitStatus, kExitListed) << option;
    EXPECT_EQ(run.standardError, "") << option;
    EXPECT_EQ(run.standardOutput, HelpText()) << option;
  }
  // What it tells: the use, the names, every option, the exit statuses, the library.
  for (const std::string& part :
       {std::string("cfgshow [OPTIONS] [--] FILE"), std::string("--decode [CODE ...]"),
        std::string("\".ccf\""), std::string("(.txt)"), std::string("--format FORMAT"),
        std::string("--output PATH"), std::string("json"), std::string("flipper"),
        std::string("lirc"), std::string("broadlink"),
        std::string("0 done, 1 wrong command line, 2 a file"),
        std::string(DecoderLibraryFileName())}) {
    EXPECT_NE(HelpText().find(part), std::string::npos) << part;
  }
  EXPECT_EQ(EntriesIn(folder), 0u);
}

TEST(Options, VersionIsTheProjectVersion) {
  const std::string folder = ScratchFolder("version");
  const ToolRun run = RunTool(folder, {"--version"});
  EXPECT_EQ(run.exitStatus, kExitListed);
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(run.standardOutput, "cfgshow " CFGSHOW_PROJECT_VERSION "\n");
  EXPECT_TRUE(
      std::regex_match(run.standardOutput, std::regex("cfgshow [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << run.standardOutput;
}

TEST(Options, UnknownOptionsShowTheUsageAndTouchNothing) {
  const std::string folder = ScratchFolder("unknown-option");
  WriteFileBytes(folder + "/remote.ccf", EmptyConfig());
  WriteFileBytes(folder + "/-x.ccf", EmptyConfig());
  const std::vector<std::vector<std::string>> commandLines = {
      {"-x"},  {"-x", "remote"}, {"--verbose", "remote"}, {"--help=yes"},
      {"-hv"}, {"--versions"},   {"--", "a", "b"},        {"remote", "--help"},
  };
  for (const std::vector<std::string>& arguments : commandLines) {
    const ToolRun run = RunTool(folder, arguments);
    EXPECT_EQ(run.exitStatus, kExitUsage) << arguments[0];
    EXPECT_EQ(run.standardError, kUsageMessage) << arguments[0];
    EXPECT_EQ(run.standardOutput, "") << arguments[0];
    EXPECT_EQ(EntriesIn(folder), 2u) << arguments[0];
  }
}

TEST(Options, NamesThatStartWithADash) {
  const struct {
    std::vector<std::string> arguments;
    std::string input;
    std::string listing;
  } cases[] = {
      {{"--", "-old"}, "-old.ccf", "-old.txt"},
      {{"--", "--help"}, "--help.ccf", "--help.txt"},
      {{"-"}, "-.ccf", "-.txt"},
      {{"--", "-"}, "-.ccf", "-.txt"},
  };
  for (const auto& c : cases) {
    const std::string folder = ScratchFolder("dash-names");
    WriteFileBytes(folder + "/" + c.input, EmptyConfig());
    const ToolRun run = RunTool(folder, c.arguments);
    EXPECT_EQ(run.exitStatus, kExitListed) << c.input << ": " << run.standardError;
    EXPECT_EQ(ReadListing(folder + "/" + c.listing), "\n") << c.input;
    EXPECT_EQ(EntriesIn(folder), 2u) << c.input;
  }
}

}  // namespace
}  // namespace cfgtest
