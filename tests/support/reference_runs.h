#pragma once
// Runs of random files listed twice, by the program in-process and by the
// reference walk, and compared byte for byte; each file whose listings
// differ fails with its seed and the first line that differs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/listing_walk.h"
#include "tests/support/random_configs.h"
#include "tests/support/reference_walk.h"

namespace cfgtest {

// How many files of a run held each kind of repeated listing or cycle, and
// each of the hard key headings looked for in their listings.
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
  std::vector<std::string> headings;
  std::vector<int> filesWithHeading;  // one count for each of headings

  void Add(const ReferenceFigures& met, std::size_t fileBytes);
  void Print(const char* run) const;
};

// The first line where the listings differ, as each has it.
std::string FirstDifference(const std::string& listed, const std::string& expected);

// Lists the files of count seeds from the first one with the program and with
// the reference walk, and counts the files whose listing holds each of the
// headings ("\n\tMute ").
RunFigures ExpectListingsAsTheReference(std::uint32_t firstSeed, std::uint32_t count,
                                        const RandomConfigOptions& options,
                                        const std::vector<std::string>& headings = {});

// Every kind of record was listed again in a fair share of the files.
void ExpectSharing(const RunFigures& figures);

// Damage may send the walk far (a flipped child count, a link into the
// middle of a record): limits far above what an undamaged file needs (no
// generated file reaches a quarter of them) keep the run short. The
// reference has no limits, so a listing that reaches them is not compared.
constexpr WalkLimits kDamagedFileLimits{std::uint64_t{1} << 22, std::uint64_t{1} << 20};

// Lists the files of count seeds (damaged ones) within kDamagedFileLimits:
// each listing ends with a line end, and one that stays within the limits is
// compared with the reference walk's. Returns how many were compared.
std::uint32_t ExpectDamagedListingsAsTheReference(std::uint32_t firstSeed, std::uint32_t count,
                                                  const RandomConfigOptions& options);

}  // namespace cfgtest
