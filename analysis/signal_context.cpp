#include "analysis/signal_context.h"

#include <algorithm>
#include <cmath>

float SortedDurations::operator[](int k) {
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
  // Sorted by rank: each duration goes to the place of the durations before
  // it that are not longer and of those after it that are shorter. Without
  // a branch on the durations it beats a sort on frames this short, whose
  // durations come in a few alike lengths in no order.
  if (!sorted_) {
    float values[kFullySortedFramePairs];
    for (int i = 0; i < count_; ++i) values[i] = first_[2 * i];
    for (int i = 0; i < count_; ++i) {
      const float value = values[i];
      int rank = 0;
      for (int j = 0; j < i; ++j) rank += values[j] <= value ? 1 : 0;
      for (int j = i + 1; j < count_; ++j) rank += values[j] < value ? 1 : 0;
      scratch_[rank] = value;
    }
    sorted_ = true;
  }
  return scratch_[k];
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
  sorted_ = false;
}

void SortedDurations::Reset(const float* first, int count, const ExtremesFinder* finder,
                            int firstPair) {
  first_ = first;
  count_ = count;
  finder_ = finder;
  firstPair_ = firstPair;
  shortestKnown_ = false;
  longestKnown_ = false;
  sorted_ = false;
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
