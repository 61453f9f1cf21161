// The text of an extended decode: the protocol's name, then its device,
// subdevice and function, then every other parameter, values equal to the
// protocol's defaults left out.
#include "output/extended_decode_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/extended_fixture.h"
#include "tests/support/irp_encoder.h"

namespace cfgtest {
namespace {

// Encodes the values as a captured press, decodes that press and renders the first decode found,
// so a failure can come from any of the three steps. Without a decode the result is empty, and the
// comparison fails under the protocol's name instead of front() being called on an empty vector.
std::string TextOfFirstDecode(const char* protocol, const IrpValues& values) {
  const std::vector<ExtendedDecode> decodes = ExtendedDecodesOf(CapturedPress(protocol, values));
  std::string text;
  if (!decodes.empty()) AppendExtendedDecodeText(decodes.front(), text);
  return text;
}

// Pairs of rows differ in one value to show when it is left out: NEC1 with D=4 hides S=251, which
// is 255 - 4, but shows S=7. Parameters can also print under another name, as the C of X10-command
// does as F, and values are printed in decimal, so 0x123456 reads 1193046.
TEST(ExtendedDecodeText, FieldsThenParametersWithoutDefaults) {
  const struct {
    const char* protocol;
    IrpValues values;
    const char* text;
  } cases[] = {
      {"NEC1", {{"D", 4}, {"S", 251}, {"F", 8}}, "\tNEC1 D=4 F=8"},
      {"NEC1", {{"D", 4}, {"S", 7}, {"F", 8}}, "\tNEC1 D=4 S=7 F=8"},
      {"RC6", {{"D", 4}, {"F", 12}, {"T", 1}}, "\tRC6 D=4 F=12 T=1"},
      {"RC6", {{"D", 4}, {"F", 12}, {"T", 0}}, "\tRC6 D=4 F=12"},
      {"Kaseikyo",
       {{"M", 18}, {"N", 52}, {"D", 5}, {"S", 90}, {"F", 60}, {"E", 9}},
       "\tKaseikyo D=5 S=90 F=60 E=9 M=18 N=52"},
      {"Apple", {{"D", 238}, {"F", 21}, {"PairID", 75}}, "\tApple F=21 PairID=75"},
      {"Apple", {{"D", 224}, {"F", 21}, {"PairID", 75}}, "\tApple D=224 F=21 PairID=75"},
      {"X10-command", {{"C", 3}}, "\tX10-command F=3"},
      {"X10-house", {{"H", 12}}, "\tX10-house D=12"},
      {"Lutron", {{"X", 0x123456}}, "\tLutron X=1193046"},
      {"Humax 4Phase", {{"D", 1}, {"S", 2}, {"F", 3}}, "\tHumax 4Phase D=1 S=2 F=3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextOfFirstDecode(c.protocol, c.values), c.text) << c.protocol;
}

TEST(ExtendedDecodeText, AbsentNumbersAreLeftOut) {
  // Built by hand, without a capture, so device and subdevice keep their defaults, and neither D
  // nor S may appear.
  ExtendedDecode decode;
  decode.name = "Elunevision";
  decode.function = 7;
  std::string text;
  AppendExtendedDecodeText(decode, text);
  EXPECT_EQ(text, "\tElunevision F=7");
}

}  // namespace
}  // namespace cfgtest
