#include "tests/support/golden_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "tests/support/file_bytes.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/support/sha256.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {

namespace {

const std::string kGoldenFolder = CFGSHOW_GOLDEN_DIR;
const std::string kGoldenOutputFolder = CFGSHOW_GOLDEN_OUTPUT_DIR;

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
      ADD_FAILURE() << what << ": first difference at line " << line
                    << "\n  expected: " << (moreExpected ? e : "(end)")
                    << "\n  actual:   " << (moreActual ? a : "(end)");
      return;
    }
  }
}

}  // namespace

std::vector<NamedConfig> GoldenInputs() {
  std::vector<NamedConfig> inputs = FuzzSeeds();
  inputs.push_back({"realistic_reduced", BuildRealisticConfig(80 * 1024)});
  for (NamedConfig& crafted : CraftedWorstCases()) inputs.push_back(std::move(crafted));
  return inputs;
}

const char kGoldenStandInScript[] =
    "claim NEC\n"
    "claim SONY12\n"
    "claim JVC1\n"
    "decode GOLD|7|-1|3|5,-1,-1,-1|misc text\n"
    "echo\n";

namespace {

// Checks the text against the golden file, or writes it there when
// updating. On Windows a golden that may differ there (windowsGolden, ""
// where none may) is used where one is committed, and written where the
// text differs from the other.
void ExpectGoldenFile(std::string golden, const std::string& windowsGolden,
                      const std::string& actual) {
#ifdef _WIN32
  if (!windowsGolden.empty() &&
      (FileExists(windowsGolden) || (Updating() && ReadFileBytes(golden) != actual))) {
    golden = windowsGolden;
  }
#else
  (void)windowsGolden;
#endif
  if (Updating()) {
    WriteFileBytes(golden, actual);
    return;
  }
  ASSERT_TRUE(FileExists(golden)) << golden << " is missing";
  ExpectSameText(actual, ReadFileBytes(golden), golden);
}

}  // namespace

// On Windows the listing's line ends are CR LF and count two bytes towards
// the size limit, so a listing that the limit stops ends elsewhere there:
// its summary is NAME.windows.sha256 where one is committed.
void ExpectGoldenListing(const std::string& inputName, const std::string& variant,
                         const std::string& listing) {
  const std::string stem = kGoldenFolder + "/" + inputName + variant;
  const bool small = listing.size() <= kLargestCommittedListing;
  ExpectGoldenFile(stem + (small ? ".txt" : ".sha256"), small ? "" : stem + ".windows.sha256",
                   small ? listing : Summary(listing));
}

void ExpectGoldenOutput(const std::string& name, const std::string& header,
                        const std::string& output) {
  const std::string stem = kGoldenOutputFolder + "/" + name;
  ExpectGoldenFile(
      stem + ".txt", stem + ".windows.txt",
      header + (output.size() <= kLargestCommittedOutput ? "output:\n" + output
                                                         : "output summary: " + Summary(output)));
}

void ExpectGoldenDocument(const std::string& name, const std::string& document) {
  ExpectGoldenFile(kGoldenOutputFolder + "/" + name, "", document);
}

}  // namespace cfgtest
