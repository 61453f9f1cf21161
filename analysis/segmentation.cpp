#include "analysis/segmentation.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A frame ends where a space is more than this many times the space before it.
constexpr double kFrameEndRatio = 8.0;
// A frame stops growing at an end whose space is more than this many times
// the space before it.
constexpr double kFrameStopRatio = 20.0;
// A frame is offered when its longest space is more than this many times the
// longest but one.
constexpr double kOfferRatio = 2.0;
// The next frame starts after a space at least this many times its successor.
constexpr double kNextStartRatio = 8.0;

// The shortest, longest and longest-but-one values of a growing frame.
struct Extremes {
  float shortest;
  float longest;
  float secondLongest;

  explicit Extremes(float first) : shortest(first), longest(first), secondLongest(-1.0f) {}
  // Without branches: a value longer than the longest makes the old longest
  // the longest but one, a value between them takes that place itself.
  void Add(float value) {
    shortest = std::min(shortest, value);
    secondLongest = std::max(secondLongest, std::min(value, longest));
    longest = std::max(longest, value);
  }
};

// Codes of more pairs than this find their frames with range queries.
constexpr int kRangeQueryPairs = 256;

// The extremes of any run of one kind of duration (marks or spaces), each
// answered in constant time from tables of the extremes of all runs of 2^k
// durations.
class RangeExtremes final : public ExtremesFinder {
 public:
  RangeExtremes(const float* durations, int first, int count) {
    values_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) values_[i] = durations[first + 2 * i];
    int levels = 1;
    while ((1 << levels) <= count) ++levels;
    longest_.resize(static_cast<std::size_t>(levels));
    shortest_.resize(static_cast<std::size_t>(levels));
    levelOf_.assign(static_cast<std::size_t>(count) + 1, 0);
    for (int length = 2; length <= count; ++length) {
      levelOf_[length] = static_cast<std::uint8_t>(levelOf_[length / 2] + 1);
    }
    longest_[0].resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) longest_[0][i] = i;
    shortest_[0] = values_;
    for (int k = 1; k < levels; ++k) {
      const int runs = count - (1 << k) + 1;
      const int half = 1 << (k - 1);
      longest_[k].resize(static_cast<std::size_t>(runs));
      shortest_[k].resize(static_cast<std::size_t>(runs));
      for (int i = 0; i < runs; ++i) {
        longest_[k][i] = Longer(longest_[k - 1][i], longest_[k - 1][i + half]);
        shortest_[k][i] = std::min(shortest_[k - 1][i], shortest_[k - 1][i + half]);
      }
    }
  }

  int Rows() const { return static_cast<int>(longest_.size()); }

  // Of the durations first..last (first <= last).
  float Shortest(int first, int last) const override {
    const int k = Level(first, last);
    return std::min(shortest_[k][first], shortest_[k][last - (1 << k) + 1]);
  }
  int LongestAt(int first, int last) const {
    const int k = Level(first, last);
    return Longer(longest_[k][first], longest_[k][last - (1 << k) + 1]);
  }
  // The longest and the longest but one, as a sorted copy would hold them
  // (equal values count twice); -1 for a missing one.
  void TwoLongest(int first, int last, float& longest, float& secondLongest) const override {
    const int at = LongestAt(first, last);
    longest = values_[at];
    secondLongest = -1.0f;
    if (at > first) secondLongest = values_[LongestAt(first, at - 1)];
    if (at < last) secondLongest = std::max(secondLongest, values_[LongestAt(at + 1, last)]);
  }
  // The first i in from..limit - 1 whose duration exceeds the bound, or limit.
  int FirstAbove(int from, int limit, double bound) const {
    int i = from;
    for (int k = static_cast<int>(longest_.size()) - 1; k >= 0; --k) {
      if (i + (1 << k) <= limit && values_[longest_[k][i]] <= bound) i += 1 << k;
    }
    return i;
  }

 private:
  // The largest k with 2^k <= last - first + 1.
  int Level(int first, int last) const { return levelOf_[last - first + 1]; }
  int Longer(int a, int b) const { return values_[b] > values_[a] ? b : a; }

  std::vector<float> values_;
  std::vector<std::uint8_t> levelOf_;
  std::vector<std::vector<int>> longest_;     // [k][i]: where the longest of i..i+2^k-1 is
  std::vector<std::vector<float>> shortest_;  // [k][i]: the shortest of i..i+2^k-1
};

// The extremes of a frame's marks, found when a decoder first asks for one
// (few do) by taking the marks in one by one, in the order and with the
// steps of a growing frame.
class MarkScan final : public ExtremesFinder {
 public:
  explicit MarkScan(const float* durations) : durations_(durations) {}
  float Shortest(int firstPair, int lastPair) const override {
    return Scan(firstPair, lastPair).shortest;
  }
  void TwoLongest(int firstPair, int lastPair, float& longest,
                  float& secondLongest) const override {
    const Extremes marks = Scan(firstPair, lastPair);
    longest = marks.longest;
    secondLongest = marks.secondLongest;
  }

