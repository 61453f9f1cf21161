#include "config/decode_memo.h"

#include <gtest/gtest.h>

#include <vector>

namespace cfgtest {
namespace {

void ExpectSame(const Decode& a, const Decode& b) {
  EXPECT_EQ(a.source, b.source);
  EXPECT_EQ(a.protocol, b.protocol);
  EXPECT_EQ(a.device, b.device);
  EXPECT_EQ(a.subdevice, b.subdevice);
  EXPECT_EQ(a.function, b.function);
  ASSERT_EQ(a.efcCount, b.efcCount);
  for (int i = 0; i < a.efcCount; ++i) EXPECT_EQ(a.efc[i], b.efc[i]);
  EXPECT_EQ(a.hasErrorWord, b.hasErrorWord);
  EXPECT_EQ(a.errorWord, b.errorWord);
  EXPECT_EQ(a.unit, b.unit);
  EXPECT_EQ(a.toggle, b.toggle);
  EXPECT_EQ(a.backHalf, b.backHalf);
  EXPECT_EQ(a.bitCount, b.bitCount);
  EXPECT_EQ(a.bits, b.bits);
  EXPECT_EQ(a.libraryProtocol, b.libraryProtocol);
  EXPECT_EQ(a.miscText, b.miscText);
  EXPECT_EQ(a.extraText, b.extraText);
  EXPECT_STREQ(a.extendedName, b.extendedName);
  EXPECT_EQ(a.deviceIsDefault, b.deviceIsDefault);
  EXPECT_EQ(a.subdeviceIsDefault, b.subdeviceIsDefault);
  EXPECT_EQ(a.functionIsDefault, b.functionIsDefault);
  ASSERT_EQ(a.parameters.size(), b.parameters.size());
  for (std::size_t i = 0; i < a.parameters.size(); ++i) {
    EXPECT_STREQ(a.parameters[i].name, b.parameters[i].name);
    EXPECT_EQ(a.parameters[i].value, b.parameters[i].value);
    EXPECT_EQ(a.parameters[i].isDefault, b.parameters[i].isDefault);
  }
}

// Every field of a built-in decode set (kept packed, and kept whole with a
// number past 32 bits), and decodes with texts and parameters beside it:
// each comes back as it went in, record by record.
TEST(DecodeMemo, GivesBackEveryDecodeOfARecordAsAdded) {
  Decode builtIn;
  builtIn.protocol = protocol::kNec;
  builtIn.device = -7;
  builtIn.subdevice = 1 << 30;
  builtIn.function = 255;
  builtIn.AddEfc(17);
  builtIn.AddEfc(250);
  builtIn.hasErrorWord = true;
  builtIn.errorWord = 0xFEDCBA9876543210u;
  builtIn.unit = 3;
  builtIn.toggle = true;
  builtIn.backHalf = false;
  builtIn.bitCount = 64;
  builtIn.bits = 0x8000000000000001u;
  Decode backHalf = builtIn;  // the other flag alone
  backHalf.toggle = false;
  backHalf.backHalf = true;
  Decode wide = builtIn;
  wide.subdevice = 1LL << 40;
  Decode extended;
  extended.source = DecodeSource::kExtended;
  extended.extendedName = "Named";
  extended.functionIsDefault = true;
  extended.parameters.push_back({"T", 1, true});
  Decode flagOnly;  // a default flag alone makes it more than numbers
  flagOnly.deviceIsDefault = true;
  Decode library;
  library.source = DecodeSource::kLibrary;
  library.libraryProtocol = "Own";
  library.miscText = "misc";
  library.extraText = "extra";

  const std::vector<Decode> first{builtIn, backHalf, wide, extended, flagOnly};
  const std::vector<Decode> second{library, Decode()};
  DecodeMemo memo;
  std::vector<Decode> found{Decode()};
  ASSERT_FALSE(memo.Find(0x100, found));
  memo.Add(first.data(), first.size());
  ASSERT_FALSE(memo.Find(0x200, found));
  memo.Add(second.data(), second.size());
  ASSERT_FALSE(memo.Find(0x300, found));
  memo.Add(nullptr, 0);
  EXPECT_EQ(found.size(), 1u);  // untouched by a record not found
  for (const auto& [address, expected] :
       {std::make_pair(0x200u, second), std::make_pair(0x100u, first),
        std::make_pair(0x300u, std::vector<Decode>{})}) {
    ASSERT_TRUE(memo.Find(address, found)) << address;
    ASSERT_EQ(found.size(), expected.size()) << address;
    for (std::size_t i = 0; i < expected.size(); ++i) ExpectSame(found[i], expected[i]);
  }
}

// Records past the table's first size, at addresses that share their low
// bits: each keeps its own decodes as the table grows.
TEST(DecodeMemo, KeepsEveryRecordAsItsTableGrows) {
  DecodeMemo memo;
  std::vector<Decode> found;
  constexpr std::uint32_t kRecords = 3000;
  for (std::uint32_t i = 0; i < kRecords; ++i) {
    ASSERT_FALSE(memo.Find(i << 12, found)) << i;
    std::vector<Decode> decodes(i % 3);
    for (Decode& decode : decodes) decode.device = i;
    memo.Add(decodes.data(), decodes.size());
  }
  for (std::uint32_t i = 0; i < kRecords; ++i) {
    ASSERT_TRUE(memo.Find(i << 12, found)) << i;
    ASSERT_EQ(found.size(), i % 3) << i;
    for (const Decode& decode : found) EXPECT_EQ(decode.device, i);
  }
}

}  // namespace
}  // namespace cfgtest
