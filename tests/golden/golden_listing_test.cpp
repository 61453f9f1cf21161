// Golden listings: the built program lists a fixed set of files, each made by
// the test builders, and its listings must stay byte for byte the committed
// ones, without and with the stand-in decoder library. Listings of more than
// kLargestCommittedListing bytes are committed as their length and SHA-256.
//
// To write the expected listings anew (after a deliberate change of the
// listing): CFGSHOW_UPDATE_GOLDEN=1 ctest -R 'core|with_standin'.
//
// On Windows the listing's line ends are CR LF and count two bytes towards
// the size limit, so a listing that the limit stops ends elsewhere there:
// its summary is NAME.windows.sha256 where one is committed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/crafted_configs.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/support/listing_capture.h"
#include "tests/support/sha256.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

const std::string kGoldenFolder = CFGSHOW_GOLDEN_DIR;
constexpr std::size_t kLargestCommittedListing = 256 * 1024;

// The stand-in library's script for the listings with a library: it claims
// three protocols, so that their built-in decodes give way, and reports two
// decodes of every code, one of which shows the arguments it was given.
const char kStandInScript[] =
    "claim NEC\n"
    "claim SONY12\n"
    "claim JVC1\n"
    "decode GOLD|7|-1|3|5,-1,-1,-1|misc text\n"
    "echo\n";

std::vector<NamedConfig> GoldenInputs() {
  std::vector<NamedConfig> inputs = FuzzSeeds();
  inputs.push_back({"realistic_reduced", BuildRealisticConfig(80 * 1024)});
  for (NamedConfig& crafted : CraftedWorstCases()) inputs.push_back(std::move(crafted));
  return inputs;
}

std::string Summary(const std::string& listing) {
  return std::to_string(listing.size()) + " " + Sha256Hex(listing) + "\n";
}

bool Updating() { return std::getenv("CFGSHOW_UPDATE_GOLDEN") != nullptr; }

// Compares line by line so that a failure shows the first line that differs.
void ExpectSameText(const std::string& actual, const std::string& expected,
                    const std::string& what) {
  if (actual == expected) return;
  std::istringstream actualLines(actual), expectedLines(expected);
  std::string a, e;
  for (int line = 1;; ++line) {
    const bool moreActual = static_cast<bool>(std::getline(actualLines, a));
    const bool moreExpected = static_cast<bool>(std::getline(expectedLines, e));
    if (!moreActual || !moreExpected || a != e) {
      ADD_FAILURE() << what << ": first difference at line " << line << "\n  expected: "
                    << (moreExpected ? e : "(end)") << "\n  actual:   "
                    << (moreActual ? a : "(end)");
      return;
    }
  }
}

void CheckGoldenListings(const std::string& variant) {
  const std::string folder = ScratchFolder("golden" + variant);
  for (const NamedConfig& input : GoldenInputs()) {
    SCOPED_TRACE(input.name + variant);
    const auto& bytes = input.config.Bytes();
    WriteFileBytes(folder + "/" + input.name + ".ccf", std::string(bytes.begin(), bytes.end()));
    const ToolRun run = RunTool(folder, {input.name + ".ccf"});
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    const std::string listing = ReadListing(folder + "/" + input.name + ".txt");
    const bool small = listing.size() <= kLargestCommittedListing;
    std::string golden = kGoldenFolder + "/" + input.name + variant + (small ? ".txt" : ".sha256");
    const std::string expected = small ? listing : Summary(listing);
#ifdef _WIN32
    const std::string windowsGolden = kGoldenFolder + "/" + input.name + variant + ".windows.sha256";
    if (!small && (FileExists(windowsGolden) || (Updating() && ReadFileBytes(golden) != expected))) {
      golden = windowsGolden;
    }
#endif
    if (Updating()) {
      WriteFileBytes(golden, expected);
      continue;
    }
    ASSERT_TRUE(FileExists(golden)) << golden << " is missing";
    ExpectSameText(expected, ReadFileBytes(golden), golden);
  }
}

TEST(GoldenListing, WithoutLibrary) { CheckGoldenListings(""); }

TEST(WithStandInGoldenListing, WithLibrary) {
  const std::string folder = ScratchFolder("golden-script");
  WriteFileBytes(folder + "/script.txt", kStandInScript);
  SetEnvironment("CFGSHOW_STANDIN_SCRIPT", folder + "/script.txt");
  CheckGoldenListings(".standin");
  ClearEnvironment("CFGSHOW_STANDIN_SCRIPT");
}

}  // namespace
}  // namespace cfgtest