 private:
  Extremes Scan(int firstPair, int lastPair) const {
    Extremes marks(durations_[2 * firstPair]);
    for (int pair = firstPair + 1; pair <= lastPair; ++pair) marks.Add(durations_[2 * pair]);
    return marks;
  }

  const float* durations_;
};

// Takes the spaces of the pairs from `end` on into the extremes, up to the first that ends
// a frame (a jump of the space, or sequenceEnd: the last pair of the once or
// the repeat sequence, at or after end), that one included; returns it. Notes
// in firstDrop the first pair taken in whose space is not more than an
// eighth of the space before it, where the next frame may start, unless an
// earlier pair is there already. A function of its own, out of line: in the
// loop of the caller, which calls the decoders, the extremes would live in
// memory, here they stay in registers.
[[gnu::noinline]] int TakeInToEnd(const float* durations, int end, int sequenceEnd,
                                  Extremes& spaces, int& firstDrop) {
  Extremes s = spaces;
  int drop = firstDrop;
  const float* pair = durations + 2 * end;
  double spaceBefore = pair[-1];
  for (;; ++end, pair += 2) {
    const float space = pair[1];
    s.Add(space);
    const double spaceNow = space;
    const bool drops = !(kNextStartRatio * spaceNow > spaceBefore);
    drop = drops && end < drop ? end : drop;
    if (end == sequenceEnd || spaceNow > kFrameEndRatio * spaceBefore) break;
    spaceBefore = spaceNow;
  }
  spaces = s;
  firstDrop = drop;
  return end;
}

class Segmenter {
 public:
  Segmenter(SignalContext& context, FrameDecoders& decoders, FrameSearch search)
      : context_(context),
        decoders_(decoders),
        pairCount_(context.oncePairs + context.repeatPairs),
        markScan_(context.durations) {
    if (search == FrameSearch::kRangeQueries ||
        (search == FrameSearch::kAuto && pairCount_ > kRangeQueryPairs)) {
      PrepareRangeQueries();
    }
  }

  void OfferFrames() {
    int start = 0;
    while (start < pairCount_) {
      start = marks_ != nullptr ? NextStart(start, GrowFramesByRanges(start)) : GrowFrames(start);
    }
  }

  void OfferX10Groups() {
    // Most codes have no mark that closes a group: a pass without branches,
    // which the compiler can widen, tells so before the pass that counts.
    int closingMarks = 0;
    for (int i = 0; i < pairCount_; ++i) closingMarks |= Mark(i) < kX10LongMarkUs ? 0 : 1;
    if (closingMarks == 0) return;
    int shortMarks = 0;
    for (int i = 0; i < pairCount_; ++i) {
      if (Mark(i) < kX10LongMarkUs) {
        ++shortMarks;
        continue;
      }
      if (shortMarks > kX10GroupPairs - 2) {
        context_.framePairs = kX10GroupPairs;
        context_.frame = &context_.durations[2 * (i - (kX10GroupPairs - 1))];
        decoders_.OfferLongMarkGroup(context_);
        context_.workSteps += 1 + kX10GroupPairs;
      }
      shortMarks = 0;
    }
  }

 private:
  float Mark(int pair) const { return context_.durations[2 * pair]; }
  float Space(int pair) const { return context_.durations[2 * pair + 1]; }
  bool LastOncePair(int pair) const { return pair == context_.oncePairs - 1; }
  bool LastPair(int pair) const { return pair == pairCount_ - 1; }

  // Space of the pair against the space before it, exactly.
  bool SpaceJumps(int pair, double ratio) const {
    return Space(pair) > ratio * static_cast<double>(Space(pair - 1));
  }

  // Tries every end of the frames that start at the given pair, until one
  // stops the growth. Returns where the next frame starts, as NextStart
  // finds it, from the pairs the growth has taken in.
  int GrowFrames(int start) {
    Extremes spaces(Space(start));
    int firstDrop = pairCount_;
    int end = start + 1;
    for (; end < pairCount_; ++end) {
      end = TakeInToEnd(context_.durations, end, NextSequenceEnd(end), spaces, firstDrop);
      const bool sequenceEnd = LastOncePair(end) || LastPair(end);
      if (sequenceEnd || spaces.longest > kOfferRatio * static_cast<double>(spaces.secondLongest)) {
        Offer(start, end, spaces);
      }
      if (SpaceJumps(end, kFrameStopRatio)) break;
    }
    context_.workSteps += static_cast<std::uint64_t>(end - start);
    // The pairs taken in are those NextStart walks (start + 1 up to the last
    // end tried, or to the last pair).
    int next = std::min(firstDrop, end + 1);
    if (start < context_.oncePairs) next = std::min(next, context_.oncePairs);
    return std::min(next, pairCount_);
  }

