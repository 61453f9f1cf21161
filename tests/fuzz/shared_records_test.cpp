// Random files whose records are referenced from several places list exactly
// as the plain walk of the file format says: the program's listing and the
// reference walk's, compared byte for byte, with and without a decoder
// library, with cycles, and damaged files within bounds on the walk.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/decoder_fixture.h"
#include "tests/support/listing_capture.h"
#include "tests/support/random_configs.h"
#include "tests/support/reference_walk.h"

namespace cfgtest {
namespace {

constexpr int kMostFailuresShown = 5;
// How the listing shows a decode of the fake library (FakeDecodes::kOnePerCode).
constexpr char kFakeLibraryDecode[] = "\t\t(Fake):";

// The first line where the listings differ, as each has it.
std::string FirstDifference(const std::string& listed, const std::string& expected) {
  std::istringstream listedLines(listed);
  std::istringstream expectedLines(expected);
  std::string listedLine;
  std::string expectedLine;
  for (int line = 1;; ++line) {
    const bool moreListed = static_cast<bool>(std::getline(listedLines, listedLine));
    const bool moreExpected = static_cast<bool>(std::getline(expectedLines, expectedLine));
    if (!moreListed && !moreExpected) return "the listings differ only in their last line end";
    if (!moreListed || !moreExpected || listedLine != expectedLine) {
      return "line " + std::to_string(line) +
             "\n  listed:   " + (moreListed ? listedLine : "(end)") +
             "\n  expected: " + (moreExpected ? expectedLine : "(end)");
    }
  }
}

// How many files of a run held each kind of repeated listing or cycle.
struct RunFigures {
  int files = 0;
  int devicesListedAgain = 0;
  int panelsListedAgain = 0;
  int framesEnteredAgain = 0;
  int buttonsListedAgain = 0;
  int actionListsListedAgain = 0;
  int irCodesListedAgain = 0;
  int deviceCycles = 0;
  int panelCycles = 0;
  int frameCycles = 0;
  std::size_t largestFile = 0;
  int withLibraryDecodes = 0;

  void Add(const ReferenceFigures& met, std::size_t fileBytes) {
    ++files;
    devicesListedAgain += met.devicesListedAgain > 0;
    panelsListedAgain += met.panelsListedAgain > 0;
    framesEnteredAgain += met.framesEnteredAgain > 0;
    buttonsListedAgain += met.buttonsListedAgain > 0;
    actionListsListedAgain += met.actionListsListedAgain > 0;
    irCodesListedAgain += met.irCodesListedAgain > 0;
    deviceCycles += met.deviceCycles > 0;
    panelCycles += met.panelCycles > 0;
    frameCycles += met.frameCycles > 0;
    if (fileBytes > largestFile) largestFile = fileBytes;
  }

