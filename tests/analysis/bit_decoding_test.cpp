/*
 * Checks the threshold, four-step and biphase bit decoders on short lists of durations written by
 * hand. Each test wraps its list in a SignalContext, runs a decoder from a given position and
 * reads the bits, and in places the counts and means, back from that context. The first decoded
 * bit is the least significant one of bits[0].
 */
#include "analysis/bit_decoding.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The context points into the vector, which must outlive it and must not grow meanwhile. Frame and
// durations both start at element 0, so positions in the tests are plain indexes.
SignalContext ContextOver(const std::vector<float>& durations) {
  SignalContext context;
  context.durations = durations.data();
  context.frame = durations.data();
  return context;
}

TEST(DecodeThresholdBits, SamplesSpacesWithTheMarkBefore) {
  const std::vector<float> durations{9000, 4500, 560, 560, 560, 1690, 560, 560, 560, 40000};
  SignalContext context = ContextOver(durations);
  context.bits[5] = 0xFF;  // cleared before decoding
  // Samples positions 3, 5 and 7: 560, 1690 and 560 against 1125 give 0, 1, 0, which is 0x02.
  // Slots 0 and 1 of counts and means both belong to the two zero bits.
  DecodeThresholdBits(context, 3, 3, 1125.0f, -1);
  EXPECT_EQ(context.bits[0], 0x02);
  EXPECT_EQ(context.bits[5], 0x00);
  EXPECT_EQ(context.oneCount, 1);
  EXPECT_EQ(context.counts[0], 2);
  EXPECT_EQ(context.counts[1], 2);
  EXPECT_EQ(context.means[0], 560.0f);
  EXPECT_EQ(context.means[1], 560.0f);
}

TEST(DecodeThresholdBits, SamplesMarksWithTheSpaceAfterAndCountsEqualAsOne) {
  const std::vector<float> durations{2400, 600, 1200, 600, 600, 600, 1200, 25000};
  SignalContext context = ContextOver(durations);
  // Positions 2, 4 and 6 hold 1200, 600 and 1200, so the bits are 1, 0, 1. The one zero bit has
  // 600 for itself and 600 after it; the closing 25000 follows a one and stays out of both means.
  DecodeThresholdBits(context, 2, 3, 900.0f, +1);
  EXPECT_EQ(context.bits[0], 0x05);
  EXPECT_EQ(context.oneCount, 2);
  EXPECT_EQ(context.means[0], 600.0f);
  EXPECT_EQ(context.means[1], 600.0f);

  DecodeThresholdBits(context, 2, 3, 1200.0f, +1);  // equal to the threshold: 1
  EXPECT_EQ(context.bits[0], 0x05);
  DecodeThresholdBits(context, 2, 3, 500.0f, +1);  // every bit 1: empty class means
  EXPECT_EQ(context.bits[0], 0x07);
  EXPECT_EQ(context.counts[0], 0);
  EXPECT_EQ(context.means[0], 0.0f);
  EXPECT_EQ(context.means[1], 0.0f);
}

TEST(DecodeThresholdBits, RoundsClassMeansToSinglePrecision) {
  const std::vector<float> durations{0, 0.1f, 0, 0.2f, 0, 0.4f};
  SignalContext context = ContextOver(durations);
  DecodeThresholdBits(context, 1, 3, 1.0f, -1);
  // The expected sum is rounded to float after each addition and the quotient once more; a sum
  // kept in double could differ in the last digit, and the comparison is exact.
  const float sum = static_cast<float>(
      static_cast<double>(static_cast<float>(static_cast<double>(0.1f) + 0.2f)) + 0.4f);
  EXPECT_EQ(context.means[0], static_cast<float>(static_cast<double>(sum) / 3));
}

TEST(DecodeThresholdBits, CountsSamplesPastTheStoredBits) {
  std::vector<float> durations;
  // The samples alternate 500 and 1600, so the bits run 0, 1, 0, 1 and each full byte is 0xAA.
  // Eight bytes hold 64 bits; the last six samples show only in the counts of 35.
  for (int i = 0; i < 70; ++i) durations.insert(durations.end(), {600, i % 2 ? 1600.0f : 500.0f});
  SignalContext context = ContextOver(durations);
  DecodeThresholdBits(context, 1, 70, 1000.0f, -1);
  EXPECT_EQ(context.oneCount, 35);
  EXPECT_EQ(context.counts[0], 35);
  for (int byte = 0; byte < 8; ++byte) EXPECT_EQ(context.bits[byte], 0xAA) << byte;
}

