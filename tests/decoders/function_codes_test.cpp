/*
 * Checks the two mappings from a byte to an EFC number, first against known pairs and then over
 * all 256 bytes, where each must be one-to-one and the second must equal the first applied to the
 * reversed, complemented byte. The bit reversal that links them is checked by itself at the end.
 */
#include "decoders/function_codes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The reversed byte lands in the top 8 bits, so it is shifted down by 24: 1 becomes 0x80000000 and
// then 128.
int ReverseByte(int v) {
  return static_cast<int>(ReverseBits32(static_cast<std::uint32_t>(v)) >> 24);
}

TEST(FunctionCodes, MapKnownValues) {
  const std::pair<int, int> functionCodes[] = {{0, 181},   {1, 185},  {2, 183},  {8, 53},
                                               {128, 189}, {255, 18}, {85, 104}, {170, 95}};
  for (const auto& [value, efc] : functionCodes) EXPECT_EQ(FunctionCode(value), efc) << value;
  const std::pair<std::int32_t, int> commandCodes[] = {{0, 18},    {1, 10},   {2, 34},  {128, 14},
                                                       {255, 181}, {256, 10}, {-2, 165}};
  for (const auto& [value, efc] : commandCodes) EXPECT_EQ(CommandCodeToEfc(value), efc) << value;
}

TEST(FunctionCodes, ArePermutationsRelatedThroughTheReversedComplement) {
  std::set<int> functionCodes, commandCodes;
  for (int v = 0; v < 256; ++v) {
    functionCodes.insert(FunctionCode(v));
    commandCodes.insert(CommandCodeToEfc(v));
    // For 0 the reversed complement is 255, and both sides give 18.
    EXPECT_EQ(CommandCodeToEfc(v), FunctionCode(255 - ReverseByte(v))) << v;
    // Only the low 13 bits of a command code count.
    EXPECT_EQ(CommandCodeToEfc(v + 8192 * 37), CommandCodeToEfc(v)) << v;
    // A negative code keeps the same low 13 bits in two's complement.
    EXPECT_EQ(CommandCodeToEfc(v - 8192), CommandCodeToEfc(v)) << v;
  }
  // 256 different results from 256 inputs mean that no two inputs share a code.
  EXPECT_EQ(functionCodes.size(), 256u);
  EXPECT_EQ(commandCodes.size(), 256u);
  EXPECT_EQ(*functionCodes.rbegin(), 255);
}

TEST(ReverseBits32, MovesBitKToBit31MinusK) {
  EXPECT_EQ(ReverseBits32(1), 0x80000000u);
  EXPECT_EQ(ReverseBits32(0x80000000u), 1u);
  EXPECT_EQ(ReverseBits32(0xFFFFFFFFu), 0xFFFFFFFFu);
  EXPECT_EQ(ReverseBits32(0x100), 0x800000u);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(ReverseBits32(1u << k), 1u << (31 - k)) << k;
}

}  // namespace
