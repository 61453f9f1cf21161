// The formats of --format and the names of their outputs, end to end: each
// format's output beside the input or where --output says, the standard
// output for "-", and the Flipper export as a folder put in place whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/example_config.h"
#include "tests/support/listing_capture.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

namespace fs = std::filesystem;

// The names directly in the folder, with subfolders counted as entries but not entered. Hidden
// names are included, so temporary files show up.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order; sorting lets callers compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(OutputFormats, EachFormatIsNamedByItsExtensionBesideTheInput) {
  const std::string folder = ScratchFolder("formats");
  CopyInto(ExampleFile(), folder);
  struct Case {
    const char* format;
    const char* output;
  };
  const Case cases[] = {{"text", "remote.txt"},        {"json", "remote.json"},
                        {"lirc", "remote.lircd.conf"}, {"broadlink", "remote.broadlink.json"},
                        {"csv", "remote.csv"},         {"esphome", "remote.esphome.yaml"},
                        {"flipper", "remote.flipper"}};
  // The runs share one folder, so each format must also leave the outputs of the earlier ones
  // alone; the count at the end would show a lost or an extra entry.
  for (const Case& c : cases) {
    const ToolRun run = RunTool(folder, {"--format", c.format, "remote"});
    EXPECT_EQ(run.exitStatus, 0) << c.format << ": " << run.standardError;
    // For flipper the name is that of a folder, whose files are checked further down.
    EXPECT_TRUE(FileExists(folder + "/" + c.output)) << c.output;
  }
  EXPECT_EQ(ReadListing(folder + "/remote.txt"), ReadFileBytes(ExampleListing()));
  // Only the text listing follows the platform's text files; the others
  // end their lines in LF everywhere.
  for (const char* name : {"remote.json", "remote.lircd.conf", "remote.broadlink.json",
                           "remote.csv", "remote.esphome.yaml"}) {
    const std::string bytes = ReadFileBytes(folder + "/" + name);
    // Makes the next check meaningful: an empty file would hold no CR either.
    EXPECT_NE(bytes.find('\n'), std::string::npos) << name;
    EXPECT_EQ(bytes.find('\r'), std::string::npos) << name;
  }
  const std::vector<std::string> irFiles = FilesIn(folder + "/remote.flipper");
  // Without this, an empty folder would pass the loop below unchecked.
  EXPECT_FALSE(irFiles.empty());
  for (const std::string& name : irFiles) {
    EXPECT_EQ(fs::path(name).extension(), ".ir") << name;
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the file begins with this header.
    EXPECT_EQ(ReadFileBytes(folder + "/remote.flipper/" + name)
                  .rfind("Filetype: IR signals file\n"
                         "Version: 1\n",
                         0),
              0u)
        << name;
  }
  // Nothing but the input and the outputs: no temporary file or folder left.
  EXPECT_EQ(FilesIn(folder).size(), 1u + std::size(cases));
}

TEST(OutputFormats, WritesToTheStandardOutputOrTheNamedPath) {
  const std::string folder = ScratchFolder("output-paths");
  CopyInto(ExampleFile(), folder);
  const ToolRun text = RunTool(folder, {"-o", "-", "remote.ccf"});
  EXPECT_EQ(text.exitStatus, 0);
  EXPECT_EQ(text.standardOutput, ReadFileBytes(ExampleListing()));
  const ToolRun json = RunTool(folder, {"--format=json", "--output=-", "remote.ccf"});
  EXPECT_EQ(json.exitStatus, 0);
  // Only the beginning is compared, up to the version key, so the test does not depend on the
  // version's value or on the entries.
  EXPECT_EQ(json.standardOutputBytes.rfind("{\"format\":\"cfgshow listing\",\"version\":", 0), 0u);
  EXPECT_EQ(json.standardOutputBytes.find('\r'), std::string::npos);
  const ToolRun lirc = RunTool(folder, {"-f", "lirc", "-o", "-", "remote.ccf"});
  EXPECT_EQ(lirc.exitStatus, 0);
  // The remote is named after the input file without its extension, also when the export goes to
  // the standard output.
  EXPECT_NE(lirc.standardOutputBytes.find("begin remote\n"), std::string::npos);
  const ToolRun named = RunTool(folder, {"-f", "broadlink", "-o", "ha.json", "remote.ccf"});
  EXPECT_EQ(named.exitStatus, 0);
  EXPECT_EQ(ReadFileBytes(folder + "/ha.json").rfind("{\n  \"version\": 1,\n  \"data\": {", 0), 0u);
  // The Flipper export is a folder and has no single stream, so "-" is a usage error, status 1,
  // and not a file error.
  const ToolRun flipper = RunTool(folder, {"-f", "flipper", "-o", "-", "remote.ccf"});
  EXPECT_EQ(flipper.exitStatus, 1);
  // One list checks all five runs: only the run with a path wrote a file, and the four with "-"
  // created neither an output nor a file named "-".
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"ha.json", "remote.ccf"}));
}

