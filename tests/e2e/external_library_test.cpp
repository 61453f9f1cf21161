// The optional decoder library, loaded by the built program. Test groups
// named WithStandIn run with the stand-in library on the library search path,
// WithPartialLibrary with a variant that lacks one entry point; all others
// without any library on the path.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "external/external_decoder.h"
#include "external/library_loader.h"
#include "tests/support/config_builder.h"
#include "tests/support/example_config.h"
#include "tests/support/listing_capture.h"
#include "tests/support/signal_builder.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

namespace fs = std::filesystem;

const std::string kStandIn = std::string(CFGSHOW_STANDIN_DIR) + "/" + DecoderLibraryFileName();

// A folder with a one-code configuration file and a stand-in script; returns
// the folder.
std::string PrepareRun(const std::string& name, const std::string& script) {
  const std::string folder = ScratchFolder(name);
  ConfigBuilder config;
  // Two on/off pairs sent once, then two repeated. The parts differ only in their last gap, 40000
  // against 90000 us, so a test can tell which part reached the library.
  const std::uint32_t code = config.IrCodeRecord(
      LearnedCode("Key", 38.0, {{631, 1262}, {631, 40000}}, {{631, 1262}, {631, 90000}}));
  Device device{"TV"};
  device.action = config.IrActions({code});
  config.SetLists(config.DeviceRecord(device), 0, 0);
  WriteFileBytes(folder + "/remote.ccf", std::string(config.Bytes().begin(), config.Bytes().end()));
  WriteFileBytes(folder + "/script.txt", script);
  // Set in the test's own process, so it serves both a direct ExternalDecoder::Load() and the
  // program started later. Each PrepareRun call overwrites the path of the one before.
  SetEnvironment("CFGSHOW_STANDIN_SCRIPT", folder + "/script.txt");
  return folder;
}

// The line of the code's name up to the frequency line.
std::string CodeLine(const std::string& folder) {
  const std::string listing = ReadListing(folder + "/remote.txt");
  const std::size_t name = listing.find("\t\"Key\"");
  const std::size_t frequency = listing.find("\tfreq=");
  // Returning the listing as text makes the caller's comparison fail with the whole listing in its
  // message; without the check, a missing name would make substr throw.
  if (name == std::string::npos || frequency == std::string::npos) return "no code in: " + listing;
  // Without decodes the frequency follows the name on the same line, so the result is just the
  // name. With decodes it also holds their lines and the last line break.
  return listing.substr(name, frequency - name);
}

// In the numeric fields -1 stands for no value. The percent signs and braces must come out
// unchanged, which would fail if library text were ever used as a format string.
const char kTwoDecodes[] =
    "decode FIRST|5|-1|-1|-1,-1,-1,-1|\n"
    "decode %s%d|1|2|3|0,-1,7,9|50% %d {%s}\n";

TEST(ExternalLibrary, IsNotLoadedWhenAbsent) {
  EXPECT_EQ(ExternalDecoder::Load(), nullptr);
  const std::string folder = PrepareRun("absent", kTwoDecodes);
  EXPECT_EQ(RunTool(folder, {"remote.ccf"}).exitStatus, 0);
  EXPECT_EQ(CodeLine(folder), "\t\"Key\"");
}

TEST(ExternalLibrary, IsNotLoadedFromTheCurrentFolder) {
  const std::string folder = PrepareRun("current-folder", kTwoDecodes);
  CopyInto(kStandIn, folder);
  EXPECT_EQ(RunTool(folder, {"remote.ccf"}).exitStatus, 0);
  EXPECT_EQ(CodeLine(folder), "\t\"Key\"");
}

TEST(ExternalLibrary, IsLoadedFromTheProgramFolder) {
  const std::string folder = PrepareRun("program-folder", kTwoDecodes);
  // The program gets a folder apart from the one it runs in, so finding the library there cannot
  // be due to the current folder.
  const std::string programFolder = ScratchFolder("program-folder-bin");
  const std::string program = CopyInto(ToolPath(), programFolder);
  CopyInto(kStandIn, programFolder);
  EXPECT_EQ(RunTool(folder, {"remote.ccf"}, program).exitStatus, 0);
  // rfind with position 0 is a prefix test: the first decode is enough to show that the library
  // was loaded.
  EXPECT_EQ(CodeLine(folder).rfind("\t\"Key\"\t\t(FIRST):5\n", 0), 0u) << CodeLine(folder);
}

