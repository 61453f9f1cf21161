// The decoder rules rows out before it runs them by what their codes open
// with; a row it rules out must be one the matcher would not have matched.
// Every code of the realistic file decodes the same with the prefilter and
// with every row run (the round-trip, look-alike and null-set tables check
// the same, code by code, through ExtendedDecodesOf).
#include <gtest/gtest.h>

#include <vector>

#include "extended/extended_decoder.h"
#include "tests/support/crafted_configs.h"
#include "tests/support/extended_fixture.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {
namespace {

// The realistic file's codes: as many as it holds.
constexpr int kRealisticCodes = 2093;

TEST(ExtendedRowPrefilter, RealisticCodesDecodeAsWithEveryRowRun) {
  ExtendedDecoder filtered;
  ExtendedDecoder everyRow(ExtendedProtocols(), RowPrefilter::kOff);
  ExtendedWorkBudget filteredWork;
  ExtendedWorkBudget everyRowWork;
  int named = 0;
  for (int index = 0; index < kRealisticCodes; ++index) {
    const ProntoCode code = ProntoOf(RealisticCode(index));
    std::vector<ExtendedDecode> decodes;
    std::vector<ExtendedDecode> unfiltered;
    ASSERT_EQ(filtered.Decode(code, filteredWork, decodes), ExtendedOutcome::kComplete);
    ASSERT_EQ(everyRow.Decode(code, everyRowWork, unfiltered), ExtendedOutcome::kComplete);
    EXPECT_EQ(DescribeEveryDetail(decodes), DescribeEveryDetail(unfiltered))
        << "code " << index << ": " << ProntoText(code);
    named += decodes.empty() ? 0 : 1;
  }
  // Most codes are named, and the prefilter saves most of the work.
  EXPECT_GT(named, kRealisticCodes / 2);
  EXPECT_LT(filteredWork.Used() * 4, everyRowWork.Used());
}

}  // namespace
}  // namespace cfgtest