// The bits alone are the bits with the statistics, for every count of bits
// up to 64 and samples on the threshold; the statistics are left alone.
TEST(DecodeThresholdBitsOnly, SetsTheBitsThatDecodeThresholdBitsSets) {
  std::vector<float> durations;
  // Gives multiples of 100 from 0 to 1200 in mixed order. Threshold 600 meets a sample exactly
  // (index 3), 650 falls between two, 0 makes every bit 1 and 1300 every bit 0.
  for (int i = 0; i < 130; ++i) durations.push_back(static_cast<float>((i * 7919) % 13) * 100.0f);
  for (int bitCount : {1, 5, 31, 32, 33, 48, 63, 64}) {
    for (float threshold : {0.0f, 600.0f, 650.0f, 1300.0f}) {
      SignalContext full = ContextOver(durations);
      DecodeThresholdBits(full, 1, bitCount, threshold, kMarkBeforeSpace);
      SignalContext alone = ContextOver(durations);
      // All eight bytes are compared even for one bit, so bytes past the last bit must be written
      // as well.
      for (std::uint8_t& byte : alone.bits) byte = 0xA5;  // overwritten
      alone.means[0] = 7.0f;
      DecodeThresholdBitsOnly(alone, 1, bitCount, threshold);
      for (int byte = 0; byte < 8; ++byte) {
        EXPECT_EQ(alone.bits[byte], full.bits[byte]) << bitCount << " " << threshold << " " << byte;
      }
      EXPECT_EQ(alone.means[0], 7.0f);
    }
  }
}

TEST(DecodeQuadBits, TakesEveryFourthDuration) {
  // Samples at positions 3, 7, 11: 900, 100, 500 against a threshold of 500.
  const std::vector<float> durations{1, 2, 3, 900, 5, 6, 7, 100, 9, 10, 11, 500, 13, 14};
  SignalContext context = ContextOver(durations);
  // The unsampled durations are all far below 500, so a wrong step or start would lose the ones.
  // The last sample equals the threshold and counts as 1.
  DecodeQuadBits(context, 3, 3, 500.0f);
  EXPECT_EQ(context.bits[0], 0x05);
  EXPECT_EQ(context.oneCount, 2);
}

// The durations go after two fillers, at position 2. With expectedBits 0 the decode must fail, and
// expectedByte is not looked at.
struct BiphaseCase {
  std::vector<float> fromPosition2;
  int expectedBits;
  std::uint8_t expectedByte;
};

TEST(DecodeBiphaseBits, DecodesHalfBitsAndRejectsWhatIsNotBiphase) {
  const BiphaseCase cases[] = {
      {{889, 889, 1778, 1778, 889}, 3, 0x05},
      {{889, 889, 2666, 1778, 889}, 3, 0x05},  // just under twice the limit: long
      {{889, 889, 2667, 1778, 889}, 0, 0},     // twice the limit: invalid
      {{889, 1778, 1778, 1778, 889}, 0, 0},    // short then long
  };
  // 1333.5 lies midway between a half bit of 889 and a full one of 1778; twice the limit is 2667,
  // where a duration stops being long. In the first case the short pair and the two long durations
  // give one bit each.
  const float halfLimits[2] = {1333.5f, 1333.5f};
  for (const BiphaseCase& c : cases) {
    std::vector<float> durations{889, 889};
    durations.insert(durations.end(), c.fromPosition2.begin(), c.fromPosition2.end());
    SignalContext context = ContextOver(durations);
    const int bits = DecodeBiphaseBits(context, 2, 5, 1, halfLimits);
    EXPECT_EQ(bits, c.expectedBits) << c.fromPosition2[1] << " " << c.fromPosition2[2];
    if (bits != 0) {
      EXPECT_EQ(context.bits[0], c.expectedByte);
      EXPECT_EQ(context.counts[5], 1);
    }
  }
}

TEST(DecodeBiphaseBits, FailsOnA65thBit) {
  // Every long duration yields one bit: 64 of them fit, a 65th fails.
  const float halfLimits[2] = {1333.5f, 1333.5f};
  for (int longs : {64, 65}) {
    std::vector<float> durations(2 + longs, 1778);
    SignalContext context = ContextOver(durations);
    // One bit too many fails the whole decode: the result is 0, not the 64 bits that fit.
    EXPECT_EQ(DecodeBiphaseBits(context, 2, longs, 1, halfLimits), longs == 64 ? 64 : 0);
  }
}

}  // namespace
