#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_model.h"
#include "tests/support/export_fixtures.h"
#include "tests/support/export_readers.h"

namespace cfgtest {
namespace {

struct ParsedCase {
  const char* what;
  Durations durations;
  std::vector<ExportDecode> decodes;
  const char* expected;  // "raw", or "PROTOCOL ADDRESS / COMMAND"
};

// Every case becomes one signal of one device, named after the case.
FlipperFileRead ExportCases(const std::vector<ParsedCase>& cases) {
  std::vector<ExportSignal> signals;
  for (const ParsedCase& c : cases) {
    signals.push_back(Signal(c.what, 0x100, 38000, c.durations, c.decodes));
  }
  const ExportResult result = ExportFlipper({Device("DEVICE", "TV", signals)});
  EXPECT_TRUE(result.notes.empty());
  EXPECT_EQ(result.files.size(), 1u);
  return result.files.empty() ? FlipperFileRead{} : ReadFlipperFile(result.files[0].text);
}

std::string DataText(const Durations& durations) {
  std::string text;
  for (std::uint32_t d : durations) text += (text.empty() ? "" : " ") + std::to_string(d);
  return text;
}

void ExpectSignals(const std::vector<ParsedCase>& cases) {
  const FlipperFileRead file = ExportCases(cases);
  EXPECT_EQ(file.problems, Problems{});
  ASSERT_EQ(file.signals.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const ParsedCase& c = cases[i];
    const FlipperSignalRead& signal = file.signals[i];
    SCOPED_TRACE(c.what);
    EXPECT_EQ(signal.Value("name"), c.what);
    if (signal.Value("type") == "raw") {
      EXPECT_EQ("raw", std::string(c.expected));
      EXPECT_EQ(signal.Value("frequency"), "38000");
      EXPECT_EQ(signal.Value("data"), DataText(c.durations));
    } else {
      EXPECT_EQ(signal.Value("protocol") + " " + signal.Value("address") + " / " +
                    signal.Value("command"),
                c.expected);
    }
  }
}

TEST(FlipperExport, DecodesOfFlipperProtocolsBecomeParsedSignals) {
  const Durations nec = DurationsOf(NecFrame(4, 251, 8, 247));
  const Durations necExt = DurationsOf(NecFrame(26, 43, 16, 239));
  const Durations sony12 = DurationsOf(SonyFrame(12, 21, 1));
  const Durations sony15 = DurationsOf(SonyFrame(15, 100, 151));
  const Durations sony20 = DurationsOf(SonyFrame(20, 57, 26, 73));
  const Durations rc5 = DurationsOf(Rc5Frame(false, 20, 53));
  const Durations rc5System0 = DurationsOf(Rc5Frame(false, 0, 12));
  const Durations rc6 = {2664, 889, 444, 444};
  const ExportDecode sonyDecode = BuiltInDecode("SONY12", 1, -1, 21);
  ExpectSignals({
      {"NEC", nec, {BuiltInDecode("NEC", 4, 251, 8)}, "NEC 04 00 00 00 / 08 00 00 00"},
      {"NEC_as_listed", nec, {BuiltInDecode("NEC2", 4, -1, 8)}, "NEC 04 00 00 00 / 08 00 00 00"},
      {"NECext", necExt, {BuiltInDecode("NEC2", 26, 43, 16)}, "NECext 1A 2B 00 00 / 10 EF 00 00"},
      {"SIRC", sony12, {sonyDecode}, "SIRC 01 00 00 00 / 15 00 00 00"},
      {"SIRC15",
       sony15,
       {BuiltInDecode("SONY15", 151, -1, 100)},
       "SIRC15 97 00 00 00 / 64 00 00 00"},
      {"SIRC20", sony20, {BuiltInDecode("SONY20", 26, 73, 57)}, "SIRC20 3A 09 00 00 / 39 00 00 00"},
      {"RC5", rc5, {BuiltInDecode("RC5", 20, -1, 53)}, "RC5 14 00 00 00 / 35 00 00 00"},
      {"RC5_short_form",
       rc5System0,
       {ShortFormDecode("RC5", 0, -1, 12)},
       "RC5 00 00 00 00 / 0C 00 00 00"},
      {"RC6_short_form", rc6, {ShortFormDecode("RC6", 4, -1, 12)}, "RC6 04 00 00 00 / 0C 00 00 00"},
      {"RC5x_short_form", {889, 889}, {ShortFormDecode("RC5x", 5, -1, 70)}, "raw"},
      {"Kaseikyo", {3456, 1728}, {BuiltInDecode("PANASONIC", 160, 0, 5)}, "raw"},
      // Once and repeat frame of one Sony code: one decode.
      {"SIRC_twice", sony12, {sonyDecode, sonyDecode}, "SIRC 01 00 00 00 / 15 00 00 00"},
  });
}

TEST(FlipperExport, DoubtfulOrOutOfRangeDecodesStayRaw) {
  const Durations nec = DurationsOf(NecFrame(4, 251, 8, 0));
  const ExportDecode necDecode = BuiltInDecode("NEC", 4, 251, 8);
  const ExportDecode flaggedNec = BuiltInDecode("NEC", 4, 251, 8, true);
  ExpectSignals({
      {"flagged_NEC", nec, {flaggedNec}, "raw"},
      {"two_decodes", nec, {necDecode, BuiltInDecode("SONY12", 1, -1, 8)}, "raw"},
      {"same_numbers_one_flagged", nec, {necDecode, flaggedNec}, "raw"},
      {"NEC_device_past_a_byte", nec, {BuiltInDecode("NEC", 256, 3, 8)}, "raw"},
      {"SIRC_device_past_5_bits", nec, {BuiltInDecode("SONY12", 32, -1, 8)}, "raw"},
      {"SIRC_command_past_7_bits", nec, {BuiltInDecode("SONY12", 1, -1, 128)}, "raw"},
      {"SIRC20_device_past_5_bits", nec, {BuiltInDecode("SONY20", 32, 1, 8)}, "raw"},
      {"RC5_command_64", nec, {BuiltInDecode("RC5", 1, -1, 64)}, "raw"},
      {"RC5_short_form_command_64", nec, {ShortFormDecode("RC5", 1, -1, 64)}, "raw"},
      {"RC6_built_in", nec, {BuiltInDecode("RC6", 1, -1, 8)}, "raw"},
      {"NEC1_short_form", nec, {ShortFormDecode("NEC1", 4, 251, 8)}, "raw"},
      {"no_decode", nec, {}, "raw"},
  });
}

TEST(FlipperExport, WritesOneFileOfFieldsPerDevice) {
  const ExportResult result = ExportFlipper({
      Device("DEVICE", "TV",
             {Signal("Power", 0x100, 38000, DurationsOf(NecFrame(4, 251, 8, 247)),
                     {BuiltInDecode("NEC", 4, 251, 8)}),
              Signal("Input", 0x200, 36000.4, {889, 889, 1778, 90000})}),
      Device("DEVICE", "Amp", {ShortSignal("Mute", 0x300)}),
  });
  ASSERT_EQ(result.files.size(), 2u);
  EXPECT_EQ(result.files[0].name, "TV.ir");
  EXPECT_EQ(result.files[0].text,
            "Filetype: IR signals file\n"
            "Version: 1\n"
            "#\n"
            "name: Power\n"
            "type: parsed\n"
            "protocol: NEC\n"
            "address: 04 00 00 00\n"
            "command: 08 00 00 00\n"
            "#\n"
            "name: Input\n"
            "type: raw\n"
            "frequency: 36000\n"
            "duty_cycle: 0.330000\n"
            "data: 889 889 1778 90000\n");
  EXPECT_EQ(result.files[1].name, "Amp.ir");
  EXPECT_EQ(ReadFlipperFile(result.files[1].text).problems, Problems{});
  EXPECT_TRUE(result.notes.empty());
}

TEST(FlipperExport, LeavesOutCodesItCannotSendWithACommentAndANote) {
  ExportSignal noDurations = Signal("Empty", 0x700, 38000, {});
  const std::vector<LeftOutCase> cases = {
      {UnavailableSignal("Odd", 0xA10, "inconsistent record"),
       "DEVICE \"TV\" \"Odd\" (code 00000A10): left out: inconsistent record"},
      {Signal("Flat", 0xB20, 0, {500, 500}),
       "DEVICE \"TV\" \"Flat\" (code 00000B20): left out: no carrier, which a raw Flipper "
       "signal needs"},
      {Signal("Low", 0xC30, 9999.4, {500, 500}),
       "DEVICE \"TV\" \"Low\" (code 00000C30): left out: carrier 9999 Hz, outside the Flipper's "
       "10000 to 1000000 Hz"},
      {Signal("LowestKept", 0xC31, 9999.5, {500, 500}), ""},
      {Signal("HighestKept", 0xC32, 1000000, {500, 500}), ""},
      {Signal("High", 0xC33, 1000001, {500, 500}),
       "DEVICE \"TV\" \"High\" (code 00000C33): left out: carrier 1000001 Hz, outside the "
       "Flipper's 10000 to 1000000 Hz"},
      {Signal("Longest", 0xD40, 38000, Durations(1024, 300)), ""},
      {Signal("TooLong", 0xD41, 38000, Durations(1026, 300)),
       "DEVICE \"TV\" \"TooLong\" (code 00000D41): left out: 1026 durations, more than the "
       "1024 of a raw Flipper signal"},
      {noDurations,
       "DEVICE \"TV\" \"Empty\" (code 00000700): left out: the code holds no durations"},
      // Parsed signals carry no durations and no carrier.
      {Signal("ParsedFlat", 0xE50, 0, {}, {BuiltInDecode("NEC", 4, 251, 8)}), ""},
  };
  const auto [signals, notes, kept] = SplitLeftOutCases(cases);
  const ExportResult result = ExportFlipper({Device("DEVICE", "TV", signals)});
  EXPECT_EQ(result.notes, notes);
  ASSERT_EQ(result.files.size(), 1u);
  const FlipperFileRead file = ReadFlipperFile(result.files[0].text);
  EXPECT_EQ(file.problems, Problems{});
  EXPECT_EQ(file.comments, notes);
  std::vector<std::string> written;
  for (const FlipperSignalRead& signal : file.signals) written.push_back(signal.Value("name"));
  EXPECT_EQ(written, kept);
}

TEST(FlipperExport, DeviceWithoutSignalToSendGetsNoFile) {
  const ExportResult result = ExportFlipper({
      Device("DEVICE", "Empty", {}),
      Device("MACRO", "Unsendable", {Signal("Flat", 0x40, 0, {500, 500})}),
  });
  EXPECT_TRUE(result.files.empty());
  EXPECT_EQ(result.notes,
            std::vector<std::string>{"MACRO \"Unsendable\" \"Flat\" (code 00000040): left out: no "
                                     "carrier, which a raw Flipper signal needs"});
}

}  // namespace
}  // namespace cfgtest
