// Which of a code's decodes is its best, for the JSON listing, and which one
// the exports go by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocols/decode.h"

namespace cfgtest {
namespace {

std::vector<Decode> DecodesOf(const std::string& sources) {
  std::vector<Decode> decodes;
  for (const char source : sources) {
    Decode decode;
    decode.source = source == 'l'   ? DecodeSource::kLibrary
                    : source == 'p' ? DecodeSource::kPronto
                    : source == 'x' ? DecodeSource::kExtended
                                    : DecodeSource::kBuiltIn;
    decodes.push_back(decode);
  }
  return decodes;
}

TEST(BestDecode, FirstExtendedElseFirstAndForExportsNeverTheLibrarys) {
  // Sources: l library, b built-in, p short form, x extended.
  const struct {
    const char* sources;
    std::ptrdiff_t best;
    std::ptrdiff_t exported;  // -1: none
  } cases[] = {
      {"", -1, -1},  {"b", 0, 0}, {"l", 0, -1}, {"lb", 0, 1},  {"lbx", 2, 2}, {"llxx", 2, 2},
      {"bbx", 2, 2}, {"p", 0, 0}, {"x", 0, 0},  {"ll", 0, -1}, {"lbb", 0, 1},
  };
  for (const auto& c : cases) {
    const std::vector<Decode> decodes = DecodesOf(c.sources);
    EXPECT_EQ(BestDecodeIndex(decodes.data(), decodes.size()), c.best) << c.sources;
    const Decode* exported = BestDecodeNotLibrary(decodes.data(), decodes.size());
    EXPECT_EQ(exported == nullptr ? -1 : exported - decodes.data(), c.exported) << c.sources;
  }
}

}  // namespace
}  // namespace cfgtest
