#include "analysis/signal_context.h"

#include <algorithm>
#include <cmath>

float SortedDurations::operator[](int k) {
  if (k == 0) return shortest_;
  if (k == count_ - 1) return longest_;
  if (k == count_ - 2) return secondLongest_;
  if (count_ > kFullySortedFramePairs || k < 0 || k >= count_) return std::nanf("");
  if (!sorted_) {
    for (int i = 0; i < count_; ++i) scratch_[i] = first_[2 * i];
    std::sort(scratch_, scratch_ + count_);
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
  sorted_ = false;
}

std::uint32_t LowWord(const SignalContext& context) {
  const std::uint8_t* b = context.bits;
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::uint32_t HighWord(const SignalContext& context) {
  const std::uint8_t* b = context.bits;
  return b[4] | (b[5] << 8) | (b[6] << 16) | (static_cast<std::uint32_t>(b[7]) << 24);
}
