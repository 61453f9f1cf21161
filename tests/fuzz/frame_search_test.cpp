// The two ways of finding a code's frames offer the same frames, in the same
// order, with the same sorted entries that decoders may read.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analysis/segmentation.h"
#include "config/listing.h"
#include "ircode/ir_code.h"
#include "tests/support/crafted_configs.h"
#include "tests/support/listing_capture.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {
namespace {

// What the recording decoders saw, one line per call.
std::vector<std::string> seen;

void Record(SignalContext& context, const char* decoder) {
  const int pairs = context.framePairs;
  std::string line = std::string(decoder) + " at " +
                     std::to_string(context.frame - context.durations) + ", " +
                     std::to_string(pairs) + " pairs:";
  if (decoder[0] == 'F') {
    // Entries a decoder may read: all of a short frame's, else the shortest,
    // the longest but one and the longest.
    std::vector<int> entries;
    if (pairs <= kFullySortedFramePairs) {
      for (int i = 0; i < pairs; ++i) entries.push_back(i);
    } else {
      entries = {0, pairs - 2, pairs - 1};
    }
    for (int i : entries) {
      line += " " + std::to_string(context.sortedMarks[i]) + "/" +
              std::to_string(context.sortedSpaces[i]);
    }
  }
  seen.push_back(line);
}

void RecordFrame(SignalContext& context) { Record(context, "Frame"); }
void RecordGroup(SignalContext& context) { Record(context, "X10"); }

constexpr FrameDecoder kRecorders[] = {RecordFrame};
constexpr DecoderTable kRecordingTable = {kRecorders, 1, RecordGroup};

struct Code {
  std::vector<float> durations;
  int oncePairs;
  int repeatPairs;
};

std::vector<std::string> FramesOf(const Code& code, FrameSearch search) {
  seen.clear();
  SignalContext context;
  context.durations = code.durations.data();
  context.oncePairs = code.oncePairs;
  context.repeatPairs = code.repeatPairs;
  AnalyzeFrames(context, kRecordingTable, search);
  return seen;
}

// Spaces drawn from a few magnitudes whose ratios cross 2, 8 and 20 in
// every way, with ties; marks likewise, now and then long enough for X10.
Code RandomCode(std::mt19937& random) {
  static const float kSpaces[] = {0, 1, 2, 2.5f, 8, 9, 10, 20, 21, 80, 100, 160, 200, 1000, 2000};
  static const float kMarks[] = {0, 1, 3, 7, 500, 10399, 10400, 20000};
  const int pairs = std::uniform_int_distribution<int>(0, 500)(random);
  Code code;
  code.oncePairs = std::uniform_int_distribution<int>(0, pairs)(random);
  code.repeatPairs = pairs - code.oncePairs;
  // Runs of one pattern make long frames; the pattern changes now and then.
  int pattern = 0;
  for (int i = 0; i < pairs; ++i) {
    if (std::uniform_int_distribution<int>(0, 40)(random) == 0)
      pattern = static_cast<int>(random() % 5);
    float mark = kMarks[random() % std::size(kMarks)];
    float space = kSpaces[random() % std::size(kSpaces)];
    if (pattern == 1) space = i % 2 == 0 ? 10.0f : 100.0f;
    if (pattern == 2) space = i % 3 == 0 ? 1000.0f : 9.0f;
    if (pattern == 3) mark = 560.0f;
    if (pattern == 4) {
      // Growing, with every odd pair a little longer than the one after it:
      // the longest and the longest but one are the last two of a frame.
      mark = 1000.0f + static_cast<float>(i) + (i % 2 != 0 ? 1.5f : 0.0f);
      space = 50.0f + static_cast<float>(i) + (i % 2 != 0 ? 1.5f : 0.0f);
    }
    code.durations.push_back(mark);
    code.durations.push_back(space * 7.25f);
  }
  return code;
}

TEST(FrameSearch, RangeQueriesOfferTheFramesThatGrowingPairByPairOffers) {
  std::mt19937 random(20261222);
  for (int trial = 0; trial < 600; ++trial) {
    const Code code = RandomCode(random);
    const std::vector<std::string> expected = FramesOf(code, FrameSearch::kPairByPair);
    ASSERT_EQ(FramesOf(code, FrameSearch::kRangeQueries), expected) << "trial " << trial;
  }
}

Code FromLearnedCode(const IrCode& code) {
  Code result{{},
              static_cast<int>(code.onceWords.size() / 2),
              static_cast<int>(code.repeatWords.size() / 2)};
  const float unit = TimeUnitUs(code.frequencyWord);
  for (const auto* words : {&code.onceWords, &code.repeatWords}) {
    for (std::uint16_t word : *words) {
      result.durations.push_back(static_cast<float>(word * static_cast<double>(unit)));
    }
  }
  return result;
}

TEST(FrameSearch, BothWaysAgreeOnCraftedCodes) {
  for (bool peak : {false, true}) {
    const Code code = FromLearnedCode(AlternatingSpacesCode("C", 1000, peak));
    const std::vector<std::string> expected = FramesOf(code, FrameSearch::kPairByPair);
    EXPECT_GT(expected.size(), peak ? 60000u : 400u);
    EXPECT_EQ(FramesOf(code, FrameSearch::kRangeQueries), expected);
  }
}

TEST(FrameSearch, BothWaysListTheSameDecodes) {
  // Real codes, chained into one long code, through the built-in decoders.
  Pairs once = Chained(NecFrame(4, 251, 8, 247), SonyFrame(12, 21, 1));
  once = Chained(once, Rc5Frame(true, 5, 53));
  Pairs repeat;
  for (int i = 0; i < 12; ++i)
    repeat = Chained(repeat, i % 2 ? JvcFrame(3, 21, true) : NecRepeatFrame());
  const Code code = FromLearnedCode(LearnedCode("Chain", 38.0, once, repeat));
  auto decodes = [&](FrameSearch search) {
    return CaptureListing([&] {
      SignalContext context;
      context.out = listing;
      context.durations = code.durations.data();
      context.carrierKHz = 38.0f;
      context.oncePairs = code.oncePairs;
      context.repeatPairs = code.repeatPairs;
      AnalyzeFrames(context, BuiltInDecoders(), search);
    });
  };
  const std::string expected = decodes(FrameSearch::kPairByPair);
  EXPECT_NE(expected, "");
  EXPECT_EQ(decodes(FrameSearch::kRangeQueries), expected);
}

}  // namespace
}  // namespace cfgtest
