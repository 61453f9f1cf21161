// The extended set's own bounds: a code may take so many steps of work and
// a file so many, whatever the code.
#include <gtest/gtest.h>

#include <vector>

#include "extended/extended_decoder.h"
#include "tests/support/crafted_configs.h"
#include "tests/support/irp_encoder.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {
namespace {

// A step past the limit finishes the item being matched (a run of bits is
// at most this many steps, one per symbol tried and per duration sent).
constexpr std::uint64_t kOvershootSteps = 4096;

// NEC2 frames, as many as the once part holds: every row of the NEC family
// walks them all.
ProntoCode LongestNecCode() {
  Pairs frames;
  const Pairs frame = NecFrame(4, 7, 8, 247);
  while (frames.size() + frame.size() <= 0xFFFF)
    frames.insert(frames.end(), frame.begin(), frame.end());
  return ProntoOf(LearnedCode("Held", 38.0, frames));
}

TEST(ExtendedWorkBudget, ACodeStopsAtItsOwnLimit) {
  const ProntoCode code = LongestNecCode();
  ExtendedDecoder decoder;
  constexpr std::uint64_t kSmallLimit = 2000;
  ExtendedWorkBudget small(kExtendedFileSteps, kSmallLimit);
  std::vector<ExtendedDecode> decodes;
  EXPECT_EQ(decoder.Decode(code, small, decodes), ExtendedOutcome::kCodeStepsSpent);
  EXPECT_GE(small.Used(), kSmallLimit);
  EXPECT_LE(small.Used(), kSmallLimit + kOvershootSteps);
  EXPECT_FALSE(small.Spent());
  // Within a code's own budget the whole code is decoded.
  ExtendedWorkBudget budget;
  decodes.clear();
  EXPECT_EQ(decoder.Decode(code, budget, decodes), ExtendedOutcome::kComplete);
  ASSERT_FALSE(decodes.empty());
  EXPECT_STREQ(decodes.front().name, "NEC2");
  EXPECT_LE(budget.Used(), kExtendedCodeSteps);
}

TEST(ExtendedWorkBudget, AFileStopsAtItsLimit) {
  const ProntoCode code =
      ProntoOf(LearnedCode("Power", 38.0, NecFrame(4, 251, 8, 247), NecRepeatFrame()));
  ExtendedDecoder decoder;
  ExtendedWorkBudget budget(5000);
  std::vector<ExtendedDecode> decodes;
  int decoded = 0;
  while (decoder.Decode(code, budget, decodes) == ExtendedOutcome::kComplete) ++decoded;
  EXPECT_GT(decoded, 0);
  EXPECT_TRUE(budget.Spent());
  EXPECT_LE(budget.Used(), 5000u);
  // Once spent, nothing more is tried.
  decodes.clear();
  EXPECT_EQ(decoder.Decode(code, budget, decodes), ExtendedOutcome::kFileStepsSpent);
  EXPECT_TRUE(decodes.empty());
}

TEST(ExtendedWorkBudget, AnOrdinaryCodeTakesLittleOfIt) {
  ExtendedDecoder decoder;
  for (const IrCode& code :
       {LearnedCode("NEC", 38.0, NecFrame(4, 251, 8, 247), NecRepeatFrame()),
        LearnedCode("RC5", 36.0, Rc5Frame(true, 5, 53), Rc5Frame(true, 5, 53)),
        LearnedCode("Sony", 40.0, SonyFrame(12, 21, 1), SonyFrame(12, 21, 1))}) {
    ExtendedWorkBudget budget;
    std::vector<ExtendedDecode> decodes;
    EXPECT_EQ(decoder.Decode(ProntoOf(code), budget, decodes), ExtendedOutcome::kComplete);
    EXPECT_FALSE(decodes.empty()) << code.name;
    EXPECT_LT(budget.Used() * 100, kExtendedCodeSteps) << code.name;
  }
}

// Every crafted worst case of the benchmark, each code in its own budget:
// none takes more than a code's steps.
TEST(ExtendedWorkBudget, CraftedCodesKeepToTheCodeLimit) {
  ExtendedDecoder decoder;
  for (const IrCode& code :
       {AlternatingSpacesCode("Crafted", 16000, false),
        AlternatingSpacesCode("Crafted", 16000, true), ZeroSpacesCode("Crafted", 16000)}) {
    ExtendedWorkBudget budget;
    std::vector<ExtendedDecode> decodes;
    decoder.Decode(ProntoOf(code), budget, decodes);
    EXPECT_LE(budget.Used(), kExtendedCodeSteps + kOvershootSteps);
  }
}

}  // namespace
}  // namespace cfgtest
