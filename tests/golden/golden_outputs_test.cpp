// Golden outputs: besides the text listing (golden_listing_test.cpp), every
// other output of the golden inputs stays byte for byte the committed one,
// without and with the stand-in decoder library: the JSON listing, the five
// exports, and `--decode` in every format of the codes that the input's text
// listing dumps. Each golden holds the exit status, the standard error stream
// and the output (a Flipper folder as its files, sorted by name), or where
// it is long its length and SHA-256.
//
// To write them anew (after a deliberate change of an output):
// CFGSHOW_UPDATE_GOLDEN=1 ctest -R 'GoldenOutput'.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/golden_files.h"
#include "tests/support/listing_capture.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

std::string Header(const ToolRun& run) {
  return "status " + std::to_string(run.exitStatus) + "\nstandard error:\n" + run.standardError;
}

bool IsHexWord(const std::string& word) {
  if (word.size() != 4) return false;
  for (char c : word) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The dumped codes of a text listing (a tab, then nothing but words of four
// hexadecimal digits), each once, in the order of their first dump.
std::string DumpedCodes(const std::string& listing) {
  std::istringstream lines(listing);
  std::set<std::string> seen;
  std::string line, codes;
  while (std::getline(lines, line)) {
    if (line.size() < 5 || line[0] != '\t') continue;
    std::istringstream words(line.substr(1));
    std::string word;
    bool allHex = true;
    while (words >> word) allHex = allHex && IsHexWord(word);
    if (allHex && seen.insert(line).second) codes += line.substr(1) + "\n";
  }
  return codes;
}

std::string FlipperFolder(const std::string& folder) {
  if (!FileExists(folder)) return "(no folder)\n";
  std::string files;
  for (const std::string& entry : FolderContents(folder)) files += "== " + entry + "\n";
  return files;
}

struct OutputCase {
  const char* name;  // the golden's part after the input's name
  std::vector<std::string> arguments;
  // What the run writes beside the input (its name, then this); empty: the
  // standard output, with the input's dumped codes on the standard input of
  // --decode.
  const char* written;
};

const std::vector<OutputCase>& OutputCases() {
  static const std::vector<OutputCase> cases = {
      {"json", {"-f", "json"}, ".json"},
      {"flipper", {"-f", "flipper"}, ".flipper"},
      {"lirc", {"-f", "lirc"}, ".lircd.conf"},
      {"broadlink", {"-f", "broadlink"}, ".broadlink.json"},
      {"csv", {"-f", "csv"}, ".csv"},
      {"esphome", {"-f", "esphome"}, ".esphome.yaml"},
      {"decode", {"--decode", "-o", "-"}, ""},
      {"decode.json", {"--decode", "-f", "json", "-o", "-"}, ""},
      {"decode.flipper", {"--decode", "-f", "flipper", "-o", "-"}, ""},
      {"decode.lirc", {"--decode", "-f", "lirc", "-o", "-"}, ""},
      {"decode.broadlink", {"--decode", "-f", "broadlink", "-o", "-"}, ""},
      {"decode.csv", {"--decode", "-f", "csv", "-o", "-"}, ""},
      {"decode.esphome", {"--decode", "-f", "esphome", "-o", "-"}, ""},
  };
  return cases;
}

void CheckGoldenOutputs(const OutputCase& output, const std::string& variant) {
  const std::string folder = ScratchFolder(std::string("golden-") + output.name + variant);
  for (const NamedConfig& input : GoldenInputs()) {
    SCOPED_TRACE(input.name + variant);
    const auto& bytes = input.config.Bytes();
    const std::string file = input.name + ".ccf";
    WriteFileBytes(folder + "/" + file, std::string(bytes.begin(), bytes.end()));
    const std::string written = folder + "/" + input.name + output.written;
    if (*output.written == '\0') {
      const ToolRun listing = RunTool(folder, {"-o", "-", file});
      ASSERT_EQ(listing.exitStatus, 0) << listing.standardError;
      const ToolRun run =
          RunToolWithInput(folder, output.arguments, DumpedCodes(listing.standardOutput));
      ExpectGoldenOutput(input.name + "." + output.name + variant, Header(run), run.standardOutput);
    } else {
      std::vector<std::string> arguments = output.arguments;
      arguments.push_back(file);
      const ToolRun run = RunTool(folder, arguments);
      const std::string& format = output.arguments[1];
      ExpectGoldenOutput(input.name + "." + output.name + variant, Header(run),
                         format == "flipper"   ? FlipperFolder(written)
                         : FileExists(written) ? ReadFileBytes(written)
                                               : "(no file)\n");
    }
    // The outputs of the crafted cases run to hundreds of megabytes.
    std::error_code ignored;
    std::filesystem::remove_all(written, ignored);
    std::filesystem::remove(folder + "/" + file, ignored);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

class GoldenOutput : public testing::TestWithParam<OutputCase> {};
class WithStandInGoldenOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(GoldenOutput, WithoutLibrary) { CheckGoldenOutputs(GetParam(), ""); }

TEST_P(WithStandInGoldenOutput, WithLibrary) {
  const std::string folder = ScratchFolder(std::string("golden-script-") + GetParam().name);
  WriteFileBytes(folder + "/script.txt", kGoldenStandInScript);
  SetEnvironment("CFGSHOW_STANDIN_SCRIPT", folder + "/script.txt");
  CheckGoldenOutputs(GetParam(), ".standin");
  ClearEnvironment("CFGSHOW_STANDIN_SCRIPT");
}

std::string CaseName(const testing::TestParamInfo<OutputCase>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (c == '.') c = '_';
  }
  return name;
}

void PrintTo(const OutputCase& output, std::ostream* out) { *out << output.name; }

// The prefix keeps the stand-in's cases in the group that runs with it.
INSTANTIATE_TEST_SUITE_P(Formats, GoldenOutput, testing::ValuesIn(OutputCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(WithStandIn, WithStandInGoldenOutput, testing::ValuesIn(OutputCases()),
                         CaseName);

}  // namespace
}  // namespace cfgtest
