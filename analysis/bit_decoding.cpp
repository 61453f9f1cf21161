#include "analysis/bit_decoding.h"

#include <cstring>

namespace {

constexpr int kMaxStoredBits = 64;

void StoreBit(SignalContext& context, int k) {
  context.bits[k / 8] = static_cast<std::uint8_t>(context.bits[k / 8] | (1u << (k % 8)));
}

}  // namespace

void ResetStats(SignalContext& context) {
  std::memset(context.bits, 0, sizeof context.bits);
  context.oneCount = 0;
  std::memset(context.counts, 0, sizeof context.counts);
  for (float& mean : context.means) mean = 0.0f;
}

void FinishMeans(SignalContext& context) {
  for (int i = 0; i < 8; ++i) {
    if (context.counts[i] != 0) {
      context.means[i] =
          static_cast<float>(static_cast<double>(context.means[i]) / context.counts[i]);
    }
  }
}

// The samples' bits and the class sums are kept in locals, and the sums
// taken without a branch on the bit: the bits of a code are as good as
// random, so a branch on each would be mispredicted half the time. A class
// sum is rounded to single precision at every step.
void DecodeThresholdBits(SignalContext& context, int position, int bitCount, float threshold,
                         int neighbourOffset) {
  ResetStats(context);
  const float* sample = context.frame + position;
  const float* neighbour = sample + neighbourOffset;
  std::uint64_t word = 0;
  int ones = 0;
  float zeroSum = 0.0f;
  float neighbourSum = 0.0f;
  for (int k = 0; k < bitCount; ++k) {
    const bool one = sample[2 * k] >= threshold;
    if (k < kMaxStoredBits) word |= std::uint64_t{one} << k;
    ones += one ? 1 : 0;
    // A 1 bit adds zero, which leaves a sum of non-negative durations as it is.
    const float keep = static_cast<float>(1 - static_cast<int>(one));
    zeroSum = static_cast<float>(static_cast<double>(zeroSum) + keep * sample[2 * k]);
    neighbourSum = static_cast<float>(static_cast<double>(neighbourSum) + keep * neighbour[2 * k]);
  }
  for (int i = 0; i < 8; ++i) context.bits[i] = static_cast<std::uint8_t>(word >> (8 * i));
  context.oneCount = ones;
  context.means[0] = zeroSum;
  context.means[1] = neighbourSum;
  context.counts[0] = bitCount - ones;
  context.counts[1] = bitCount - ones;
  FinishMeans(context);
}

void DecodeThresholdBitsOnly(SignalContext& context, int position, int bitCount, float threshold) {
  const float* sample = context.frame + position;
  std::uint64_t word = 0;
  for (int k = 0; k < bitCount; ++k) {
    word |= std::uint64_t{sample[2 * k] >= threshold} << k;
  }
  for (int i = 0; i < 8; ++i) context.bits[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

void DecodeQuadBits(SignalContext& context, int position, int bitCount, float threshold) {
  ResetStats(context);
  for (int k = 0; k < bitCount; ++k) {
    if (context.frame[position + 4 * k] >= threshold) {
      if (k < kMaxStoredBits) StoreBit(context, k);
      ++context.oneCount;
    }
  }
}

int DecodeBiphaseBits(SignalContext& context, int position, int durationCount, int startLevel,
                      const float halfLimits[2]) {
  ResetStats(context);
  const float* frame = context.frame;
  int i = position;
  int remaining = durationCount;
  int level = startLevel;
  int k = 0;
  for (;;) {
    const float duration = frame[i];
    int bit;
    if (duration < halfLimits[level]) {
      // A short half: the other half of the bit must be short too.
      if (--remaining == 0) return k;  // a lone short half at the end gives no bit
      if (frame[i + 1] >= halfLimits[1 - level]) return 0;
      i += 2;
      bit = level;
    } else if (duration < 2.0 * halfLimits[level]) {
      // A long duration: two halves of one level, ending this bit and starting the next.
      if (level == 1) ++context.counts[kBiphaseLongLevelOneClass];
      level = 1 - level;
      i += 1;
      bit = level;
    } else {
      return 0;
    }
    if (k == kMaxStoredBits) return 0;
    if (bit == 1) StoreBit(context, k);
    ++k;
    if (--remaining <= 0) return k;
  }
}
