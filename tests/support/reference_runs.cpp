/*
 * Makes random configuration files from seeds, lists each one with the program and, unless a
 * damaged file hit the limits, with the reference walk, and reports through GoogleTest where the
 * two texts part. An undamaged run gathers a RunFigures, one file at a time, which the caller can
 * print or hand to ExpectSharing to see that the files held enough repeated records. Damaged files
 * have a loop of their own that returns just the number of files compared.
 */
#include "tests/support/reference_runs.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "tests/support/listing_capture.h"

namespace cfgtest {

namespace {

constexpr int kMostFailuresShown = 5;
// How the listing shows a decode of the fake library (FakeDecodes::kOnePerCode).
constexpr char kFakeLibraryDecode[] = "\t\t(Fake):";

// A heading's key name, without the line end, tab and blanks around it.
std::string KeyName(const std::string& heading) {
  // Blanks are cut at the end but kept inside: for a line end, a tab, "Far Left" and two blanks,
  // first is 2 and last is 9, so substr(2, 8) gives "Far Left".
  const std::size_t first = heading.find_first_not_of("\n\t ");
  const std::size_t last = heading.find_last_not_of(' ');
  return first == std::string::npos ? "" : heading.substr(first, last + 1 - first);
}

}  // namespace

// Each comparison adds 0 or 1, so the sums count files, not records: seven repeated panels in one
// file raise panelsListedAgain by one. withLibraryDecodes and filesWithHeading depend on the
// listings' text and are raised by the caller.
void RunFigures::Add(const ReferenceFigures& met, std::size_t fileBytes) {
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

void RunFigures::Print(const char* run) const {
  std::cout << run << ": " << files << " files (largest " << largestFile
            << " bytes); listed at two places or more: device " << devicesListedAgain << ", panel "
            << panelsListedAgain << ", frame " << framesEnteredAgain << ", button "
            << buttonsListedAgain << ", action list " << actionListsListedAgain << ", IR code "
            << irCodesListedAgain << "; cycles: device " << deviceCycles << ", panel "
            << panelCycles << ", frame " << frameCycles << "; with library decodes "
            << withLibraryDecodes;
  // Needs filesWithHeading to be as long as headings, as the run sets it up.
  for (std::size_t i = 0; i < headings.size(); ++i) {
    std::cout << (i == 0 ? "; with key " : ", ") << KeyName(headings[i]) << " "
              << filesWithHeading[i];
  }
  std::cout << "\n";
}

std::string FirstDifference(const std::string& listed, const std::string& expected) {
  std::istringstream listedLines(listed);
  std::istringstream expectedLines(expected);
  std::string listedLine;
  std::string expectedLine;
  for (int line = 1;; ++line) {
    const bool moreListed = static_cast<bool>(std::getline(listedLines, listedLine));
    const bool moreExpected = static_cast<bool>(std::getline(expectedLines, expectedLine));
    // Reached when both texts run out after equal lines, as for "a" with and without a line end.
    // Two equal texts would get this answer too, so callers compare them first.
    if (!moreListed && !moreExpected) return "the listings differ only in their last line end";
    // A text that ends first also differs here. Its line variable may still hold the line before,
    // so "(end)" is written in its place.
    if (!moreListed || !moreExpected || listedLine != expectedLine) {
      return "line " + std::to_string(line) +
             "\n  listed:   " + (moreListed ? listedLine : "(end)") +
             "\n  expected: " + (moreExpected ? expectedLine : "(end)");
    }
  }
}

RunFigures ExpectListingsAsTheReference(std::uint32_t firstSeed, std::uint32_t count,
                                        const RandomConfigOptions& options,
                                        const std::vector<std::string>& headings) {
  RunFigures figures;
  figures.headings = headings;
  figures.filesWithHeading.assign(headings.size(), 0);
  int failures = 0;
  // The sum must fit in 32 bits: if it wrapped round to a small number, the loop would end before
  // its first file.
  for (std::uint32_t seed = firstSeed; seed < firstSeed + count; ++seed) {
    const std::vector<std::uint8_t> bytes = RandomConfig(seed, options).Bytes();
    ReferenceFigures met;
    const std::string expected = ReferenceListing(bytes, &met);
    const std::string listed = FullListing(bytes);
    figures.Add(met, bytes.size());
    figures.withLibraryDecodes += listed.find(kFakeLibraryDecode) != std::string::npos;
    for (std::size_t i = 0; i < headings.size(); ++i) {
      figures.filesWithHeading[i] += expected.find(headings[i]) != std::string::npos;
    }
    if (listed != expected) {
      ADD_FAILURE() << "seed " << seed << ": " << FirstDifference(listed, expected);
      // The fifth differing file ends the run after it has been counted, so figures.files can be
      // less than count.
      if (++failures == kMostFailuresShown) break;
    }
  }
  return figures;
}

void ExpectSharing(const RunFigures& figures) {
  // Whole division with a strict test: 300 files need at least 31 of each kind, and fewer than 10
  // files still need one.
  const int fairShare = figures.files / 10;
  EXPECT_GT(figures.devicesListedAgain, fairShare);
  EXPECT_GT(figures.panelsListedAgain, fairShare);
  EXPECT_GT(figures.framesEnteredAgain, fairShare);
  EXPECT_GT(figures.buttonsListedAgain, fairShare);
  EXPECT_GT(figures.actionListsListedAgain, fairShare);
  EXPECT_GT(figures.irCodesListedAgain, fairShare);
}

std::uint32_t ExpectDamagedListingsAsTheReference(std::uint32_t firstSeed, std::uint32_t count,
                                                  const RandomConfigOptions& options) {
  std::uint32_t compared = 0;
  int failures = 0;
  for (std::uint32_t seed = firstSeed; seed < firstSeed + count && failures < kMostFailuresShown;
       ++seed) {
    const std::vector<std::uint8_t> bytes = RandomConfig(seed, options).Bytes();
    const std::string listed = FullListing(bytes, kDamagedFileLimits);
    // The test for an empty listing comes first because back() needs at least one character.
    if (listed.empty() || listed.back() != '\n') {
      ADD_FAILURE() << "seed " << seed << ": the listing does not end with a line end";
      ++failures;
      continue;
    }
    // Has to come before the reference walk, which could run very long on such a file.
    if (listed.find("listing stopped") != std::string::npos) continue;
    // Counted before the comparison, so a file that differs is in the result as well.
    ++compared;
    const std::string expected = ReferenceListing(bytes);
    if (listed != expected) {
      ADD_FAILURE() << "seed " << seed << ": " << FirstDifference(listed, expected);
      ++failures;
    }
  }
  return compared;
}

}  // namespace cfgtest
