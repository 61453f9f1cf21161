// A row's carriers as two bounds of the code's carrier figure accept
// exactly what the row's own rule accepts: at the bounds and a step of the
// figure either side, across the carriers codes have, and for figures that
// are no carrier at all.
#include "extended/carrier_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

std::vector<float> FiguresToTry(const CarrierRange& range) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  std::vector<float> figures = {0.0f,
                                -0.0f,
                                -38.0f,
                                kInfinity,
                                -kInfinity,
                                std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::denorm_min()};
  for (int tenths = 1; tenths <= 1000; ++tenths)
    figures.push_back(static_cast<float>(tenths) / 10.0f);
  if (range.kind == CarrierRange::Kind::kRange) {
    for (float bound : {range.lowKHz, range.highKHz}) {
      float below = bound;
      float above = bound;
      for (int step = 0; step < 3; ++step) {
        figures.push_back(below);
        figures.push_back(above);
        below = std::nextafter(below, -kInfinity);
        above = std::nextafter(above, kInfinity);
      }
    }
  }
  return figures;
}

TEST(ExtendedCarrierRange, EveryRowAcceptsWhatItsRuleAccepts) {
  const std::vector<std::string> rows = {
      "Tolerance = {38k,500}<1,-1|1,-3>(16,-8,F:8,1,-50m) [F:0..255]",
      "Wide = {38k,500}<1,-1|1,-3>(16,-8,F:8,1,-50m) [F:0..255] ; carrier-tolerance 1000",
      "Range = {40k,500}<1,-1|1,-3>(16,-8,F:8,1,-50m) [F:0..255] ; carrier-range 39700..41000",
      "Unchecked = {0k,500}<1,-1|1,-3>(16,-8,F:8,1,-50m) [F:0..255]",
  };
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  const ExtendedProtocolTable own(text);
  ASSERT_EQ(own.Rows().size(), rows.size()) << own.Errors().front();
  for (const ExtendedProtocolTable* table : {&own, &ExtendedProtocols()}) {
    for (const ExtendedProtocol& protocol : table->Rows()) {
      const CarrierRange range = AcceptedCarriers(protocol);
      // Every rule of the table comes out as bounds (or as any carrier).
      EXPECT_NE(range.kind, CarrierRange::Kind::kAsk) << protocol.name;
      int accepted = 0;
      for (float figure : FiguresToTry(range)) {
        const bool expected = protocol.AcceptsCarrier(figure);
        EXPECT_EQ(Accepts(range, protocol, figure), expected) << protocol.name << " " << figure;
        accepted += expected ? 1 : 0;
      }
      EXPECT_GT(accepted, 0) << protocol.name;
    }
  }
}

}  // namespace
