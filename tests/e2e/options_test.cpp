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

// A configuration with empty lists, as file content. Its listing is a single newline, which lets
// tests about names and options check the output without an example file.
std::string EmptyConfig() {
  const ConfigBuilder emptyLists;
  return std::string(emptyLists.Bytes().begin(), emptyLists.Bytes().end());
}

// Both spellings must print the same text as HelpText(), with status 0 and nothing on the standard
// error, so that the help can be piped.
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
        std::string("lirc"), std::string("broadlink"), std::string("csv"), std::string("esphome"),
        std::string("0 done, 1 wrong command line, 2 a file"),
        std::string(DecoderLibraryFileName())}) {
    // Looks in HelpText() itself, which the loop above has already matched with the program's
    // output.
    EXPECT_NE(HelpText().find(part), std::string::npos) << part;
  }
  // Asking for help creates no file.
  EXPECT_EQ(EntryCountIn(folder), 0u);
}

TEST(Options, VersionIsTheProjectVersion) {
  const std::string folder = ScratchFolder("version");
  const ToolRun run = RunTool(folder, {"--version"});
  EXPECT_EQ(run.exitStatus, kExitListed);
  EXPECT_EQ(run.standardError, "");
  // The macro is a string literal that the build defines; the compiler joins it with its
  // neighbours into one expected line.
  EXPECT_EQ(run.standardOutput, "cfgshow " CFGSHOW_PROJECT_VERSION "\n");
  // regex_match has to cover the whole output, so a version with two parts or a suffix such as
  // "-beta" fails even if the macro holds the same.
  EXPECT_TRUE(
      std::regex_match(run.standardOutput, std::regex("cfgshow [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << run.standardOutput;
}

// What a wrong command line writes on the standard error stream: the line
// that names the problem, the usage line and the pointer to --help; a wrong
// number of file names only the usage line. Status 1, nothing touched.
TEST(Options, AWrongCommandLineNamesTheProblemAndTouchesNothing) {
  const std::string folder = ScratchFolder("wrong-command-line");
  WriteFileBytes(folder + "/remote.ccf", EmptyConfig());
  WriteFileBytes(folder + "/-x.ccf", EmptyConfig());
  const std::string usage = kUsageMessage;
  // Builds the full three-part message for a named problem. The rows that expect usage alone are
  // those with no file name, or with more than one.
  const auto named = [&usage](const std::string& problem) {
    return "cfgshow: " + problem + "\n" + usage + "Try 'cfgshow --help'.\n";
  };
  const std::string formats = "(text, json, flipper, lirc, broadlink, csv, esphome)";
  // The rows also pin down how options are read: "--frmat=json" is reported without its value,
  // "--form" is not taken as short for "--format", "-hv" counts as -h with the value "v", and an
  // empty value, as in "--format=", counts as a missing one.
  const struct {
    std::vector<std::string> arguments;
    std::string standardError;
  } cases[] = {
      {{"-q", "remote"}, named("unknown option '-q'")},
      {{"-k"}, named("unknown option '-k'")},
      {{"remote", "--verbose"}, named("unknown option '--verbose'")},
      {{"--frmat", "json", "remote"}, named("unknown option '--frmat'")},
      {{"--frmat=json", "remote"}, named("unknown option '--frmat'")},
      {{"--form", "json", "remote"}, named("unknown option '--form'")},
      {{"--versions"}, named("unknown option '--versions'")},
      {{"--help=yes"}, named("option '--help' takes no value")},
      {{"-hv"}, named("option '-h' takes no value")},
      {{"remote", "-f"}, named("option '-f' needs a format")},
      {{"remote", "--format="}, named("option '--format' needs a format")},
      {{"remote", "-o"}, named("option '-o' needs a file name")},
      {{"--output=", "remote"}, named("option '--output' needs a file name")},
      {{"-f", "jsn", "remote"}, named("unknown format 'jsn' " + formats)},
      {{"remote", "--format=xml"}, named("unknown format 'xml' " + formats)},
      {{"-o", "-", "-f", "flipper", "remote"},
       named("the Flipper export is a folder of files, not one stream")},
      {{}, usage},
      {{"remote", "remote"}, usage},
      {{"remote", "-f", "json", "other"}, usage},
      {{"--", "a", "b"}, usage},
      {{"-f", "json"}, usage},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(folder, c.arguments);
    // The row without arguments has no first element to show.
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(run.exitStatus, kExitUsage) << shown;
    EXPECT_EQ(run.standardError, c.standardError) << shown;
    EXPECT_EQ(run.standardOutput, "") << shown;
    // Just the two inputs written above: remote.ccf could have been listed, so a third entry would
    // mean that the program worked before it had checked the whole command line.
    EXPECT_EQ(EntryCountIn(folder), 2u) << shown;
  }
}

// Options after the file name, format names in any case.
TEST(Options, MayFollowTheFileName) {
  const std::string folder = ScratchFolder("options-after");
  CopyInto(ExampleFile(), folder);
  // Each row gives one command in two orders. The run with the options first supplies the expected
  // bytes, so no reference files are needed; the rows differ as well in the case of the format
  // name and in leaving out the default format.
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> optionsFirst;  // the same command, options first
    std::string output;
  } cases[] = {
      {{"remote.ccf", "-f", "json"}, {"-f", "json", "remote.ccf"}, "remote.json"},
      {{"remote", "--format=JSON"}, {"--format=json", "remote"}, "remote.json"},
      {{"-f", "Lirc", "remote"}, {"-f", "lirc", "remote"}, "remote.lircd.conf"},
      {{"remote", "-o", "out.txt", "-f", "TEXT"}, {"-o", "out.txt", "remote"}, "out.txt"},
  };
  for (const auto& c : cases) {
    const ToolRun first = RunTool(folder, c.optionsFirst);
    // Stops here if the reference run fails, since there would be no output to compare with.
    ASSERT_EQ(first.exitStatus, kExitListed) << c.output << ": " << first.standardError;
    const std::string expected = ReadFileBytes(folder + "/" + c.output);
    // Removed so that the second run has to create the output itself; a leftover would make the
    // comparison pass on its own.
    fs::remove(folder + "/" + c.output);
    const ToolRun run = RunTool(folder, c.arguments);
    EXPECT_EQ(run.exitStatus, kExitListed) << c.output << ": " << run.standardError;
    EXPECT_EQ(ReadFileBytes(folder + "/" + c.output), expected) << c.output;
    fs::remove(folder + "/" + c.output);
  }
  // --help wins over a file name given before it: the help is printed and no listing is written,
  // so only the input remains.
  const ToolRun help = RunTool(folder, {"remote", "--help"});
  EXPECT_EQ(help.exitStatus, kExitListed);
  EXPECT_EQ(help.standardOutput, HelpText());
  EXPECT_EQ(EntryCountIn(folder), 1u);
}

TEST(Options, NamesThatStartWithADash) {
  // After "--" each argument is a file name, even "--help". A lone "-" is a file name as well,
  // with or without "--": as the input it means -.ccf, whereas as the value of -o it means the
  // standard output.
  const struct {
    std::vector<std::string> arguments;
    std::string input;
    std::string listing;
  } cases[] = {
      {{"--", "-old"}, "-old.ccf", "-old.txt"},
      {{"--", "--help"}, "--help.ccf", "--help.txt"},
      {{"-"}, "-.ccf", "-.txt"},
      {{"--", "-"}, "-.ccf", "-.txt"},
      {{"-", "-f", "text"}, "-.ccf", "-.txt"},
      {{"-f", "text", "--", "-old"}, "-old.ccf", "-old.txt"},
  };
  for (const auto& c : cases) {
    const std::string folder = ScratchFolder("dash-names");
    WriteFileBytes(folder + "/" + c.input, EmptyConfig());
    const ToolRun run = RunTool(folder, c.arguments);
    EXPECT_EQ(run.exitStatus, kExitListed) << c.input << ": " << run.standardError;
    EXPECT_EQ(ReadListing(folder + "/" + c.listing), "\n") << c.input;
    // The input and its listing. The folder name is shared by the rows, so the count holds only
    // because ScratchFolder starts each of them empty.
    EXPECT_EQ(EntryCountIn(folder), 2u) << c.input;
  }
}

}  // namespace
}  // namespace cfgtest
