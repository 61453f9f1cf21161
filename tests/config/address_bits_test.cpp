#include "config/address_bits.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace cfgtest {
namespace {

// Bits at the edges of the image and of the pages that hold them keep apart;
// addresses past the image hold none.
TEST(AddressBits, KeepEachAddressApartAndNonePastTheImage) {
  const std::uint32_t addresses[] = {0, 1, 63, 64, 32767, 32768, 262143, kConfigImageSize - 2};
  AddressBits bits;
  for (const std::uint32_t address : addresses) {
    EXPECT_FALSE(bits.Test(address)) << address;
    bits.Set(address);
  }
  for (const std::uint32_t address : addresses) {
    EXPECT_TRUE(bits.Test(address)) << address;
    EXPECT_FALSE(bits.Test(address + 2)) << address;  // none of the list is set two on
  }
  bits.Set(kConfigImageSize);
  bits.Set(0xFFFFFFFFu);
  EXPECT_FALSE(bits.Test(kConfigImageSize));
  EXPECT_FALSE(bits.Test(0xFFFFFFFFu));
  EXPECT_FALSE(AddressBits::Holds(kConfigImageSize));
  for (const std::uint32_t address : addresses) bits.Clear(address);
  for (const std::uint32_t address : addresses) EXPECT_FALSE(bits.Test(address)) << address;
  bits.Clear(100);  // in a page never made
  EXPECT_FALSE(bits.Test(100));
}

}  // namespace
}  // namespace cfgtest
