#include "analysis/signal_context.h"

#include <cmath>

float SortedDurations::Entry(int k) {
  const int lastPair = firstPair_ + count_ - 1;
  if (k == 0 && !shortestKnown_) {
    shortest_ = finder_->Shortest(firstPair_, lastPair);
    shortestKnown_ = true;
  }
  if (k >= count_ - 2 && !longestKnown_) {
    finder_->TwoLongest(firstPair_, lastPair, longest_, secondLongest_);
    longestKnown_ = true;
  }
  if (k == 0) return shortest_;
  if (k == count_ - 1) return longest_;
  if (k == count_ - 2) return secondLongest_;
  if (count_ > kFullySortedFramePairs || k < 0 || k >= count_) return std::nanf("");
  // The entry is the duration that as many durations are shorter than as
  // the entry's place or fewer, and more are not longer. The durations of a
  // frame come in a few alike lengths, so one of the first few durations is
  // mostly it; no sort is needed for the one or two entries a decoder reads.
  // Equal values have equal counts: a value counted before, for this entry
  // or an earlier one of the frame, is not counted again.
  if (!copied_) {
    for (int i = 0; i < count_; ++i) scratch_[i] = first_[2 * i];
    copied_ = true;
    countedValues_ = 0;
  }
  for (int i = 0; i < count_; ++i) {
    const float value = scratch_[i];
    int counted = 0;
    while (counted < countedValues_ && !(countedValue_[counted] == value)) ++counted;
    int shorter = 0;
    int notLonger = 0;
    if (counted < countedValues_) {
      shorter = shorterThan_[counted];
      notLonger = notLongerThan_[counted];
    } else {
      for (int j = 0; j < count_; ++j) {
        shorter += scratch_[j] < value ? 1 : 0;
        notLonger += scratch_[j] <= value ? 1 : 0;
      }
      if (countedValues_ < kCountedValues) {
        countedValue_[countedValues_] = value;
        shorterThan_[countedValues_] = shorter;
        notLongerThan_[countedValues_] = notLonger;
        ++countedValues_;
      }
    }
    if (shorter <= k && k < notLonger) return value;
  }
  return std::nanf("");  // durations that are not numbers: no order
}

void SortedDurations::Reset(const float* first, int count, float shortest, float longest,
                            float secondLongest) {
  first_ = first;
  count_ = count;
  shortest_ = shortest;
  longest_ = longest;
  secondLongest_ = secondLongest;
  shortestKnown_ = true;
  longestKnown_ = true;
  copied_ = false;
}

void SortedDurations::Reset(const float* first, int count, const ExtremesFinder* finder,
                            int firstPair) {
  first_ = first;
  count_ = count;
  finder_ = finder;
  firstPair_ = firstPair;
  shortestKnown_ = false;
  longestKnown_ = false;
  copied_ = false;
}

void SortedDurations::Reset(const float* first, int count, const ExtremesFinder* finder,
                            int firstPair, float longest, float secondLongest) {
  Reset(first, count, finder, firstPair);
  longest_ = longest;
  secondLongest_ = secondLongest;
  longestKnown_ = true;
}

std::uint32_t LowWord(const SignalContext& context) {
  const std::uint8_t* b = context.bits;
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::uint32_t HighWord(const SignalContext& context) {
  const std::uint8_t* b = context.bits;
  return b[4] | (b[5] << 8) | (b[6] << 16) | (static_cast<std::uint32_t>(b[7]) << 24);
}
