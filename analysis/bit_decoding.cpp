#include "analysis/bit_decoding.h"

#include <cstring>

namespace {

constexpr int kMaxStoredBits = 64;

void StoreBit(SignalContext& context, int k) {
  context.bits[k / 8] = static_cast<std::uint8_t>(context.bits[k / 8] | (1u << (k % 8)));
}

// Decoded bits 0..63, bit k of the word, into the bytes of the context.
void StoreWord(SignalContext& context, std::uint64_t word) {
  for (int i = 0; i < 8; ++i) context.bits[i] = static_cast<std::uint8_t>(word >> (8 * i));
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
  StoreWord(context, word);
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
  StoreWord(context, word);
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

// The bits and the count of long level-1 durations are kept in locals and
// stored once, whichever way the decoding ends.
int DecodeBiphaseBits(SignalContext& context, int position, int durationCount, int startLevel,
                      const float halfLimits[2]) {
  ResetStats(context);
  const float* frame = context.frame;
  int i = position;
  int remaining = durationCount;
  int level = startLevel;
  int k = 0;
  std::uint64_t word = 0;
  int longAtLevelOne = 0;
  int decoded = 0;
  for (;;) {
    const float duration = frame[i];
    int bit;
    if (duration < halfLimits[level]) {
      // A short half: the other half of the bit must be short too.
      if (--remaining == 0) {
        decoded = k;  // a lone short half at the end gives no bit
        break;
      }
      if (frame[i + 1] >= halfLimits[1 - level]) break;
      i += 2;
      bit = level;
    } else if (duration < 2.0 * halfLimits[level]) {
      // A long duration: two halves of one level, ending this bit and starting the next.
      if (level == 1) ++longAtLevelOne;
      level = 1 - level;
      i += 1;
      bit = level;
    } else {
      break;
    }
    if (k == kMaxStoredBits) break;
    if (bit == 1) word |= std::uint64_t{1} << k;
    ++k;
    if (--remaining <= 0) {
      decoded = k;
      break;
    }
  }
  StoreWord(context, word);
  context.counts[kBiphaseLongLevelOneClass] = longAtLevelOne;
  return decoded;
}