TEST(WithStandIn, LoadsAndAnswersTheProtocolQuery) {
  PrepareRun("query", "claim NEC\n");
  const std::unique_ptr<ExternalDecoder> library = ExternalDecoder::Load();
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(library->Claims("NEC"));
  // A claim has to match the whole name: NEC must not cover NEC2.
  EXPECT_FALSE(library->Claims("NEC2"));
}

TEST(WithStandIn, PrintsEveryDecodeOnALineOfItsOwnBeforeTheBuiltInOnes) {
  const std::string folder = PrepareRun("decodes", kTwoDecodes);
  EXPECT_EQ(RunTool(folder, {"remote.ccf"}).exitStatus, 0);
  // FIRST has only its first number, hence ":5"; the second decode's 1, 2 and 3 become "1.2:3".
  EXPECT_EQ(CodeLine(folder), "\t\"Key\"\t\t(FIRST):5\n\t\t(%s%d):1.2:3 EFC=018 {50% %d {%s}}\n");
}

// The carrier is cut to whole hertz as well: 1,000,000 / 26.295815 is about 38028.87, passed as
// 38028. The counts are pairs, while the list holds the four single durations of the part sent
// once.
TEST(WithStandIn, ReceivesTheCarrierInHertzAndTruncatedDurations) {
  const std::string folder = PrepareRun("echo", "echo\n");
  EXPECT_EQ(RunTool(folder, {"remote.ccf"}).exitStatus, 0);
  // At a unit of 26.295815 us, 631 us is burst word 24 (631.09955 us) and
  // 40000 us burst word 1521 (39995.934 us).
  EXPECT_EQ(CodeLine(folder),
            "\t\"Key\"\t\t(echo): {hz=38028 once=2 repeat=2 durations=631,1262,631,39995}\n");
}

// Name and message are each expected to stop at 255 characters, with the closing bracket and brace
// straight after.
TEST(WithStandIn, NeverReadsPastTheTextBuffers) {
  const std::string folder = PrepareRun("unterminated", "unterminated\n");
  EXPECT_EQ(RunTool(folder, {"remote.ccf"}).exitStatus, 0);
  EXPECT_EQ(CodeLine(folder),
            "\t\"Key\"\t\t(" + std::string(255, 'N') + "): {" + std::string(255, 'M') + "}\n");
}

TEST(WithStandIn, LeavesTheListingAsItIsWhenItFindsAndClaimsNothing) {
  const std::string folder = PrepareRun("silent", "");
  // Must follow PrepareRun, whose one-code remote.ccf the example replaces.
  CopyInto(ExampleFile(), folder);
  EXPECT_EQ(RunTool(folder, {"remote.ccf"}).exitStatus, 0);
  EXPECT_EQ(ReadListing(folder + "/remote.txt"), ReadFileBytes(ExampleListing()));
}

TEST(WithStandIn, TakesOverTheProtocolsItClaims) {
  const std::string folder = PrepareRun("claims", "claim NEC\n");
  CopyInto(ExampleFile(), folder);
  EXPECT_EQ(RunTool(folder, {"remote.ccf"}).exitStatus, 0);
  const std::string listing = ReadListing(folder + "/remote.txt");
  const std::string expected = ReadFileBytes(ExampleListing());
  // Guards the test itself: if the example had no NEC decode, the checks below would pass without
  // proving anything.
  ASSERT_NE(expected.find("\t(NEC):4:8  EFC=053"), std::string::npos);
  EXPECT_EQ(listing.find("(NEC)"), std::string::npos);
  EXPECT_NE(listing.find("\t(PANASONIC)"), std::string::npos);
  // Apart from the NEC pieces, the listing is the one without the library.
  std::string withoutNec = expected;
  for (std::size_t at; (at = withoutNec.find("\t(NEC)")) != std::string::npos;) {
    // Erases from the tab before the name up to the next tab, which stays as the start of the
    // following field. Each pass removes one match, so the loop ends.
    withoutNec.erase(at, withoutNec.find('\t', at + 1) - at);
  }
  EXPECT_EQ(listing, withoutNec);
}

// One missing entry point counts as no library at all: Load() gives null, and the program still
// succeeds and prints none of the scripted decodes.
TEST(WithPartialLibrary, IsAbsentForTheWholeRun) {
  EXPECT_EQ(ExternalDecoder::Load(), nullptr);
  const std::string folder = PrepareRun("partial", kTwoDecodes);
  EXPECT_EQ(RunTool(folder, {"remote.ccf"}).exitStatus, 0);
  EXPECT_EQ(CodeLine(folder), "\t\"Key\"");
}

}  // namespace
}  // namespace cfgtest
