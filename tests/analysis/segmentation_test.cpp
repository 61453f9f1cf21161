/*
 * Checks how OfferFrames cuts a code's mark and space pairs into frames and X10 groups. Segment
 * joins the once and repeat pairs into one array of alternating marks and spaces, runs OfferFrames
 * over it with RecordingDecoders, and returns a Recording of what was offered. Positions count
 * pairs from the start of the joined array, so a frame may begin in the once part and end in the
 * repeat part. The tests compare the Recording with lists written by hand or, for random codes,
 * with ReferenceSegmentation, which also predicts the work steps.
 */
#include "analysis/segmentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/support/signal_builder.h"

namespace cfgtest {
namespace {

// One offering as a decoder sees it.
struct Offer {
  int firstPair;
  int framePairs;
  bool operator==(const Offer& other) const {
    return firstPair == other.firstPair && framePairs == other.framePairs;
  }
};

std::ostream& operator<<(std::ostream& out, const Offer& offer) {
  return out << "{" << offer.firstPair << "," << offer.framePairs << "}";
}

// The entries at one index of frames, sortedMarks and sortedSpaces belong to the same offer. X10
// groups are kept apart and carry no sorted lists.
struct Recording {
  std::vector<Offer> frames;
  std::vector<Offer> x10Groups;
  std::vector<std::vector<float>> sortedMarks;
  std::vector<std::vector<float>> sortedSpaces;
  std::uint64_t steps = 0;
};

// The entries a decoder may read: all of them for a frame of up to
// kFullySortedFramePairs pairs, else the shortest and the two longest.
std::vector<float> Readable(SortedDurations& sorted, int pairs) {
  std::vector<float> entries;
  if (pairs <= kFullySortedFramePairs) {
    for (int k = 0; k < pairs; ++k) entries.push_back(sorted[k]);
  } else {
    // For 100 pairs these are entries 0, 98 and 99; the rest of a long frame's order is not asked
    // for.
    entries = {sorted[0], sorted[pairs - 2], sorted[pairs - 1]};
  }
  return entries;
}

// Makes the same choice from a plain sorted array, so that the reference's lists have the same
// length and order as the recorded ones and can be compared directly.
std::vector<float> Readable(const float* sorted, int pairs) {
  if (pairs <= kFullySortedFramePairs) return {sorted, sorted + pairs};
  return {sorted[0], sorted[pairs - 2], sorted[pairs - 1]};
}

// Three decoders that record what they are offered.
class RecordingDecoders : public FrameDecoders {
 public:
  RecordingDecoders(Recording& recording, const float* codeStart)
      : recording_(recording), codeStart_(codeStart) {}
  // ReferenceSegmentation adds this same 3 for each offered frame, so the two must change
  // together.
  int FrameDecoderCount() const override { return 3; }
  void OfferFrame(SignalContext& context) override {
    recording_.frames.push_back(OfferOf(context));
    recording_.sortedMarks.push_back(Readable(context.sortedMarks, context.framePairs));
    recording_.sortedSpaces.push_back(Readable(context.sortedSpaces, context.framePairs));
  }
  void OfferLongMarkGroup(SignalContext& context) override {
    recording_.x10Groups.push_back(OfferOf(context));
  }