  // What GrowFrames does, with the same frames offered in the same order, but
  // without visiting every pair: past an end whose frame is not offered, the
  // next frame from the same start can only be offered at a sequence end, or
  // at the first end at or after a space of more than twice the longest so
  // far (a frame whose longest space is at most twice the longest but one
  // stays so while no longer space comes; a longer one that is at most twice
  // as long makes the old longest the longest but one). Stops are ends, so
  // the growth stops at the first stop.
  int GrowFramesByRanges(int start) {
    int end = nextEnd_[start + 1];
    while (end < pairCount_) {
      ++context_.workSteps;
      float longest = 0.0f;
      float secondLongest = 0.0f;
      spaces_->TwoLongest(start, end, longest, secondLongest);
      const bool sequenceEnd = LastOncePair(end) || LastPair(end);
      const bool offerable = longest > kOfferRatio * static_cast<double>(secondLongest);
      if (sequenceEnd || offerable) OfferByRanges(start, end, longest, secondLongest);
      if (SpaceJumps(end, kFrameStopRatio)) return end;
      if (LastPair(end)) break;
      if (offerable) {
        end = nextEnd_[end + 1];
        continue;
      }
      const int limit = std::min(nextStop_[end + 1], NextSequenceEnd(end + 1));
      const int longer =
          spaces_->FirstAbove(end + 1, limit, kOfferRatio * static_cast<double>(longest));
      end = longer < limit ? std::min(nextEnd_[longer], limit) : limit;
    }
    return pairCount_;
  }

  // The first pair at or after the given one that ends the once sequence or
  // the code.
  int NextSequenceEnd(int pair) const {
    const int lastOnce = context_.oncePairs - 1;
    return pair <= lastOnce ? lastOnce : pairCount_ - 1;
  }

  void PrepareRangeQueries() {
    marks_ = std::make_unique<RangeExtremes>(context_.durations, 0, pairCount_);
    spaces_ = std::make_unique<RangeExtremes>(context_.durations, 1, pairCount_);
    // Four tables of about log2(pairs) rows each.
    context_.workSteps += static_cast<std::uint64_t>(pairCount_) * (2 + 4 * marks_->Rows());
    // nextEnd_[i], nextStop_[i]: the first end (stop) at or after pair i, or
    // the pair count. Whether a pair ends or stops a frame does not depend on
    // where the frame starts.
    nextEnd_.assign(static_cast<std::size_t>(pairCount_) + 1, pairCount_);
    nextStop_.assign(static_cast<std::size_t>(pairCount_) + 1, pairCount_);
    for (int pair = pairCount_ - 1; pair >= 1; --pair) {
      const bool end = LastOncePair(pair) || LastPair(pair) || SpaceJumps(pair, kFrameEndRatio);
      nextEnd_[pair] = end ? pair : nextEnd_[pair + 1];
      nextStop_[pair] = SpaceJumps(pair, kFrameStopRatio) ? pair : nextStop_[pair + 1];
    }
  }

  // The frame's extremes are found from the range tables only when a decoder
  // asks for them: most decoders look at a long frame's length alone.
  void OfferByRanges(int start, int end, float longestSpace, float secondLongestSpace) {
    const int pairs = end - start + 1;
    context_.framePairs = pairs;
    context_.frame = &context_.durations[2 * start];
    context_.sortedMarks.Reset(context_.frame, pairs, marks_.get(), start);
    context_.sortedSpaces.Reset(context_.frame + 1, pairs, spaces_.get(), start, longestSpace,
                                secondLongestSpace);
    OfferToDecoders(pairs);
  }

  int NextStart(int start, int lastEnd) const {
    int next = start + 1;
    while (next <= lastEnd && next != context_.oncePairs && next < pairCount_ &&
           kNextStartRatio * static_cast<double>(Space(next)) > Space(next - 1)) {
      ++next;
    }
    return next;
  }

  void Offer(int start, int end, const Extremes& spaces) {
    const int pairs = end - start + 1;
    context_.framePairs = pairs;
    context_.frame = &context_.durations[2 * start];
    context_.sortedMarks.Reset(context_.frame, pairs, &markScan_, start);
    context_.sortedSpaces.Reset(context_.frame + 1, pairs, spaces.shortest, spaces.longest,
                                spaces.secondLongest);
    OfferToDecoders(pairs);
  }

  void OfferToDecoders(int pairs) {
    decoders_.OfferFrame(context_);
    context_.workSteps += static_cast<std::uint64_t>(decoders_.FrameDecoderCount()) +
                          static_cast<std::uint64_t>(std::min(pairs, kFullySortedFramePairs));
  }

  SignalContext& context_;
  FrameDecoders& decoders_;
  const int pairCount_;
  MarkScan markScan_;  // the marks' extremes of the frames grown pair by pair
  // Only for the search by range queries.
  std::unique_ptr<RangeExtremes> marks_;
  std::unique_ptr<RangeExtremes> spaces_;
  std::vector<int> nextEnd_;
  std::vector<int> nextStop_;
};

}  // namespace

void OfferFrames(SignalContext& context, FrameDecoders& decoders, FrameSearch search) {
  Segmenter segmenter(context, decoders, search);
  segmenter.OfferFrames();
  segmenter.OfferX10Groups();
}
