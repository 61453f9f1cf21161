// The table of the extended set: its rows as text, their options, the rows
// it leaves out and why, the list of names for the README, and how several
// matches are pruned and ordered.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/extended_fixture.h"
#include "tests/support/irp_encoder.h"

namespace cfgtest {
namespace {

// Keeps the table's order, so one comparison checks both which rows were kept and where they
// stand.
std::vector<std::string> Names(const ExtendedProtocolTable& table) {
  std::vector<std::string> names;
  for (const ExtendedProtocol& protocol : table.Rows()) names.push_back(protocol.name);
  return names;
}

// Compares the README list with the built-in rows by content and by order: a row that is added,
// renamed or moved in the table needs the same change in the list.
TEST(ExtendedProtocolTable, TheBuiltInTextReadsWholeAndItsNamesAreListed) {
  const ExtendedProtocolTable& table = ExtendedProtocols();
  EXPECT_EQ(table.Errors(), std::vector<std::string>{});
  // Every name the list of extended/protocol_names.md shows, in order.
  std::ifstream in(std::string(CFGSHOW_EXAMPLES_DIR) + "/../extended/protocol_names.md");
  ASSERT_TRUE(in.good());
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> listed;
  const std::string list = text.str();
  // Takes backticks in pairs: the text between an opening one and the next is a name, and the
  // search goes on behind the closing one. A list holding `A` and then `B` gives A and B, whatever
  // stands between them.
  for (std::size_t open = list.find('`'); open != std::string::npos;) {
    const std::size_t close = list.find('`', open + 1);
    listed.push_back(list.substr(open + 1, close - open - 1));
    open = list.find('`', close + 1);
  }
  // Has to stop the test here, because erasing the first element of an empty vector is undefined.
  ASSERT_FALSE(listed.empty());
  listed.erase(listed.begin());  // the name of the table's file
  EXPECT_EQ(listed, Names(table));
}

TEST(ExtendedProtocolTable, RowsOptionsAndContinuedLines) {
  // The two lines that start with blanks belong to First, whose options they carry on. The
  // literals of "Second one" and of Fourth are joined by the C++ compiler and reach the table as
  // single lines.
  const ExtendedProtocolTable table(
      "# a comment\n"
      "\n"
      "First = {36k,500}<1,-1|1,-3>(16,-8,D:8,F:8,1,-40m)* [D:0..255,F:0..255]\n"
      "  ; relative-tolerance 0.1 ; absolute-tolerance 50\n"
      "   ; prefer Second when D > 100 ; prefer Third\n"
      "Second one = {0k,100}<1,-1|1,-3>(4,-4,H:4,C:4,1,-20m)* [H:0..15,C:0..15] ; device H ;"
      " function C ; decode-only ; reject-repeatless ; minimum-lead-out 7000\n"
      "Third = {40k,500}<1,-1|1,-3>(16,-8,D:8,1,-40m)* [D:0..255] ; carrier-range 39000..41000\n"
      "Fourth = {38k,500}<1,-1|1,-3>(16,-8,D:8,1,-40m)* [D:0..255] ; no-carrier-check ;"
      " carrier-tolerance 500\n");
  ASSERT_EQ(table.Errors(), std::vector<std::string>{});
  // A name may hold a space, and the option lines of First did not become rows of their own.
  ASSERT_EQ(Names(table), (std::vector<std::string>{"First", "Second one", "Third", "Fourth"}));
  const ExtendedProtocol& first = table.Rows()[0];
  EXPECT_DOUBLE_EQ(first.relativeTolerance, 0.1);
  EXPECT_DOUBLE_EQ(first.absoluteToleranceUs, 50);
  ASSERT_EQ(first.prefers.size(), 2u);
  // The row is called "Second one", so the name Second finds nothing. The preference stays in the
  // list with -1 and causes no error.
  EXPECT_EQ(first.prefers[0].row, -1);  // no row of that name
  // The condition D > 100 is read even though the row it would drop is missing.
  EXPECT_NE(first.prefers[0].condition, kNoNode);
  EXPECT_EQ(first.prefers[1].row, 2);
  // Holds only preferences that have no condition and whose row exists. "prefer Third" qualifies
  // and gives Third's index, 2; "prefer Second when D > 100" does not.
  EXPECT_EQ(first.dropsAlways, std::vector<std::int32_t>{2});
  const ExtendedProtocol& second = table.Rows()[1];
  EXPECT_TRUE(second.decodeOnly);
  EXPECT_TRUE(second.rejectRepeatless);
  EXPECT_DOUBLE_EQ(second.minimumLeadOutUs, 7000);
  // Positions, not values: H is declared first and C second, which gives 0 and 1.
  EXPECT_EQ(second.device, 0);             // H
  EXPECT_EQ(second.function, 1);           // C
  EXPECT_TRUE(second.AcceptsCarrier(38));  // no carrier: any
  const ExtendedProtocol& third = table.Rows()[2];
  // The option is written in hertz and the call takes kilohertz: 39.1 is 39100 and lies within
  // 39000..41000, while 38.9 is 38900 and falls short. A code without a carrier (0) is refused
  // too, since the range was asked for.
  EXPECT_TRUE(third.AcceptsCarrier(39.1));
  EXPECT_FALSE(third.AcceptsCarrier(38.9));
  EXPECT_FALSE(third.AcceptsCarrier(0));
  // 56 is 18 kHz away from the row's 38k, so it is no-carrier-check that lets it through, not the
  // carrier tolerance given beside it.
  EXPECT_TRUE(table.Rows()[3].AcceptsCarrier(56));
}

// Everything a row holds but its options and the numbers of its signatures
// (which depend on the rows before it), as text.
std::string Contents(const ExtendedProtocol& row) {
  // The stream keeps its default precision of six significant digits, so fractional values are
  // compared to that precision.
  std::ostringstream out;
  const IrpProtocol& irp = row.irp;
  out << row.name << '|' << row.irpText << '|' << irp.carrierHz << ' ' << irp.unit << ' '
      << irp.unitInPeriods << irp.msbFirst << ' ' << irp.topBitspec << ' ' << irp.body << "\n";
  // Closes every list with a semicolon, even an empty one, so that an item moving from one list to
  // its neighbour changes the text.
  const auto items = [&out](const IrpItems& list) {
    for (const IrpItem& item : list) out << int(item.kind) << ':' << item.index << ',';
    out << ';';
  };
  // Symbols, nodes and the other parts are written in stored order, and the indices that refer to
  // them as plain numbers. Two rows therefore give the same text only when their parts are also
  // stored in the same places.
  for (const std::string& symbol : irp.symbols) out << symbol << ',';
  for (const IrpNode& n : irp.nodes)
    out << int(n.op) << n.complemented << n.reversed << ' ' << n.a << ' ' << n.b << ' ' << n.c
        << ' ' << n.number << ',';
  for (const IrpDuration& d : irp.durations)
    out << int(d.kind) << int(d.unit) << ' ' << d.amount << ' ' << d.name << ',';
  for (const IrpBitField& f : irp.bitFields)
    out << f.value << ' ' << f.width << ' ' << f.shift << f.complemented << f.reversed << ',';
  for (const IrpAssignment& a : irp.assignments) out << a.symbol << '=' << a.value << ',';
  for (const IrpStream& stream : irp.streams) {
    items(stream.items);
    out << int(stream.repeat) << ' ' << stream.times << ' ' << stream.bitspec << ',';
  }
  for (const IrpBitspec& bitspec : irp.bitspecs)
    for (const IrpItems& symbol : bitspec.symbols) items(symbol);
  for (const IrpVariation& variation : irp.variations)
    for (const IrpItems& alternative : variation.alternatives) items(alternative);
  for (const IrpDefinition& d : irp.definitions) out << d.symbol << '=' << d.value << ',';
  for (const IrpParameter& p : irp.parameters)
    out << p.symbol << ' ' << p.min << ' ' << p.max << ' ' << p.defaultValue << p.memory << ',';
  const DecodePlan& plan = row.plan;
  out << "\n";
  // The order intro, repeat, ending is fixed and each list is closed, so a step that lands in the
  // wrong part shows up as a difference.
  for (const PlanItems* list : {&plan.intro, &plan.repeat, &plan.ending}) {
    for (const PlanItem& i : *list)
      out << int(i.step) << ' ' << i.us << ' ' << i.expr << ' ' << i.symbol << ' ' << i.first << ' '
          << i.count << ' ' << i.bitspec << i.nextMark << i.nextSpace << ',';
    out << ';';
  }
  for (const PlanField& f : plan.fields)
    out << int(f.binding) << ' ' << f.expr << ' ' << f.width << ' ' << f.shift << f.complemented
        << f.reversed << ' ' << f.parameter << ' ' << f.scale << ' ' << f.constant << ' '
        << f.sentConstant << ' ' << f.needs << ',';
  for (const PlanBitspec& b : plan.bitspecs) {
    out << b.chunkBits << b.constant << b.opensWithMark << b.opensWithSpace << b.pairs << ' ';
    for (float d : b.durations) out << d << ',';
    for (int o : b.offsets) out << o << ',';
    for (double r : b.pairRanges) out << r << ',';
    // Only the number of symbol items is written; a difference inside them does not show here.
    out << b.symbolItems.size() << ';';
  }
  for (const PlanParameter& p : plan.parameters)
    out << p.symbol << ' ' << p.min << ' ' << p.max << ' ' << p.valueBits << ' ' << p.defaultValue
        << ',';
  // The three vectors run in parallel: slot and definition need an entry for each entry of kinds.
  for (std::size_t s = 0; s < plan.kinds.size(); ++s)
    out << int(plan.kinds[s]) << ' ' << plan.slot[s] << ' ' << plan.definition[s] << ',';
  for (int v : plan.variableInitial) out << v << ',';
  out << plan.variableCount << plan.introSends << plan.repeatInIntro << plan.recurring
      << plan.fixedShape << ' ' << plan.countWithout << ' ' << plan.countFirst << ' '
      << plan.countStep << ' ' << plan.firstMarkKnown << ' ' << plan.firstMarkMinUs << ' '
      << plan.firstMarkMaxUs;
  for (const RunShape* shape : {&plan.introShape, &plan.repeatShape, &plan.endingShape})
    out << ' ' << shape->runs << shape->firstMark << shape->lastMark;
  return out.str();
}

// The table reads every row into the lists the row before it left: a row
// read after all the others holds just what it holds read alone.
TEST(ExtendedProtocolTable, EveryRowReadsAsItDoesAlone) {
  // Writes every built-in row back as one NAME = IRP line, giving a long table in which nearly
  // every row has others before it.
  std::string all;
  for (const ExtendedProtocol& row : ExtendedProtocols().Rows())
    all += row.name + " = " + row.irpText + "\n";
  const ExtendedProtocolTable together(all);
  ASSERT_EQ(together.Errors(), std::vector<std::string>{});
  // Without this check a lost row would go unnoticed, because the loop below visits only the rows
  // that were read.
  ASSERT_EQ(together.Rows().size(), ExtendedProtocols().Rows().size());
  for (const ExtendedProtocol& row : together.Rows()) {
    // A table of a single row starts with empty lists, so anything left over from an earlier row
    // in the long table makes the two texts differ.
    const ExtendedProtocolTable alone(row.name + " = " + row.irpText);
    ASSERT_EQ(alone.Rows().size(), 1u) << row.name;
    EXPECT_EQ(Contents(alone.Rows()[0]), Contents(row));
  }
}

// A row may start on a line that starts with a blank (at the top or after
// an empty line): the index of names has room for every row.
TEST(ExtendedProtocolTable, RowsOnBlankLedLinesAreIndexedByName) {
  // None of these rows starts in the first column, so counting only such lines would find no rows
  // where three are needed. The empty lines keep B and C from being read as a continuation of the
  // row above.
  const ExtendedProtocolTable table(
      "  A = {38k,500}<1,-1|1,-3>(16,-8,D:8,1,-40m)* [D:0..255]\n"
      "\n"
      "  B = {38k,500}<1,-1|1,-3>(16,-8,D:8,1,-40m)* [D:0..255]\n"
      "\n"
      "  C = {38k,500}<1,-1|1,-3>(16,-8,D:8,1,-40m)* [D:0..255]\n");
  ASSERT_EQ(table.Errors(), std::vector<std::string>{});
  ASSERT_EQ(Names(table), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(table.Find("A"), 0);
  EXPECT_EQ(table.Find("C"), 2);
  // An unknown name gives -1, the same value that a preference for a missing row holds.
  EXPECT_EQ(table.Find("X"), -1);
}

// Each case breaks one rule of the row syntax. A bad row must yield exactly one error, with its
// line and, where it has one, its name, and must not disturb the good row before it.
TEST(ExtendedProtocolTable, RowsWithErrorsAreLeftOutAndNamed) {
  const struct {
    const char* row;
    const char* error;
  } cases[] = {
      {"No equals {38k,500}<1,-1|1,-3>(D:8)*", "a row is NAME = IRP"},
      {"Broken = {38k,500}<1,-1|1,-3>(D:8", "Broken: expected another character"},
      {"Words = {38k,500,fast}<1,-1|1,-3>(D:8)*", "Words: unknown word in the general spec"},
      {"Option = {38k,500}<1,-1|1,-3>(D:8)* [D:0..255] ; louder",
       "Option: unknown option 'louder'"},
      {"Tolerance = {38k,500}<1,-1|1,-3>(D:8)* [D:0..255] ; relative-tolerance 2",
       "Tolerance: unknown option 'relative-tolerance 2'"},
      {"Condition = {38k,500}<1,-1|1,-3>(D:8)* [D:0..255] ; prefer X when Q > 1",
       "Condition: a condition names what is not a parameter"},
      {"Field = {38k,500}<1,-1|1,-3>(D:8)* [D:0..255] ; device Q", "Field: no parameter Q"},
      {"Twice = {38k,500}<1,-1|1,-3>((D:8)*,(D:8)*) [D:0..255]",
       "Twice: more than one part sent while the key is held"},
      {"Wide = {38k,500}<1,-1|1,-3>(D:65)* [D:0..255]",
       "Wide: a bit field's width must be a constant of 1 to 64"},
      {"Symbols = {38k,500}<1|2|3>(D:8)* [D:0..255]",
       "Symbols: a bit spec needs 2, 4, 8 or 16 symbols"},
      {"Range = {38k,500}<1,-1|1,-3>(D:8)* [D:9..1]", "Range: an empty parameter range"},
  };
  for (const auto& c : cases) {
    const ExtendedProtocolTable table(
        std::string("Good = {38k,500}<1,-1|1,-3>(D:8,1,-9m)* [D:0..255]\n") + c.row + "\n");
    EXPECT_EQ(Names(table), std::vector<std::string>{"Good"}) << c.row;
    ASSERT_EQ(table.Errors().size(), 1u) << c.row;
    EXPECT_EQ(table.Errors()[0].substr(0, 8), "line 2: ") << c.row;
    EXPECT_EQ(table.Errors()[0].substr(8, std::string(c.error).size()), c.error)
        << table.Errors()[0];
  }
  const ExtendedProtocolTable twice(
      "Same = {38k,500}<1,-1|1,-3>(D:8,1,-9m)* [D:0..255]\n"
      "Same = {38k,500}<1,-1|1,-3>(D:8,1,-9m)* [D:0..255]\n");
  EXPECT_EQ(twice.Errors(), std::vector<std::string>{"line 2: Same: a second row of that name"});
}

// Decodes a code of the first row of the table.
std::vector<ExtendedDecode> DecodesOfFirstRow(const ExtendedProtocolTable& table,
                                              const IrpValues& values, double carrierHz) {
  // Renders the row with two copies of its repeat and no error on the durations. The carrier comes
  // from the caller and not from the row. Each call has its own decoder and budget, so one call's
  // work does not count against the next.
  RenderedPress press;
  std::string why;
  // EXPECT is used because gtest's ASSERT macros return without a value and so do not compile in a
  // function that returns a vector.
  EXPECT_TRUE(RenderIrp(table.Rows()[0].irp, values, 2, press, why)) << why;
  const ProntoCode code = ProntoOfPress(press, carrierHz, ProntoStyle::kIntroRepeat, 0, 1);
  ExtendedDecoder decoder(table);
  ExtendedWorkBudget budget;
  std::vector<ExtendedDecode> decodes;
  decoder.Decode(code, budget, decodes);
  return decodes;
}

// Keeps the decoder's order, which the tests below check along with the names.
std::vector<std::string> NamesOf(const std::vector<ExtendedDecode>& decodes) {
  std::vector<std::string> names;
  for (const ExtendedDecode& decode : decodes) names.push_back(decode.name);
  return names;
}

TEST(ExtendedProtocolTable, PreferencesAreFollowedThroughRowsThatDoNotMatch) {
  // A drops C through B, which does not match (its carrier is far off);
  // D drops E only for devices above 100.
  const char* frame = "<1,-1|1,-3>(16,-8,D:8,~D:8,1,-40m)* [D:0..255]";
  const std::string text = std::string("A = {38k,500}") + frame + " ; prefer B\n" +
                           "B = {56k,500}" + frame + " ; prefer C\n" + "C = {38k,500}" + frame +
                           "\n" + "D = {38k,500}" + frame + " ; prefer E when D > 100\n" +
                           "E = {38k,500}" + frame + "\n";
  const ExtendedProtocolTable table(text);
  ASSERT_EQ(table.Errors(), std::vector<std::string>{});
  // With D at 50, A, C, D and E match at 38 kHz. C goes by way of A and B, and E stays because 50
  // > 100 is false. The equal matches left over come in table order.
  EXPECT_EQ(NamesOf(DecodesOfFirstRow(table, {{"D", 50}}, 38000)),
            (std::vector<std::string>{"A", "D", "E"}));
  // 150 > 100 holds, so D now drops E as well.
  EXPECT_EQ(NamesOf(DecodesOfFirstRow(table, {{"D", 150}}, 38000)),
            (std::vector<std::string>{"A", "D"}));
}

TEST(ExtendedProtocolTable, SeveralMatchesComeMostSpecificFirst) {
  // The same frame read by rows that check more or fewer of its bits, at
  // carriers near and far, and by a row of another unit that the tolerance
  // still lets through.
  const std::string text =
      "Free = {38k,500}<1,-1|1,-3>(16,-8,D:8,E:8,1,-40m)* [D:0..255,E:0..255]\n"
      "Checked = {38k,500}<1,-1|1,-3>(16,-8,D:8,~D:8,1,-40m)* [D:0..255]\n"
      "Near = {38.5k,500}<1,-1|1,-3>(16,-8,D:8,~D:8,1,-40m)* [D:0..255]\n"
      "Other unit = {38k,620}<1,-1|1,-3>(16,-8,D:8,~D:8,1,-32.25m)* [D:0..255]\n";
  const ExtendedProtocolTable table(text);
  ASSERT_EQ(table.Errors(), std::vector<std::string>{});
  RenderedPress press;
  std::string why;
  // Row 2 is Near, sent at its own 38.5 kHz. D = 77 goes out as 77 and its complement 178, which
  // Free reads as a plain value of E.
  ASSERT_TRUE(RenderIrp(table.Rows()[2].irp, {{"D", 77}}, 2, press, why)) << why;
  const ProntoCode code = ProntoOfPress(press, 38500, ProntoStyle::kIntroRepeat, 0, 1);
  ExtendedDecoder decoder(table);
  ExtendedWorkBudget budget;
  std::vector<ExtendedDecode> decodes;
  decoder.Decode(code, budget, decodes);
  // Near and Checked both verify the complement, and Near's carrier is the closer one. Free
  // verifies no complement and follows. Other unit comes last although it checks the same bits as
  // Near, its unit being 620 against 500.
  EXPECT_EQ(NamesOf(decodes), (std::vector<std::string>{"Near", "Checked", "Free", "Other unit"}));
}

}  // namespace
}  // namespace cfgtest