 private:
  Offer OfferOf(const SignalContext& context) const {
    // A pair takes two floats, so half the distance from the array's start is the pair index: a
    // frame at float 68 starts at pair 34. This holds only while codeStart_ points to the array
    // given as context.durations.
    return {static_cast<int>((context.frame - codeStart_) / 2), context.framePairs};
  }
  Recording& recording_;
  const float* codeStart_;
};

std::vector<float> DurationsOf(const Pairs& pairs) {
  std::vector<float> durations;
  for (const Pair& pair : pairs) {
    durations.push_back(static_cast<float>(pair.markUs));
    durations.push_back(static_cast<float>(pair.spaceUs));
  }
  return durations;
}

Recording Segment(const Pairs& once, const Pairs& repeat = {}) {
  Pairs all = once;
  all.insert(all.end(), repeat.begin(), repeat.end());
  // The context and the decoders hold bare pointers into this vector, so it has to outlive the
  // OfferFrames call.
  const std::vector<float> durations = DurationsOf(all);
  SignalContext context;
  context.durations = durations.data();
  context.oncePairs = static_cast<std::int32_t>(once.size());
  context.repeatPairs = static_cast<std::int32_t>(repeat.size());
  Recording recording;
  RecordingDecoders decoders(recording, durations.data());
  OfferFrames(context, decoders);
  recording.steps = context.workSteps;
  return recording;
}

// NEC sends each byte's lowest bit first, so device 1 sets the first bit of the frame and 0x80 in
// the last byte sets the final one. The first decides whether a frame may start at pair 1, the
// last how long the space before the gap is.
Pairs Nec(bool firstBit, bool lastBit, double gapUs) {
  const std::uint8_t device = firstBit ? 1 : 0;
  const std::uint8_t check = lastBit ? 0x80 : 0;
  return NecFrame(device, 0, 0, check, gapUs);
}

TEST(OfferFrames, OffersTheFramesOfAnNecCode) {
  struct Case {
    bool firstBit;
    bool lastBit;
    double gapUs;
    std::vector<Offer> frames;
  };
  // A frame has 34 pairs: the lead, 32 bits and the stop mark with the gap; the repeat frame adds
  // two from pair 34. A first bit of 0 gives a second start at pair 1, because eight times its
  // space is no more than the lead space. A first bit of 1 has a longer space and gives none.
  const Case cases[] = {
      {false, false, 40000, {{0, 34}, {1, 33}, {34, 2}}},
      {true, false, 40000, {{0, 34}, {34, 2}}},
      // A gap of at most 20 times the last bit space lets the first frame grow.
      {true, true, 30000, {{0, 34}, {0, 36}, {34, 2}}},
      {false, true, 30000, {{0, 34}, {0, 36}, {1, 33}, {1, 35}, {34, 2}}},
  };
  for (const Case& c : cases) {
    const Recording seen = Segment(Nec(c.firstBit, c.lastBit, c.gapUs), NecRepeatFrame());
    EXPECT_EQ(seen.frames, c.frames) << c.firstBit << c.lastBit << c.gapUs;
    EXPECT_TRUE(seen.x10Groups.empty());
  }
}

TEST(OfferFrames, HandsSortedMarksAndSpaces) {
  const Recording seen = Segment({{900, 300}, {100, 700}, {500, 500}, {300, 9000}});
  ASSERT_EQ(seen.frames, (std::vector<Offer>{{0, 4}}));
  EXPECT_EQ(seen.sortedMarks[0], (std::vector<float>{100, 300, 500, 900}));
  EXPECT_EQ(seen.sortedSpaces[0], (std::vector<float>{300, 500, 700, 9000}));
}

TEST(OfferFrames, HandsTheExtremesOfLongFrames) {
  Pairs once;
  // Marks rise from 100 to 199 and spaces fall from 1000 to 901. The last space becomes 50000
  // below, which leaves 902, from pair 98, as the shortest.
  for (int i = 0; i < 100; ++i) once.push_back({100.0 + i, 1000.0 - i});
  once[40] = {5000, 2000};
  once[60].markUs = 3000;
  once.back().spaceUs = 50000;
  const Recording seen = Segment(once);
  ASSERT_EQ(seen.frames, (std::vector<Offer>{{0, 100}}));
  EXPECT_EQ(seen.sortedMarks[0], (std::vector<float>{100, 3000, 5000}));
  EXPECT_EQ(seen.sortedSpaces[0], (std::vector<float>{902, 2000, 50000}));
}

TEST(OfferFrames, FormsFramesAtSequenceEnds) {
  struct Case {
    Pairs once;
    Pairs repeat;
    std::vector<Offer> frames;
  };
  // A frame needs two pairs, so a lone pair gives nothing. The first repeat pair is always tried
  // as a start: with one once pair and two repeat pairs, {0,3} is followed by {1,2}.
  const Case cases[] = {
      {{}, {}, {}},
      {{{500, 500}}, {}, {}},
      {{}, {{500, 500}}, {}},
      {{{500, 500}, {500, 500}}, {}, {{0, 2}}},  // equal spaces, still the once end
      {{{500, 500}}, {{500, 500}, {500, 500}}, {{0, 3}, {1, 2}}},
      {{{500, 500}}, {{500, 500}}, {{0, 2}}},
      {{{500, 500}, {500, 500}, {500, 500}}, {{500, 500}}, {{0, 3}, {0, 4}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Segment(c.once, c.repeat).frames, c.frames)
        << c.once.size() << "+" << c.repeat.size();
  }
}

TEST(OfferFrames, OffersInnerFramesOnlyWhenTheLongestSpaceIsMoreThanTwice) {
  // Pair 2 ends frames (4500 > 8 x 500). From pair 0 that frame is not offered
  // while its longest space is exactly twice the next (9000 = 2 x 4500), yet
  // the growth goes on to the once end. From pair 1 it is offered, and the
  // next start after it is pair 3 (4500 >= 8 x 500).
  const Pairs twice{{500, 9000}, {500, 500}, {500, 4500}, {500, 500}, {500, 500}};
  EXPECT_EQ(Segment(twice).frames, (std::vector<Offer>{{0, 5}, {1, 2}, {1, 4}, {3, 2}}));
  const Pairs more{{500, 9001}, {500, 500}, {500, 4500}, {500, 500}, {500, 500}};
  EXPECT_EQ(Segment(more).frames, (std::vector<Offer>{{0, 3}, {0, 5}, {1, 2}, {1, 4}, {3, 2}}));
}

// The segmentation recipe taken literally: copy and sort every candidate
// frame. The work it counts: every pair a growing frame takes in, and for
// every offer one step per decoder and one per pair (at most 64).
Recording ReferenceSegmentation(const std::vector<float>& d, int oncePairs, int pairCount) {
  Recording expected;
  // As a double, 20 times a float is exact, so the comparisons at the limits are not blurred by
  // rounding.
  auto space = [&](int j) { return static_cast<double>(d[2 * j + 1]); };
  int s = 0;
  while (s < pairCount) {
    // Starting one past s gives at least two pairs, which the read of spaces[n - 2] relies on.
    int e = s + 1;
    while (e < pairCount) {
      if (e == oncePairs - 1 || e == pairCount - 1 || space(e) > 8 * space(e - 1)) {
        const int n = e - s + 1;
        std::vector<float> marks, spaces;
        for (int j = 0; j < n; ++j) {
          marks.push_back(d[2 * (s + j)]);
          spaces.push_back(d[2 * (s + j) + 1]);
        }
        std::sort(spaces.begin(), spaces.end());
        if (spaces[n - 1] > 2.0 * spaces[n - 2] || e == oncePairs - 1 || e == pairCount - 1) {
          std::sort(marks.begin(), marks.end());
          expected.frames.push_back({s, n});
          expected.sortedMarks.push_back(Readable(marks.data(), n));
          expected.sortedSpaces.push_back(Readable(spaces.data(), n));
          // A frame of 34 pairs costs 3 + 34 = 37 steps and one of 100 pairs costs 3 + 64 = 67.
          expected.steps += 3 + static_cast<std::uint64_t>(std::min(n, kFullySortedFramePairs));
        }
        if (space(e) > 20 * space(e - 1)) break;
      }
      ++e;
    }
    // After a break e is the closing pair; otherwise it equals pairCount. Every start is charged
    // this, even one that offers nothing.
    expected.steps += static_cast<std::uint64_t>(e - s);
    // The next start is the first pair whose space is at most an eighth of the one before, or the
    // first repeat pair if that comes sooner. Failing both, it is the pair after e, so s always
    // moves forward.
    int t = s + 1;
    while (t <= e && t != oncePairs && t < pairCount && 8 * space(t) > space(t - 1)) ++t;
    s = t;
  }
  // Each X10 group: one decoder and its 12 pairs.
  int shortMarks = 0;
  // A long mark charges for a group only after at least 11 short marks, and each long mark starts
  // the count again. A run still open at the end costs nothing.
  for (int j = 0; j < pairCount; ++j) {
    if (d[2 * j] < 10400) {
      ++shortMarks;
      continue;
    }
    if (shortMarks > 10) expected.steps += 1 + 12;
    shortMarks = 0;
  }
  return expected;
}

TEST(OfferFrames, MatchesTheLiteralRecipeOnRandomCodes) {
  std::mt19937 random(20261222);
  int longFrames = 0;
  // Odd rounds use values whose ends never stop the growth, so frames grow long.
  const float wide[] = {0, 1, 100, 500, 501, 1000, 4000, 4001, 8000, 10400, 20000, 90000};
  // The largest value, 9000, is below 20 times the smallest, 20 x 500 = 10000, so the break at a
  // long gap cannot happen. Pairs such as 500 and 4001 still pass the limit of 8 and end frames.
  const float narrow[] = {500, 501, 1000, 4001, 4002, 8004, 500, 4001, 1000, 600, 700, 9000};
  for (int round = 0; round < 400; ++round) {
    const int pairCount = static_cast<int>(random() % 150);
    // The split runs from 0 to pairCount, so either sequence may be empty.
    const int oncePairs = pairCount == 0 ? 0 : static_cast<int>(random() % (pairCount + 1));
    Pairs once, repeat;
    for (int j = 0; j < pairCount; ++j) {
      const float* values = round % 2 ? narrow : wide;
      const Pair pair{values[random() % 12], values[random() % 12]};
      (j < oncePairs ? once : repeat).push_back(pair);
    }
    const Recording seen = Segment(once, repeat);
    Pairs all = once;
    all.insert(all.end(), repeat.begin(), repeat.end());
    const Recording expected = ReferenceSegmentation(DurationsOf(all), oncePairs, pairCount);
    ASSERT_EQ(seen.frames, expected.frames) << "round " << round;
    for (const Offer& frame : seen.frames) longFrames += frame.framePairs > kFullySortedFramePairs;
    ASSERT_EQ(seen.sortedMarks, expected.sortedMarks) << "round " << round;
    ASSERT_EQ(seen.sortedSpaces, expected.sortedSpaces) << "round " << round;
    ASSERT_EQ(seen.steps, expected.steps) << "round " << round;
  }
  EXPECT_GT(longFrames, 20);  // the extremes of long frames were compared too
}

TEST(OfferFrames, FindsX10GroupsClosedByALongMark) {
  const Pair shortMark{400, 400};
  const Pair longMark{10400, 400};
  auto run = [](std::initializer_list<std::pair<Pair, int>> parts) {
    Pairs pairs;
    for (const auto& [pair, count] : parts) pairs.insert(pairs.end(), count, pair);
    return pairs;
  };
  EXPECT_EQ(Segment(run({{shortMark, 11}, {longMark, 1}})).x10Groups,
            (std::vector<Offer>{{0, 12}}));
  EXPECT_TRUE(Segment(run({{shortMark, 10}, {longMark, 1}})).x10Groups.empty());
  // The leading long mark has no run before it and closes nothing; the group begins at pair 1.
  EXPECT_EQ(Segment(run({{longMark, 1}, {shortMark, 11}, {longMark, 1}})).x10Groups,
            (std::vector<Offer>{{1, 12}}));
  // The run goes on into the repeat sequence.
  EXPECT_EQ(Segment(run({{shortMark, 6}}), run({{shortMark, 5}, {longMark, 1}})).x10Groups,
            (std::vector<Offer>{{0, 12}}));
}

}  // namespace
}  // namespace cfgtest
