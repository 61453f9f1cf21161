#pragma once
#include <cstdint>
#include <vector>

// Frames of at most this many pairs can hand out every entry of their sorted
// marks and spaces. A longer frame has only the shortest (entry 0), the
// longest but one and the longest: the entries that a decoder of any frame
// size reads.
constexpr std::int32_t kFullySortedFramePairs = 64;

// Finds the extremes of one kind of duration of a frame, for frames whose
// extremes are looked up only when a decoder asks for them.
class ExtremesFinder {
 public:
  // Of the frame's pairs first..last: the shortest, and the longest and the
  // longest but one as a sorted copy holds them (equal values count twice).
  virtual float Shortest(int firstPair, int lastPair) const = 0;
  virtual void TwoLongest(int firstPair, int lastPair, float& longest,
                          float& secondLongest) const = 0;

 protected:
  ~ExtremesFinder() = default;
};

// One kind of duration (marks or spaces) of the frame under analysis, in
// ascending order. The extremes are set for every frame or found the first
// time one is asked for; another entry is found among the durations when
// asked for.
class SortedDurations {
 public:
  // The entry k of the sorted durations: always for 0, count - 2 and
  // count - 1; for other entries only when the frame has at most
  // kFullySortedFramePairs pairs (else NaN, which no comparison passes).
  float operator[](int k) {
    // The extremes known already, without a call.
    if (k == 0 && shortestKnown_) return shortest_;
    if (k == count_ - 1 && k != 0 && longestKnown_) return longest_;
    return Entry(k);
  }

  // For the segmentation: a new frame's durations (every second value from
  // first) and extremes. secondLongest is -1 for a frame of one pair.
  void Reset(const float* first, int count, float shortest, float longest, float secondLongest);
  // The same with the extremes found by the finder when first asked for
  // (firstPair: the frame's first pair in the code).
  void Reset(const float* first, int count, const ExtremesFinder* finder, int firstPair);
  // The same with the two longest known already.
  void Reset(const float* first, int count, const ExtremesFinder* finder, int firstPair,
             float longest, float secondLongest);

 private:
  float Entry(int k);

  const float* first_ = nullptr;
  int count_ = 0;
  const ExtremesFinder* finder_ = nullptr;
  int firstPair_ = 0;
  bool shortestKnown_ = true;
  bool longestKnown_ = true;
  float shortest_ = 0;
  float longest_ = 0;
  float secondLongest_ = 0;
  bool copied_ = false;
  float scratch_[kFullySortedFramePairs];  // the durations, once one is asked for
  // The durations shorter than and not longer than the first few values
  // counted, for the entries asked for later.
  static constexpr int kCountedValues = 4;
  int countedValues_ = 0;
  float countedValue_[kCountedValues];
  int shorterThan_[kCountedValues];
  int notLongerThan_[kCountedValues];
};

// Carries one learned code through its analysis.
struct SignalContext {
  const float* durations = nullptr;  // mark, space, ... in microseconds
  float carrierKHz = 0.0f;           // 0 for a code without carrier
  std::int32_t oncePairs = 0;
  std::int32_t repeatPairs = 0;
  std::int32_t framePairs = 0;   // pairs of the frame under analysis
  const float* frame = nullptr;  // the frame's first mark (position 0)
  SortedDurations sortedMarks;   // the frame's marks, ascending
  SortedDurations sortedSpaces;  // the frame's spaces, ascending
  std::uint8_t bits[8] = {};     // decoded bit k: bits[k / 8] & (1 << k % 8)
  std::int32_t oneCount = 0;
  std::int32_t counts[8] = {};
  float means[8] = {};
  // Steps of work done by the analysis, for the listing's work limit.
  std::uint64_t workSteps = 0;
};

// Decoded bits 0..31 (LowWord) and 32..63 (HighWord), first bit least significant.
std::uint32_t LowWord(const SignalContext& context);
std::uint32_t HighWord(const SignalContext& context);
