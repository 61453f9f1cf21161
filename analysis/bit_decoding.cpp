#include "analysis/bit_decoding.h"

#include <cstring>

namespace {

constexpr int kMaxStoredBits = 64;

void StoreBit(SignalContext& context, int k) {
  context.bits[k / 8] = static_cast<std::uint8_t>(context.bits[k / 8] | (1u << (k % 8)));
}

// Adds a duration to a class sum, rounding the sum to single precision.
void AddToClass(SignalContext& context, int slot, float duration) {
  context.means[slot] = static_cast<float>(static_cast<double>(context.means[slot]) + duration);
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

void DecodeThresholdBits(SignalContext& context, int position, int bitCount, float threshold,
                         int neighbourOffset) {
  ResetStats(context);
  const float* frame = context.frame;
  for (int k = 0; k < bitCount; ++k) {
    const float sample = frame[position + 2 * k];
    if (sample >= threshold) {
      if (k < kMaxStoredBits) StoreBit(context, k);
      ++context.oneCount;
    } else {
      AddToClass(context, 0, sample);
      AddToClass(context, 1, frame[position + 2 * k + neighbourOffset]);
    }
  }
  context.counts[0] = bitCount - context.oneCount;
  context.counts[1] = bitCount - context.oneCount;
  FinishMeans(context);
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
