// Signals of one protocol that a look-alike also reads: the one sent must be
// named first, and a look-alike that it is preferred over must not be named
// at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/extended_fixture.h"
#include "tests/support/irp_encoder.h"

namespace cfgtest {
namespace {

// A table-driven test takes a set of parameter values, builds the signal they describe and checks
// the order and the content of the decoder's answer. Each row names a protocol whose IRP is looked
// up and rendered into a press, which becomes a Pronto code at a chosen carrier and is then
// decoded. The first decode must carry the expected name, and the row's list of unwanted names is
// searched for in all the decodes. A row is filled by position, so the order of the fields matters
// to the table.
struct LookAlike {
  const char* what;
  // The key for ExtendedRow, which supplies both the IRP to render and the plan that decides the
  // number of repeats.
  const char* sent;
  IrpValues values;
  // Differs from the protocol sent in one row: NEC2 frames forced to 40 kHz with D = 4 are
  // expected to come back as Pioneer first.
  const char* namedFirst;
  // May be empty, as for Proton; the row then checks the first name and lets any other reading
  // follow it.
  std::vector<const char*> neverNamed;
  // An override in kHz, converted to Hz by the test: 40.0 becomes 40000. It lets a row send one
  // protocol's frames on another's carrier.
  double carrierKHz = 0;  // 0: the protocol's own
  // Being last, it can be set only after a carrier is written, which is why the Denon row spells
  // out 0 before kOnceOnly.
  ProntoStyle style = ProntoStyle::kIntroRepeat;
};

// The values are picked so that a frame meets one rule and breaks its rival's. S = 251 is 255 - 4,
// the complement of D = 4. F = 0x33 stays 0x33 when its nibbles are swapped, so plain NEC1 and the
// swapped form coincide and the plainer name must win, while 0x12 becomes 0x21 and separates them.
// With F = 8 the complement is 0xF7, so E = 0x55 cannot pass for it. Keep such relations when
// changing a number, or the row stops testing its case.
const std::vector<LookAlike>& LookAlikes() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for the caller's loop.
  static const std::vector<LookAlike> cases = {
      // The NEC1 frame and the rules for its fourth byte.
      {"plain NEC1",
       "NEC1",
       {{"D", 4}, {"S", 251}, {"F", 8}},
       "NEC1",
       {"NEC1-f16", "NEC1-rnc", "Apple", "NEC1-Yamaha", "Pioneer", "NEC2"}},
      {"NEC1 whose function's nibbles are equal",
       "NEC1",
       {{"D", 4}, {"S", 251}, {"F", 0x33}},
       "NEC1",
       {"NEC1-rnc", "NEC1-f16"}},
      {"a free fourth byte",
       "NEC1-f16",
       {{"D", 4}, {"S", 251}, {"F", 8}, {"E", 0x55}},
       "NEC1-f16",
       {"NEC1"}},
      {"the fourth byte nibble-swapped",
       "NEC1-rnc",
       {{"D", 4}, {"S", 251}, {"F", 0x12}},
       "NEC1-rnc",
       {"NEC1-f16", "NEC1"}},
      {"Yamaha's partial complement",
       "NEC1-Yamaha",
       {{"D", 4}, {"S", 251}, {"F", 0x8B}, {"Y", 3}},
       "NEC1-Yamaha",
       {"NEC1-f16"}},
      {"Apple: S = 135 and the parity",
       "Apple",
       {{"D", 238}, {"F", 21}, {"PairID", 75}},
       "Apple",
       {"NEC1-f16", "NEC1"}},
      {"Tivo: fixed address, a unit nibble", "Tivo", {{"F", 0x5A}, {"U", 3}}, "Tivo", {"NEC1-f16"}},
      // NEC2 against Pioneer, by the carrier and Pioneer's devices.
      {"NEC2 at 38.4 kHz", "NEC2", {{"D", 0xA5}, {"S", 0x5A}, {"F", 0x1B}}, "NEC2", {"Pioneer"}},
      {"Pioneer at 40 kHz, a Pioneer device",
       "Pioneer",
       {{"D", 0xA5}, {"S", 0x5A}, {"F", 0x1B}},
       "Pioneer",
       {"NEC2"}},
      {"NEC2 frames at 40 kHz, another device",
       "NEC2",
       {{"D", 4}, {"S", 251}, {"F", 0x1B}},
       "Pioneer",
       {},
       40.0},
      {"Pioneer's two parts differ",
       "Pioneer-2Part",
       {{"D0", 0xA5}, {"F0", 0x1B}, {"D", 0xA6}, {"F", 0x2C}},
       "Pioneer-2Part",
       {"Pioneer", "NEC2"}},
      // The lead-in mark and the repeat.
      {"Samsung: S = D, full frames",
       "NECx2",
       {{"D", 7}, {"S", 7}, {"F", 2}},
       "NECx2",
       {"NECx", "NECx2-f16", "NEC2"}},
      {"Samsung: the short repeat frame",
       "NECx1",
       {{"D", 7}, {"S", 7}, {"F", 2}},
       "NECx1",
       {"NECx2", "NECx1-f16"}},
      {"a single 4.5 ms frame", "NECx", {{"D", 7}, {"S", 7}, {"F", 2}}, "NECx", {"NECx1", "NECx2"}},
      // Kaseikyo members by their maker bytes.
      {"Panasonic", "Panasonic", {{"D", 0x40}, {"S", 3}, {"F", 0x3D}}, "Panasonic", {"Kaseikyo"}},
      {"Denon-K",
       "Denon-K",
       {{"D", 3}, {"S", 5}, {"F", 0x2A7}},
       "Denon-K",
       {"Kaseikyo", "Panasonic"}},
      {"JVC-48", "JVC-48", {{"D", 0x10}, {"S", 0x20}, {"F", 0x33}}, "JVC-48", {"Kaseikyo"}},
      {"Mitsubishi-K",
       "Mitsubishi-K",
       {{"D", 0x81}, {"S", 0x12}, {"F", 0x34}},
       "Mitsubishi-K",
       {"Kaseikyo"}},
      {"Fujitsu",
       "Fujitsu",
       {{"D", 0x21}, {"S", 0x21}, {"F", 0x43}, {"E", 0}},
       "Fujitsu",
       {"Kaseikyo"}},
      {"Teac-K", "Teac-K", {{"X", 1}, {"D", 2}, {"S", 0x12}, {"F", 0x34}}, "Teac-K", {"Kaseikyo"}},
      {"another maker",
       "Kaseikyo",
       {{"M", 0x12}, {"N", 0x34}, {"D", 5}, {"S", 0x5A}, {"F", 0x3C}, {"E", 9}},
       "Kaseikyo",
       {"Panasonic", "Denon-K", "JVC-48", "Fujitsu"}},
      {"56 bits of Panasonic's",
       "Panasonic2",
       {{"D", 1}, {"S", 2}, {"X", 3}, {"F", 4}},
       "Panasonic2",
       {"Kaseikyo56", "Panasonic"}},
      // RC6 modes and lengths.
      {"RC6 mode 0", "RC6", {{"D", 4}, {"F", 12}, {"T", 1}}, "RC6", {"RC6-M-16"}},
      {"RC6 mode 3", "RC6-M-16", {{"M", 3}, {"D", 4}, {"F", 12}, {"T", 0}}, "RC6-M-16", {"RC6"}},
      {"RC6A, 24 bits in mode 6",
       "Replay",
       {{"D", 4}, {"S", 9}, {"F", 12}, {"T", 0}},
       "Replay",
       {"RC6-M-24"}},
      {"24 bits in mode 2",
       "RC6-M-24",
       {{"M", 2}, {"D", 4}, {"S", 9}, {"F", 12}, {"T", 0}},
       "RC6-M-24",
       {"Replay"}},
      {"MCE", "MCE", {{"D", 0x25}, {"S", 0x0F}, {"F", 0x0D}, {"T", 1}}, "MCE", {"RC6-M-32"}},
      {"32 bits in mode 6 from another maker",
       "RC6-M-32",
       {{"M", 6}, {"OEM1", 0x81}, {"OEM2", 0x0F}, {"D", 4}, {"F", 12}, {"T", 0}},
       "RC6-M-32",
       {"MCE"}},
      {"20 bits in mode 6",
       "RC6-6-20",
       {{"D", 4}, {"S", 9}, {"F", 12}, {"T", 1}},
       "RC6-6-20",
       {"RC6", "Replay"}},
      // Twins that only the carrier tells apart.
      {"RC5-7F at 36 kHz",
       "RC5-7F",
       {{"D", 37}, {"F", 85}, {"T", 1}},
       "RC5-7F",
       {"RC5-7F-57", "StreamZap"}},
      {"RC5-7F at 57 kHz",
       "RC5-7F-57",
       {{"D", 37}, {"F", 85}, {"T", 0}},
       "RC5-7F-57",
       {"RC5-7F", "StreamZap-57"}},
      {"Grundig16 at 35.7 kHz",
       "Grundig16",
       {{"T", 1}, {"F", 0x5A}, {"D", 0x33}},
       "Grundig16",
       {"Grundig16-30"}},
      {"Grundig16 at 30.3 kHz",
       "Grundig16-30",
       {{"T", 0}, {"F", 0x5A}, {"D", 0x33}},
       "Grundig16-30",
       {"Grundig16"}},
      {"RCA at 58 kHz", "RCA", {{"D", 10}, {"F", 0x5C}}, "RCA", {"RCA-38"}},
      {"RCA at 38.7 kHz", "RCA-38", {{"D", 10}, {"F", 0x5C}}, "RCA-38", {"RCA"}},
      {"Proton at 38.5 kHz", "Proton", {{"D", 0x21}, {"F", 0x43}}, "Proton", {}},
      {"Proton at 40.5 kHz", "Proton-40", {{"D", 0x21}, {"F", 0x43}}, "Proton-40", {}},
      {"Emerson at 36.7 kHz", "Emerson", {{"D", 21}, {"F", 42}}, "Emerson", {"ScAtl-6"}},
      {"Scientific Atlanta at 57.6 kHz", "ScAtl-6", {{"D", 21}, {"F", 42}}, "ScAtl-6", {"Emerson"}},
      {"DirecTV at 38 kHz",
       "DirecTV_P3",
       {{"D", 5}, {"F", 0x66}},
       "DirecTV_P3",
       {"DirecTV_P1", "DirecTV_P5", "DirecTV_3FG"}},
      {"Canal+ of 250 us", "CanalSat", {{"D", 0x35}, {"S", 0x21}, {"F", 0x46}}, "CanalSat", {}},
      // Protocols of one frame and its repeats.
      {"Denon, both halves",
       "Denon",
       {{"D", 8}, {"F", 69}},
       "Denon",
       {"Denon{1}", "Denon{2}"},
       0,
       ProntoStyle::kOnceOnly},
      {"Sony15 frames, not SonyDSP", "Sony15", {{"D", 0x40}, {"F", 0x21}}, "Sony15", {"SonyDSP"}},
      {"SonyDSP's sequence", "SonyDSP", {{"F", 0x33}}, "SonyDSP", {"Sony15", "Sony8"}},
  };
  return cases;
}

TEST(ExtendedLookAlikes, TheProtocolSentIsNamedFirst) {
  for (const LookAlike& look : LookAlikes()) {
    const ExtendedProtocol& protocol = ExtendedRow(look.sent);
    RenderedPress press;
    std::string why;
    // A protocol without a repeat part is rendered with 0 repeats, the others with 2. A failed
    // render ends the whole test, since the press would be unusable, so the rows after it are not
    // run.
    ASSERT_TRUE(
        RenderIrp(protocol.irp, look.values, protocol.plan.repeat.empty() ? 0 : 2, press, why))
        << look.what << ": " << why;
    // Twins such as RC5-7F and RC5-7F-57 are told apart by carrier, so without an override the
    // carrier must come from the IRP of the protocol sent.
    const double carrierHz = look.carrierKHz > 0 ? look.carrierKHz * 1000 : protocol.irp.carrierHz;
    const ProntoCode code = ProntoOfPress(press, carrierHz, look.style, 0.02, 7);
    const std::vector<ExtendedDecode> decodes = ExtendedDecodesOf(code);
    // This has to be fatal: front() on an empty vector in the next check would be undefined
    // behaviour.
    ASSERT_FALSE(decodes.empty()) << look.what << ": " << ProntoText(code);
    // The order of the decodes is the preference being tested. Wrapping the name in std::string
    // compares text, where two const char pointers would compare addresses.
    EXPECT_EQ(std::string(decodes.front().name), look.namedFirst)
        << look.what << ": " << DescribeDecodes(decodes);
    for (const char* never : look.neverNamed) {
      // Whole names are compared, not prefixes: the RC6 row forbids RC6-M-16 while RC6 itself has
      // to be present.
      const bool named = std::any_of(decodes.begin(), decodes.end(), [&](const ExtendedDecode& d) {
        return std::string(d.name) == never;
      });
      // Not fatal, so one run reports every forbidden name of a row and goes on to the next row.
      EXPECT_FALSE(named) << look.what << " is also named " << never << ": "
                          << DescribeDecodes(decodes);
    }
  }
}

}  // namespace
}  // namespace cfgtest