  void Print(const char* run) const {
    std::cout << run << ": " << files << " files (largest " << largestFile
              << " bytes); listed at two places or more: device " << devicesListedAgain
              << ", panel " << panelsListedAgain << ", frame " << framesEnteredAgain << ", button "
              << buttonsListedAgain << ", action list " << actionListsListedAgain << ", IR code "
              << irCodesListedAgain << "; cycles: device " << deviceCycles << ", panel "
              << panelCycles << ", frame " << frameCycles << "; with library decodes "
              << withLibraryDecodes << "\n";
  }
};

// Lists the files of count seeds from the first one with the program and with
// the reference walk; a file whose listings differ fails with its seed and
// the first differing line.
RunFigures ExpectListingsAsTheReference(std::uint32_t firstSeed, std::uint32_t count,
                                        const RandomConfigOptions& options) {
  RunFigures figures;
  int failures = 0;
  for (std::uint32_t seed = firstSeed; seed < firstSeed + count; ++seed) {
    const std::vector<std::uint8_t> bytes = RandomConfig(seed, options).Bytes();
    ReferenceFigures met;
    const std::string expected = ReferenceListing(bytes, &met);
    const std::string listed = FullListing(bytes);
    figures.Add(met, bytes.size());
    figures.withLibraryDecodes += listed.find(kFakeLibraryDecode) != std::string::npos;
    if (listed != expected) {
      ADD_FAILURE() << "seed " << seed << ": " << FirstDifference(listed, expected);
      if (++failures == kMostFailuresShown) break;
    }
  }
  return figures;
}

// Every kind of record was listed again in a fair share of the files.
void ExpectSharing(const RunFigures& figures) {
  const int fairShare = figures.files / 10;
  EXPECT_GT(figures.devicesListedAgain, fairShare);
  EXPECT_GT(figures.panelsListedAgain, fairShare);
  EXPECT_GT(figures.framesEnteredAgain, fairShare);
  EXPECT_GT(figures.buttonsListedAgain, fairShare);
  EXPECT_GT(figures.actionListsListedAgain, fairShare);
  EXPECT_GT(figures.irCodesListedAgain, fairShare);
}

TEST(SharedRecords, ListAtEveryPlaceAsThePlainWalkSays) {
  RandomConfigOptions options;
  options.shareRecords = true;
  const RunFigures figures = ExpectListingsAsTheReference(1, 2000, options);
  figures.Print("shared records");
  ExpectSharing(figures);
  EXPECT_EQ(figures.deviceCycles + figures.panelCycles + figures.frameCycles, 0);
}

// A fake library that claims protocols of the built-in decoders, whose
// decodes are then left out, and reports a decode of its own for every code.
TEST(SharedRecords, ListAtEveryPlaceWithADecoderLibrary) {
  ScopedClaims claims({"NEC", "SONY12", "RC5", "JVC1", "s42", "DENON", "X10IR", "Furby"},
                      FakeDecodes::kOnePerCode);
  RandomConfigOptions options;
  options.shareRecords = true;
  const RunFigures figures = ExpectListingsAsTheReference(2001, 1000, options);
  figures.Print("shared records, decoder library");
  ExpectSharing(figures);
  EXPECT_GT(figures.withLibraryDecodes, figures.files * 9 / 10);
  EXPECT_TRUE(ScopedClaims::WasAsked("NEC"));
}

TEST(SharedRecords, CyclesEndWhereThePlainWalkEndsThem) {
  RandomConfigOptions options;
  options.shareRecords = true;
  options.allowCycles = true;
  const RunFigures figures = ExpectListingsAsTheReference(1, 300, options);
  figures.Print("cycles");
  const int fairShare = figures.files / 10;
  EXPECT_GT(figures.deviceCycles, fairShare);
  EXPECT_GT(figures.panelCycles, fairShare);
  EXPECT_GT(figures.frameCycles, fairShare);
}

// Damage may send the walk far (a flipped child count, a link into the
// middle of a record): limits far above what an undamaged file needs (no
// generated file reaches a quarter of them) keep the run short. The
// reference has no limits, so a listing that reaches them is not compared.
constexpr WalkLimits kDamagedFileLimits{std::uint64_t{1} << 22, std::uint64_t{1} << 20};

TEST(SharedRecords, DamagedFilesEndWithALineEndAndListAsThePlainWalk) {
  RandomConfigOptions options;
  options.shareRecords = true;
  options.allowCycles = true;
  options.damage = true;
  constexpr std::uint32_t kFiles = 300;
  std::uint32_t compared = 0;
  int failures = 0;
  for (std::uint32_t seed = 1; seed <= kFiles && failures < kMostFailuresShown; ++seed) {
    const std::vector<std::uint8_t> bytes = RandomConfig(seed, options).Bytes();
    const std::string listed = FullListing(bytes, kDamagedFileLimits);
    ASSERT_FALSE(listed.empty()) << "seed " << seed;
    EXPECT_EQ(listed.back(), '\n') << "seed " << seed;
    if (listed.find("listing stopped") != std::string::npos) continue;
    ++compared;
    const std::string expected = ReferenceListing(bytes);
    if (listed != expected) {
      ADD_FAILURE() << "seed " << seed << ": " << FirstDifference(listed, expected);
      ++failures;
    }
  }
  std::cout << "damaged files: " << kFiles << " listed, " << compared
            << " within the limits compared\n";
  EXPECT_GT(compared, kFiles * 9 / 10);
}

}  // namespace
}  // namespace cfgtest