TEST(OutputFormats, TheFlipperFolderIsReplacedWhole) {
  const std::string folder = ScratchFolder("flipper-folder");
  CopyInto(ExampleFile(), folder);
  fs::create_directories(folder + "/remote.flipper");
  // Stands for a device that is no longer in the configuration. Writing the new files into the
  // existing folder would leave it there.
  WriteFileBytes(folder + "/remote.flipper/Old device.ir", "Filetype: IR signals file\n");
  const ToolRun run = RunTool(folder, {"-f", "flipper", "remote"});
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  const std::vector<std::string> irFiles = FilesIn(folder + "/remote.flipper");
  EXPECT_EQ(std::count(irFiles.begin(), irFiles.end(), "Old device.ir"), 0);
  // Shows that the folder was filled again and not merely emptied.
  EXPECT_NE(std::count(irFiles.begin(), irFiles.end(), "TV.ir"), 0);
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"remote.ccf", "remote.flipper"}));
}

TEST(OutputFormats, NoExportReplacesTheInput) {
  const std::string folder = ScratchFolder("export-input");
  CopyInto(ExampleFile(), folder);
  for (const char* format : {"json", "lirc", "flipper"}) {
    // The output path is the input itself, so status 2 must come before anything is written; the
    // bytes are compared after all three formats.
    const ToolRun run = RunTool(folder, {"-f", format, "-o", "remote.ccf", "remote.ccf"});
    EXPECT_EQ(run.exitStatus, 2) << format;
    EXPECT_NE(run.standardError.find("would replace the input"), std::string::npos) << format;
  }
  EXPECT_EQ(ReadFileBytes(folder + "/remote.ccf"), ReadFileBytes(ExampleFile()));
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"remote.ccf"}));
}

TEST(OutputFormats, CodesATargetCannotSendAreNamedOnTheStandardError) {
  // The example's old cable box sends without a carrier: Broadlink and
  // Flipper leave it out and say so; the export still succeeds.
  const std::string folder = ScratchFolder("left-out");
  CopyInto(ExampleFile(), folder);
  for (const char* format : {"broadlink", "flipper"}) {
    const ToolRun run = RunTool(folder, {"-f", format, "remote"});
    EXPECT_EQ(run.exitStatus, 0) << format;
    // The text stops before the code number, so the check names the device and the button without
    // fixing the number.
    EXPECT_NE(run.standardError.find("cfgshow: DEVICE \"Cable\" \"Up\" (code "), std::string::npos)
        << format << ": " << run.standardError;
    EXPECT_NE(run.standardError.find("left out"), std::string::npos) << format;
  }
}

TEST(OutputFormats, AnUnknownFormatIsAUsageError) {
  const std::string folder = ScratchFolder("unknown-format");
  // The folder holds no remote.ccf. Status 1 instead of the file error's 2 shows that the format
  // is checked before the input is opened.
  const ToolRun run = RunTool(folder, {"--format", "xml", "remote"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError,
            "cfgshow: unknown format 'xml' (text, json, flipper, lirc, broadlink, csv, esphome)\n"
            "use: cfgshow filename\nTry 'cfgshow --help'.\n");
  EXPECT_TRUE(FilesIn(folder).empty());
}

TEST(OutputFormats, DecodedCodesExportAsOneDevice) {
  const std::string folder = ScratchFolder("decode-export");
  // The code is given as an argument, so no input file is needed and the folder stays unused.
  const ToolRun run = RunTool(
      folder, {"--decode", "--format", "broadlink", "-o", "-", "900A 006D 0000 0001 04FB 08F7"});
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  // Decoded codes have no device or button names of their own; they appear under "decoded" as
  // "code_1" and so on. Only the start of the packet is compared.
  EXPECT_NE(run.standardOutputBytes.find("\"decoded\": {\n      \"code_1\": \"JgB"),
            std::string::npos)
      << run.standardOutputBytes;
}

}  // namespace
}  // namespace cfgtest
