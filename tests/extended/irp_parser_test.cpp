// The reader of the IRP notation: what expressions mean, what the tree of a
// protocol holds, and that no text, however cut or nested, harms it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "extended/decode_plan.h"
#include "extended/irp_evaluate.h"
#include "extended/irp_syntax.h"
#include "extended/protocol_table.h"

namespace cfgtest {
namespace {

struct NamedValues {
  const IrpProtocol& irp;
  std::map<std::string, std::int64_t> values;
  bool operator()(int symbol, std::int64_t& out, int) {
    const auto it = values.find(irp.symbols[static_cast<std::size_t>(symbol)]);
    if (it == values.end()) return false;
    out = it->second;
    return true;
  }
};

TEST(IrpParser, ExpressionsMeanWhatTheNotationSays) {
  const struct {
    const char* text;
    std::int64_t value;
  } cases[] = {
      {"1+2*3", 7},
      {"(1+2)*3", 9},
      {"2**3**2", 512},         // ** binds to the right
      {"10-4-3", 3},            // - to the left
      {"-S:4:0-S:4:4+15", -7},  // bit fields bind tighter than the minus: -15 - 7 + 15
      {"~Y:1:1", 1},            // bit 1 of ~Y
      {"(~Y:1:1)^(F:1)", 1},
      {"~(D+S):8", 0xFF},  // the low byte of the complement of 0x100
      {"#(F&25)", 1},
      {"#D", 2},
      {"X::4", 0xA},
      {"((M^N)::4)^(M^N)", 1},
      {"F:-4", 0x0},  // the 4 low bits of F (0xF0) reversed
      {"F:-8", 0x0F},
      {"1-(#D+#S)%2", 0},
      {"D==168 || D==170", 0},
      {"(160<=D && D<=165) || S==0x7F", 1},
      {"D << 2 | 1", 0x205},
      {"256 -(S+1)%256", 128},
  };
  for (const auto& c : cases) {
    IrpProtocol irp;
    std::string error;
    const int node = ParseIrpExpression(c.text, irp, error);
    ASSERT_NE(node, kNoNode) << c.text << ": " << error;
    NamedValues lookup{
        irp,
        {{"S", 0x7F}, {"D", 0x81}, {"F", 0xF0}, {"X", 0xAB}, {"Y", 1}, {"M", 0x12}, {"N", 0x13}}};
    std::int64_t value = 0;
    ASSERT_TRUE(EvaluateIrp(irp.nodes, node, lookup, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(IrpParser, AProtocolsTreeHoldsItsSpecStreamsAndParameters) {
  IrpProtocol irp;
  std::string error;
  ASSERT_TRUE(
      ParseIrp("{38.4k,564}<1,-1|1,-3>(16,-8,D:8,S:8,F:8,~F:8,1,^108m,(16,-4,1,^108m)*) "
               "[D:0..255,S:0..255=255-D,F:0..255,T@:0..1=0]",
               irp, error))
      << error;
  EXPECT_DOUBLE_EQ(irp.carrierHz, 38400);
  EXPECT_DOUBLE_EQ(irp.UnitUs(), 564);
  EXPECT_FALSE(irp.msbFirst);
  ASSERT_EQ(irp.parameters.size(), 4u);
  EXPECT_EQ(irp.parameters[1].max, 255);
  EXPECT_NE(irp.parameters[1].defaultValue, kNoNode);
  EXPECT_TRUE(irp.parameters[3].memory);
  const IrpStream& body = irp.streams[static_cast<std::size_t>(irp.body)];
  EXPECT_EQ(body.repeat, IrpRepeat::kOnce);
  ASSERT_EQ(body.items.size(), 9u);
  EXPECT_EQ(body.items[5].kind, IrpItemKind::kBitField);
  EXPECT_TRUE(irp.bitFields[static_cast<std::size_t>(body.items[5].index)].complemented);
  EXPECT_EQ(irp.durations[static_cast<std::size_t>(body.items[7].index)].kind,
            IrpDurationKind::kExtent);
  EXPECT_EQ(irp.streams[static_cast<std::size_t>(body.items[8].index)].repeat, IrpRepeat::kStar);
  // A general spec in any order, units in carrier periods, a comment.
  ASSERT_TRUE(
      ParseIrp("{msb,1p,36k,25%}<6,-10|6,-16>(15,-10,D:8 /* the device */,6,^100m)*", irp, error))
      << error;
  EXPECT_TRUE(irp.msbFirst);
  EXPECT_NEAR(irp.UnitUs(), 1e6 / 36000, 1e-9);
}

// A number or name written again is the node made for it the first time,
// but not one of a guess the reader took back: (7,-3) is read as an
// expression first, then as a stream, and the node the guess made for 7 is
// D's by the time 7 is written again.
TEST(IrpParser, ValuesWrittenAgainShareANodeButNotOneTakenBack) {
  IrpProtocol irp;
  std::string error;
  ASSERT_TRUE(ParseIrp("{38k,100}<1,-1|1,-3>((7,-3),D:4,7:4,D:4)[D:0..15]", irp, error)) << error;
  ASSERT_EQ(irp.bitFields.size(), 3u);
  NamedValues lookup{irp, {{"D", 5}}};
  std::int64_t values[3] = {};
  for (std::size_t f = 0; f < 3; ++f)
    ASSERT_TRUE(EvaluateIrp(irp.nodes, irp.bitFields[f].value, lookup, values[f]));
  EXPECT_EQ(values[0], 5);
  EXPECT_EQ(values[1], 7);
  EXPECT_EQ(values[2], 5);
  EXPECT_EQ(irp.bitFields[0].value, irp.bitFields[2].value);
  EXPECT_EQ(irp.bitFields[0].width, irp.bitFields[1].width);
}

// Every row's text cut at every length, and texts nested deeper than any
// protocol: each is read or refused, and a text that reads is laid out or
// refused, without harm.
TEST(IrpParser, CutAndDeeplyNestedTextsAreRefusedWithoutHarm) {
  for (const ExtendedProtocol& protocol : ExtendedProtocols().Rows()) {
    for (std::size_t length = 0; length < protocol.irpText.size(); ++length) {
      IrpProtocol irp;
      DecodePlan plan;
      std::string error;
      if (ParseIrp(protocol.irpText.substr(0, length), irp, error)) {
        CompileDecodePlan(irp, plan, error);
      } else {
        EXPECT_FALSE(error.empty()) << protocol.name << " cut at " << length;
      }
    }
  }
  for (const std::string& nested :
       {"{38k,500}<1|-1>(" + std::string(5000, '(') + "D:8" + std::string(5000, ')') + ")",
        "{38k,500}<1|-1>((" + std::string(5000, '-') + "1))",
        "{38k,500}<1|-1>(" + std::string(3000, '<') + ")",
        "{38k,500}<1|-1>(D:(" + std::string(5000, '~') + "1))"}) {
    IrpProtocol irp;
    std::string error;
    EXPECT_FALSE(ParseIrp(nested, irp, error)) << nested.substr(0, 40);
  }
}

}  // namespace
}  // namespace cfgtest
