// The two ways of finding a code's frames offer the same frames, in the same
// order, with the same sorted entries that decoders may read.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analysis/segmentation.h"
#include "decoders/code_analysis.h"
#include "ircode/pronto_code.h"
#include "output/decode_text.h"
#include "tests/support/crafted_configs.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {
namespace {

// One line per frame or group offered: where, how long, and for frames the
// sorted entries a decoder may read (all of a short frame's, else the
// shortest, the longest but one and the longest).
class RecordingDecoders : public FrameDecoders {
 public:
  explicit RecordingDecoders(std::vector<std::string>& seen) : seen_(seen) {}
  int FrameDecoderCount() const override { return 1; }
  void OfferFrame(SignalContext& context) override { Record(context, "Frame"); }
  void OfferLongMarkGroup(SignalContext& context) override { Record(context, "X10"); }

 private:
  void Record(SignalContext& context, const char* decoder) {
    const int pairs = context.framePairs;
    std::string line = std::string(decoder) + " at " +
                       std::to_string(context.frame - context.durations) + ", " +
                       std::to_string(pairs) + " pairs:";
    if (decoder[0] == 'F') {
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
    seen_.push_back(line);
  }
  std::vector<std::string>& seen_;
};

struct Code {
  std::vector<float> durations;
  int oncePairs;
  int repeatPairs;
};

std::vector<std::string> FramesOf(const Code& code, FrameSearch search) {
  std::vector<std::string> seen;
  SignalContext context;
  context.durations = code.durations.data();
  context.oncePairs = code.oncePairs;
  context.repeatPairs = code.repeatPairs;
  RecordingDecoders decoders(seen);
  OfferFrames(context, decoders, search);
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
  ProntoCode pronto;
  pronto.frequencyWord = code.frequencyWord;
  pronto.burstWords = code.onceWords;
  pronto.burstWords.insert(pronto.burstWords.end(), code.repeatWords.begin(),
                           code.repeatWords.end());
  Code result{{},
              static_cast<int>(code.onceWords.size() / 2),
              static_cast<int>(code.repeatWords.size() / 2)};
  pronto.Durations(result.durations);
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
    std::vector<Decode> found;
    CodeAnalyzer().Analyze({code.durations.data(), 38.0f, code.oncePairs, code.repeatPairs}, found,
                           search);
    std::string text;
    for (const Decode& decode : found) AppendDecodeText(decode, text);
    return text;
  };
  const std::string expected = decodes(FrameSearch::kPairByPair);
  EXPECT_NE(expected, "");
  EXPECT_EQ(decodes(FrameSearch::kRangeQueries), expected);
}

}  // namespace
}  // namespace cfgtest
