// Codes named by the extended decoder set become the Flipper's protocols
// where their numbers map onto one and its frame plays as the code.
#include <gtest/gtest.h>

#include <string>

#include "export/export_model.h"
#include "output/code_decoding.h"
#include "tests/support/export_readers.h"
#include "tests/support/extended_fixture.h"
#include "tests/support/flipper_checker.h"

namespace cfgtest {
namespace {

// The protocol rendered with the values, through --decode's analysis (with
// the extended set) into a Flipper file: "PROTOCOL ADDRESS / COMMAND" or
// "raw".
std::string FlipperOf(const char* protocol, const IrpValues& values) {
  CodeAnalyzer analyzer(nullptr, true);
  const DecodedCode decoded = DecodeCode(ProntoText(CapturedPress(protocol, values)), analyzer);
  EXPECT_TRUE(decoded.valid) << decoded.error;
  const ExportSignal signal = DecodedCodeSignal(decoded, 1, "argument 1", false);
  const ExportResult result = ExportFlipper({{"", "decoded", {signal}}});
  if (result.files.size() != 1) return "no file";
  const FlipperFileRead file = ReadFlipperFile(result.files[0].text);
  EXPECT_EQ(file.problems, Problems{});
  if (file.signals.size() != 1) return "no signal";
  const FlipperSignalRead& written = file.signals[0];
  if (written.Value("type") == "raw") return "raw";
  EXPECT_EQ(FlipperMismatch(written, signal.carrierHz, signal.durationsUs), "") << protocol;
  return written.Value("protocol") + " " + written.Value("address") + " / " +
         written.Value("command");
}

TEST(FlipperExtended, ExtendedNamesBecomeTheFlippersProtocols) {
  const struct {
    const char* protocol;
    IrpValues values;
    const char* expected;
  } cases[] = {
      {"NEC1", {{"D", 4}, {"S", 251}, {"F", 8}}, "NEC 04 00 00 00 / 08 00 00 00"},
      {"NEC2", {{"D", 4}, {"S", 7}, {"F", 8}}, "NECext 04 07 00 00 / 08 F7 00 00"},
      // NECx with S = D is Samsung's frame; with another S it has no place.
      {"NECx2", {{"D", 7}, {"S", 7}, {"F", 2}}, "Samsung32 07 00 00 00 / 02 00 00 00"},
      {"NECx2", {{"D", 7}, {"S", 9}, {"F", 2}}, "raw"},
      // RC5 with a function of 64 or more is the Flipper's RC5X.
      {"RC5", {{"D", 16}, {"F", 16}}, "RC5 10 00 00 00 / 10 00 00 00"},
      {"RC5", {{"D", 5}, {"F", 70}}, "RC5X 05 00 00 00 / 06 00 00 00"},
      {"RC6", {{"D", 4}, {"F", 12}}, "RC6 04 00 00 00 / 0C 00 00 00"},
      {"RC6-M-16", {{"D", 4}, {"F", 12}, {"M", 6}}, "raw"},
      // Pioneer's definition has NEC's timing, which the Flipper plays as NEC.
      {"Pioneer", {{"D", 0xAF}, {"S", 0x50}, {"F", 0x35}}, "NEC AF 00 00 00 / 35 00 00 00"},
      // Kaseikyo members by their vendor bytes (the TV power key of the
      // Flipper's own example).
      {"Panasonic", {{"D", 128}, {"S", 0}, {"F", 61}}, "Kaseikyo 80 02 20 00 / D0 03 00 00"},
      {"Denon-K", {{"D", 2}, {"S", 1}, {"F", 0x123}}, "Kaseikyo 21 54 32 00 / 23 01 00 00"},
      // JVC's vendor bytes 0x03 0x01 have parity 2: the Flipper sends it as
      // byte 3's low nibble, where JVC-48 sends D's.
      {"JVC-48", {{"D", 0x42}, {"S", 3}, {"F", 0x81}}, "Kaseikyo 43 03 01 02 / 10 00 00 00"},
      {"JVC-48", {{"D", 0x40}, {"S", 3}, {"F", 0x81}}, "raw"},
      {"Sony12", {{"D", 26}, {"F", 11}}, "SIRC 1A 00 00 00 / 0B 00 00 00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FlipperOf(c.protocol, c.values), c.expected) << c.protocol;
}

}  // namespace
}  // namespace cfgtest
