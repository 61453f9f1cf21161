/*
 * Exports hand-built devices as Flipper .ir files and checks whether each code is written as a
 * parsed protocol signal, as raw durations, or left out with a note. Tables of carrier, durations
 * and decodes pass through one export, are read back from its text and compared case by case in
 * the same order. One table starts from stored code records instead, so that the decodes come from
 * the program's own decoders. The remaining tests pin the exact text of the files, the carrier and
 * length limits, and the notes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_model.h"
#include "ircode/pronto_short_forms.h"
#include "tests/support/crafted_configs.h"
#include "tests/support/export_fixtures.h"
#include "tests/support/export_readers.h"
#include "tests/support/flipper_checker.h"
#include "tests/support/long_frame_signals.h"

namespace cfgtest {
namespace {

// One signal to export and how it should come out. The decodes are given by hand rather than
// computed from the durations, so a case can pair a frame with a doubtful or out-of-range decode.
struct ParsedCase {
  // Also the signal's name in the file, which is compared with this text unchanged. It must
  // therefore be unique in its table and free of spaces, which the export would turn into
  // underscores.
  const char* what;
  double carrierHz;
  Durations durations;
  std::vector<Decode> decodes;
  const char* expected;  // "raw", or "PROTOCOL ADDRESS / COMMAND"
};

// Every case becomes one signal of one device, named after the case.
FlipperFileRead ExportCases(const std::vector<ParsedCase>& cases) {
  // All signals share one address; the case names tell them apart.
  std::vector<ExportSignal> signals;
  for (const ParsedCase& c : cases) {
    signals.push_back(Signal(c.what, 0x100, c.carrierHz, c.durations, c.decodes));
  }
  const ExportResult result = ExportFlipper({DeviceOf("DEVICE", "TV", signals)});
  // Only raw signals above 56 kHz carry a note.
  for (const std::string& note : result.notes) {
    // A note about a code left out fails here too, so each case of a table must be one the Flipper
    // can send.
    EXPECT_NE(note.find("above 56000 Hz"), std::string::npos) << note;
  }
  // A fatal assertion cannot be used in a function that returns a value, so the check only records
  // the failure, and the next line returns an empty read instead of indexing an empty list.
  EXPECT_EQ(result.files.size(), 1u);
  return result.files.empty() ? FlipperFileRead{} : ReadFlipperFile(result.files[0].text);
}

// Writes durations as a raw signal's data field has them: {500, 1000} gives "500 1000", with no
// space at either end.
std::string DataText(const Durations& durations) {
  std::string text;
  for (std::uint32_t d : durations) text += (text.empty() ? "" : " ") + std::to_string(d);
  return text;
}

// Checks a table both ways: a raw signal must hold the case's carrier and durations unchanged, and
// a parsed one must show the expected numbers and also play like the case's durations.
void ExpectSignals(const std::vector<ParsedCase>& cases) {
  const FlipperFileRead file = ExportCases(cases);
  EXPECT_EQ(file.problems, Problems{});
  // Stops before the loop, which pairs signals and cases by index.
  ASSERT_EQ(file.signals.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const ParsedCase& c = cases[i];
    const FlipperSignalRead& signal = file.signals[i];
    SCOPED_TRACE(c.what);
    EXPECT_EQ(signal.Value("name"), c.what);
    if (signal.Value("type") == "raw") {
      EXPECT_EQ("raw", std::string(c.expected));
      // The file holds whole hertz, rounded half up, so the expected text is rounded the same way.
      EXPECT_EQ(signal.Value("frequency"), std::to_string(static_cast<long>(c.carrierHz + 0.5)));
      EXPECT_EQ(signal.Value("data"), DataText(c.durations));
    } else {
      EXPECT_EQ(signal.Value("protocol") + " " + signal.Value("address") + " / " +
                    signal.Value("command"),
                c.expected);
      // The right protocol and numbers are not enough: the signal is also held against the code's
      // carrier and durations, and an empty text means that they agree.
      EXPECT_EQ(FlipperMismatch(signal, c.carrierHz, c.durations), "");
    }
  }
}

Durations Joined(const Durations& a, const Durations& b) {
  Durations both = a;
  both.insert(both.end(), b.begin(), b.end());
  return both;
}

// What a code holds for a short Pronto form: its rendered once and repeat part.
Durations ShortFormDurations(ShortFormProtocol protocol, int device, int subdevice, int function) {
  // A subdevice of -1 stands for none. Once and repeat part are played one after the other, so the
  // exported signal holds both.
  const RenderedShortForm rendered = RenderShortForm({protocol, device, subdevice, function});
  return Joined(rendered.once, rendered.repeat);
}

// In order: lead mark and space, bit mark, the spaces of a 0 and a 1, and the gap after the frame,
// in microseconds.
const PulseDistance kNecTiming{9000, 4500, 560, 560, 1690, 40000};
// The bits are timed as in NEC; the shorter lead mark of 4500 is what sets a Samsung frame apart.
const PulseDistance kSamsungTiming{4500, 4500, 560, 560, 1690, 47000};
// The gap matters here: two such frames only 25600 us apart are expected to stay raw further down.
const PulseDistance kPioneerTiming{8500, 4225, 500, 500, 1500, 26500};

// Addresses and commands are written as four hex bytes, lowest first, so the NEC42 address 0x1ABC
// reads BC 1A 00 00.
TEST(FlipperExport, DecodesOfFlipperProtocolsBecomeParsedSignals) {
  // 251 is the complement of 4 and 247 that of 8, so plain NEC needs only address 04 and command
  // 08.
  const Durations nec = DurationsOf(NecFrame(4, 251, 8, 247));
  // 26 and 43 are not complements, so this becomes NECext, which writes both address bytes (1A 2B)
  // and both command bytes (10 EF).
  const Durations necExt = DurationsOf(NecFrame(26, 43, 16, 239));
  const Durations samsung =
      DurationsOf(PulseDistanceFrame(kSamsungTiming, BytesLsbFirst({7, 7, 2, 253})));
  // Both byte pairs are complements, as in NEC (0xAF + 0x50 = 0xFF); only the timing makes this a
  // Pioneer signal.
  const Durations pioneer =
      DurationsOf(PulseDistanceFrame(kPioneerTiming, BytesLsbFirst({0xAF, 0x50, 0x35, 0xCA})));
  // 13 address bits and 8 command bits, each followed by their complement, make 42 bits.
  const Durations nec42 = DurationsOf(PulseDistanceFrame(
      kNecTiming, Concat({WithComplement(0x1ABC, 13), WithComplement(0x5D, 8)})));
  // The same 42 bits without complements: 26 of address and 16 of command.
  const Bits nec42ExtBits = Concat({LsbFirst(0x2345678, 26), LsbFirst(0x9ABC, 16)});
  const Durations nec42Ext = DurationsOf(PulseDistanceFrame(kNecTiming, nec42ExtBits));
  // The decode is flagged, and its device 0x1678 is just the low 13 bits of 0x2345678, so its
  // numbers alone cannot give the expected address.
  Decode nec42ExtDecode = BuiltInDecode("s42", 0x1678, -1, 0xF1, true);
  // All 42 bits in one word, the first sent lowest: the address fills bits 0 to 25 and the command
  // starts at bit 26. This is the flagged decode that still becomes a parsed signal.
  nec42ExtDecode.errorWord = std::uint64_t{0x9ABC} << 26 | 0x2345678;
  const Durations sony12 = DurationsOf(SonyFrame(12, 21, 1));
  const Durations sony15 = DurationsOf(SonyFrame(15, 100, 151));
  // Device and subdevice share one address, the device in its low 5 bits: 26 + 73 * 32 = 2362 =
  // 0x093A, written 3A 09.
  const Durations sony20 = DurationsOf(SonyFrame(20, 57, 26, 73));
  const Durations rc5 = DurationsOf(Rc5Frame(false, 20, 53));
  // Differs from the frame above only in the first argument, and both must give the same address
  // and command.
  const Durations rc5Odd = DurationsOf(Rc5Frame(true, 20, 53));
  // The last byte is the XOR of the three before it. Function 61 is written shifted up by 4 bits:
  // 61 * 16 = 0x3D0, so D0 03.
  const Durations kaseikyo = DurationsOf(PanasonicFrame({2, 32, 128, 0, 61, 128 ^ 61}));
  // The command comes out with its bits reversed: 0x2A is 00101010 and 0x54 is 01010100. The
  // Emerson decode used with it holds 21, which is 0x2A without its lowest bit.
  const Durations rca38 = DurationsOf(RcaFrame(15, 0x2A));
  const Decode sonyDecode = BuiltInDecode("SONY12", 1, -1, 21);
  // RC5 commands from 64 up are written as RC5X with 64 taken off, so function 70 becomes command
  // 06.
  ExpectSignals({
      {"NEC", 38000, nec, {BuiltInDecode("NEC", 4, 251, 8)}, "NEC 04 00 00 00 / 08 00 00 00"},
      {"NEC_as_listed",
       38000,
       nec,
       {BuiltInDecode("NEC2", 4, -1, 8)},
       "NEC 04 00 00 00 / 08 00 00 00"},
      {"NECext",
       38000,
       necExt,
       {BuiltInDecode("NEC2", 26, 43, 16)},
       "NECext 1A 2B 00 00 / 10 EF 00 00"},
      {"NEC_short_form",
       38400,
       ShortFormDurations(ShortFormProtocol::kNec1, 4, 251, 8),
       {ShortFormDecode("NEC1", 4, 251, 8)},
       "NEC 04 00 00 00 / 08 00 00 00"},
      {"Samsung32",
       38000,
       samsung,
       {BuiltInDecode("NEC2", 7, 7, 2)},
       "Samsung32 07 00 00 00 / 02 00 00 00"},
      {"Pioneer",
       40000,
       pioneer,
       {BuiltInDecode("NEC2", 0xAF, 0x50, 0x35)},
       "Pioneer AF 00 00 00 / 35 00 00 00"},
      {"NEC42",
       38000,
       nec42,
       {BuiltInDecode("s42", 0x1ABC, -1, 0x5D)},
       "NEC42 BC 1A 00 00 / 5D 00 00 00"},
      {"NEC42ext", 38000, nec42Ext, {nec42ExtDecode}, "NEC42ext 78 56 34 02 / BC 9A 00 00"},
      {"SIRC", 40000, sony12, {sonyDecode}, "SIRC 01 00 00 00 / 15 00 00 00"},
      {"SIRC15",
       40000,
       sony15,
       {BuiltInDecode("SONY15", 151, -1, 100)},
       "SIRC15 97 00 00 00 / 64 00 00 00"},
      {"SIRC20",
       40000,
       sony20,
       {BuiltInDecode("SONY20", 26, 73, 57)},
       "SIRC20 3A 09 00 00 / 39 00 00 00"},
      {"RC5", 36000, rc5, {BuiltInDecode("RC5", 20, -1, 53)}, "RC5 14 00 00 00 / 35 00 00 00"},
      {"RC5_odd",
       36000,
       rc5Odd,
       {BuiltInDecode("RC5", 20, -1, 53)},
       "RC5 14 00 00 00 / 35 00 00 00"},
      {"RC5_short_form",
       36000,
       ShortFormDurations(ShortFormProtocol::kRc5, 0, -1, 12),
       {ShortFormDecode("RC5", 0, -1, 12)},
       "RC5 00 00 00 00 / 0C 00 00 00"},
      {"RC5X_short_form",
       36000,
       ShortFormDurations(ShortFormProtocol::kRc5, 5, -1, 70),
       {ShortFormDecode("RC5", 5, -1, 70)},
       "RC5X 05 00 00 00 / 06 00 00 00"},
      {"RC6_short_form",
       36000,
       ShortFormDurations(ShortFormProtocol::kRc6, 4, -1, 12),
       {ShortFormDecode("RC6", 4, -1, 12)},
       "RC6 04 00 00 00 / 0C 00 00 00"},
      // Panasonic D 128, S 0, F 61 and RCA D 15, F 0x2A, as the firmware's
      // facts give them.
      {"Kaseikyo",
       37000,
       kaseikyo,
       {BuiltInDecode("PANASONIC", 128, 0, 61)},
       "Kaseikyo 80 02 20 00 / D0 03 00 00"},
      {"RCA",
       38000,
       rca38,
       {BuiltInDecode("Emerson", 15, -1, 21)},
       "RCA 0F 00 00 00 / 54 00 00 00"},
      // Once and repeat frame of one Sony code: one decode.
      {"SIRC_twice",
       40000,
       Joined(sony12, sony12),
       {sonyDecode, sonyDecode},
       "SIRC 01 00 00 00 / 15 00 00 00"},
  });
}

// The range cases use the first value that no longer fits: 256 for a NEC byte, 32 for 5 bits and
// 128 for 7 bits. Kaseikyo device 129 has a low nibble that is not 0, unlike the 128 that is
// parsed above.
TEST(FlipperExport, DoubtfulOrOutOfRangeDecodesStayRaw) {
  const Durations nec = DurationsOf(NecFrame(4, 251, 8, 0));
  const Decode necDecode = BuiltInDecode("NEC", 4, 251, 8);
  // Equal to the decode above in all but the flag, so the case that lists both shows that one
  // flagged decode is enough to keep the code raw.
  const Decode flaggedNec = BuiltInDecode("NEC", 4, 251, 8, true);
  ExpectSignals({
      {"flagged_NEC", 38000, nec, {flaggedNec}, "raw"},
      {"two_decodes", 38000, nec, {necDecode, BuiltInDecode("SONY12", 1, -1, 8)}, "raw"},
      {"same_numbers_one_flagged", 38000, nec, {necDecode, flaggedNec}, "raw"},
      {"NEC_device_past_a_byte", 38000, nec, {BuiltInDecode("NEC", 256, 3, 8)}, "raw"},
      {"SIRC_device_past_5_bits", 38000, nec, {BuiltInDecode("SONY12", 32, -1, 8)}, "raw"},
      {"SIRC_command_past_7_bits", 38000, nec, {BuiltInDecode("SONY12", 1, -1, 128)}, "raw"},
      {"SIRC20_device_past_5_bits", 38000, nec, {BuiltInDecode("SONY20", 32, 1, 8)}, "raw"},
      {"RC5_command_past_7_bits", 38000, nec, {BuiltInDecode("RC5", 1, -1, 128)}, "raw"},
      {"RC5x_short_form",
       36000,
       ShortFormDurations(ShortFormProtocol::kRc5x, 5, 70, 6),
       {ShortFormDecode("RC5x", 5, 70, 6)},
       "raw"},
      {"Kaseikyo_device_low_nibble",
       37000,
       DurationsOf(PanasonicFrame({2, 32, 129, 0, 61, 129 ^ 61})),
       {BuiltInDecode("PANASONIC", 129, 0, 61)},
       "raw"},
      {"no_decode", 38000, nec, {}, "raw"},
  });
}

// Decodes that the Flipper would send otherwise than the code: a lead-in,
// bit, carrier or gap outside what its decoder takes.
TEST(FlipperExport, CodesTheFlipperWouldSendOtherwiseStayRaw) {
  // 200 us short of the usual 9000 us lead mark; the edge itself already counts as outside.
  PulseDistance leadAtWindowEdge = kNecTiming;
  leadAtWindowEdge.leadMarkUs = 8800;
  PulseDistance shortGap = kNecTiming;
  shortGap.gapUs = 3500;
  // Samsung32 as written has one address byte, sent twice. With 7 and 8 the second would be lost,
  // so the code has to stay raw.
  const Durations samsungTwoAddresses =
      DurationsOf(PulseDistanceFrame(kSamsungTiming, BytesLsbFirst({7, 8, 2, 253})));
  // Apart from the gap this is the Pioneer frame that is parsed above; the case plays it twice, so
  // that the gap lies between two frames.
  const Durations pioneerShortGap = DurationsOf(PulseDistanceFrame(
      {8500, 4225, 500, 500, 1500, 25600}, BytesLsbFirst({0xAF, 0x50, 0x35, 0xCA})));
  // The same device and function as the RCA case that is parsed, followed by their complements (0
  // for 15, 0xD5 for 0x2A); what differs is the timing.
  const Durations rcaIrpTiming = DurationsOf(PulseDistanceFrame(
      {3680, 3680, 460, 920, 1840, 8000},
      Concat({MsbFirst(15, 4), MsbFirst(0x2A, 8), MsbFirst(0, 4), MsbFirst(0xD5, 8)})));
  // The NEC frame here is 2.5 kHz above 38 kHz and stays raw, while the learned codes below
  // include one at 40 kHz that is still taken as NEC.
  ExpectSignals({
      {"lead-in_at_the_window's_edge",
       38000,
       DurationsOf(PulseDistanceFrame(leadAtWindowEdge, BytesLsbFirst({4, 251, 8, 247}))),
       {BuiltInDecode("NEC", 4, 251, 8)},
       "raw"},
      {"gap_within_the_split_time",
       38000,
       DurationsOf(PulseDistanceFrame(shortGap, BytesLsbFirst({4, 251, 8, 247}))),
       {BuiltInDecode("NEC", 4, 251, 8)},
       "raw"},
      {"carrier_2.5_kHz_off",
       40500,
       DurationsOf(NecFrame(4, 251, 8, 247)),
       {BuiltInDecode("NEC", 4, 251, 8)},
       "raw"},
      {"Samsung-style_with_two_address_bytes",
       38000,
       samsungTwoAddresses,
       {BuiltInDecode("NEC2", 7, 8, 2)},
       "raw"},
      {"Pioneer_frames_25.6_ms_apart",
       40000,
       Joined(pioneerShortGap, pioneerShortGap),
       {BuiltInDecode("NEC2", 0xAF, 0x50, 0x35), BuiltInDecode("NEC2", 0xAF, 0x50, 0x35)},
       "raw"},
      {"RCA_in_its_usual_timing",
       38000,
       rcaIrpTiming,
       {BuiltInDecode("Emerson", 15, -1, 21)},
       "raw"},
      {"RCA_at_58_kHz",
       58000,
       DurationsOf(RcaFrame(15, 0x2A)),
       {BuiltInDecode("RCA", 15, -1, 0x2A)},
       "raw"},
      {"RC5_at_40_kHz",
       40000,
       DurationsOf(Rc5Frame(false, 20, 53)),
       {BuiltInDecode("RC5", 20, -1, 53)},
       "raw"},
  });
}

// A code as a configuration stores it, with no decodes given: those come from reading the built
// file.
struct LearnedCase {
  IrCode code;
  const char* expected;  // as ParsedCase's
};

// Codes as a file holds them, decoded by the built-in decoders.
TEST(FlipperExport, LearnedCodesBecomeTheFlippersProtocolsWhereTheyPlayTheSame) {
  // LearnedCode takes its carrier in kHz, unlike Signal, which takes Hz. The last three entries
  // are short forms, whose final list holds the numbers: {5, 70} is device 5, function 70.
  const LearnedCase cases[] = {
      {LearnedCode("NEC", 38.0, NecFrame(4, 251, 8, 247), NecRepeatFrame()),
       "NEC 04 00 00 00 / 08 00 00 00"},
      {LearnedCode("Samsung", 38.0,
                   PulseDistanceFrame(kSamsungTiming, BytesLsbFirst({7, 7, 2, 253}))),
       "Samsung32 07 00 00 00 / 02 00 00 00"},
      {LearnedCode("Pioneer", 40.0,
                   PulseDistanceFrame(kPioneerTiming, BytesLsbFirst({0xAF, 0x50, 0x35, 0xCA}))),
       "Pioneer AF 00 00 00 / 35 00 00 00"},
      // Pioneer in NEC's timing, as its usual definition has it: the Flipper
      // takes it for NEC.
      {LearnedCode("Pioneer_NEC_timed", 40.0,
                   PulseDistanceFrame({9024, 4512, 564, 564, 1692, 40000},
                                      BytesLsbFirst({0xAF, 0x50, 0x35, 0xCA}))),
       "NEC AF 00 00 00 / 35 00 00 00"},
      {LearnedCode("Kaseikyo", 37.0, PanasonicFrame({2, 32, 176, 0, 1, 177})),
       "Kaseikyo B0 02 20 00 / 10 00 00 00"},
      {LearnedCode("RCA", 38.0, RcaFrame(15, 0x2A)), "RCA 0F 00 00 00 / 54 00 00 00"},
      {LearnedCode("RCA_58_kHz", 58.0, RcaFrame(5, 48)), "raw"},
      {LearnedCode("SIRC", 40.0, SonyFrame(12, 26, 11), SonyFrame(12, 26, 11)),
       "SIRC 0B 00 00 00 / 1A 00 00 00"},
      {LearnedCode("RC5", 36.0, Rc5Frame(true, 16, 16)), "RC5 10 00 00 00 / 10 00 00 00"},
      {IrCode{"RC5X", 0x5000, 0x0073, {}, {5, 70}}, "RC5X 05 00 00 00 / 06 00 00 00"},
      {IrCode{"RC6", 0x6000, 0x0073, {}, {4, 12}}, "RC6 04 00 00 00 / 0C 00 00 00"},
      {IrCode{"RC5x", 0x5001, 0x0073, {}, {5, 70, 6, 0}}, "raw"},
  };
  std::vector<IrCode> codes;
  for (const LearnedCase& c : cases) codes.push_back(c.code);
  // Takes the whole path: the codes are built into a configuration file, read back as the export's
  // model and decoded on the way.
  const std::vector<ExportDevice> model = ExportModelOf(BuildCodesReferencedOnce(codes));
  // Expected and written signals are matched by position, which needs all codes in one device and
  // so in one file.
  ASSERT_EQ(model.size(), 1u);
  const ExportResult result = ExportFlipper(model);
  ASSERT_EQ(result.files.size(), 1u);
  const FlipperFileRead file = ReadFlipperFile(result.files[0].text);
  EXPECT_EQ(file.problems, Problems{});
  ASSERT_EQ(file.signals.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const FlipperSignalRead& signal = file.signals[i];
    SCOPED_TRACE(signal.Value("name"));
    // Brings the signal into the form of the table's expected text; a raw signal has no protocol,
    // address or command to show.
    const std::string written = signal.Value("type") == "raw"
                                    ? "raw"
                                    : signal.Value("protocol") + " " + signal.Value("address") +
                                          " / " + signal.Value("command");
    EXPECT_EQ(written, cases[i].expected);
  }
}

// Pins the text character by character, including the order of the fields and the "#" line before
// each signal. The carrier 36000.4 is written as 36000, and a lone device name goes without its
// list, as TV.ir.
TEST(FlipperExport, WritesOneFileOfFieldsPerDevice) {
  const ExportResult result = ExportFlipper({
      DeviceOf("DEVICE", "TV",
               {Signal("Power", 0x100, 38000, DurationsOf(NecFrame(4, 251, 8, 247)),
                       {BuiltInDecode("NEC", 4, 251, 8)}),
                Signal("Input", 0x200, 36000.4, {889, 889, 1778, 90000})}),
      DeviceOf("DEVICE", "Amp", {ShortSignal("Mute", 0x300)}),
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
  // Writing an ordinary code raw is no loss worth telling, so it leaves no note.
  EXPECT_TRUE(result.notes.empty());
}

// Firmware before January 2025 stops with an error sending a raw signal above
// 56 kHz: the signal is written, with a comment above it and a note.
TEST(FlipperExport, RawSignalsAbove56KHzAreWrittenWithAWarning) {
  // The limit is applied to the rounded carrier: 56000.4 becomes 56000 and passes without a word,
  // while 56000.5 becomes 56001 and is warned about.
  const ExportResult result = ExportFlipper({DeviceOf(
      "DEVICE", "Cable",
      {Signal("Guide", 0x100, 56000.4, {500, 1000}), Signal("Up", 0x200, 56000.5, {500, 1000})})});
  const std::string warning =
      "DEVICE \"Cable\" \"Up\" (code 00000200): raw signal at 56001 Hz: Flipper firmware before "
      "January 2025 stops with an error sending a raw signal above 56000 Hz";
  EXPECT_EQ(result.notes, std::vector<std::string>{warning});
  ASSERT_EQ(result.files.size(), 1u);
  // The warning stands above the "#" that opens its signal, in the same words as the note.
  EXPECT_EQ(result.files[0].text,
            "Filetype: IR signals file\n"
            "Version: 1\n"
            "#\n"
            "name: Guide\n"
            "type: raw\n"
            "frequency: 56000\n"
            "duty_cycle: 0.330000\n"
            "data: 500 1000\n"
            "# " +
                warning +
                "\n"
                "#\n"
                "name: Up\n"
                "type: raw\n"
                "frequency: 56001\n"
                "duty_cycle: 0.330000\n"
                "data: 500 1000\n");
  EXPECT_EQ(ReadFlipperFile(result.files[0].text).problems, Problems{});
}

// Kept cases sit right beside the limits: 9999.4 Hz rounds to 9999 and is left out, 9999.5 rounds
// to 10000 and stays; 1024 durations stay and 1026 do not.
TEST(FlipperExport, LeavesOutCodesItCannotSendWithACommentAndANote) {
  ExportSignal noDurations = Signal("Empty", 0x700, 38000, {});
  // An empty second text marks a signal that must be kept; otherwise it is the exact note
  // expected.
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
      // Without a carrier the Flipper's NEC does not play it, nor can a raw signal.
      {Signal("ParsedFlat", 0xE50, 0, DurationsOf(NecFrame(4, 251, 8, 247)),
              {BuiltInDecode("NEC", 4, 251, 8)}),
       "DEVICE \"TV\" \"ParsedFlat\" (code 00000E50): left out: no carrier, which a raw "
       "Flipper signal needs"},
  };
  // Splits the table into the signals to export, the notes expected and the names of the signals
  // kept, each in table order.
  const auto [signals, notes, kept] = SplitLeftOutCases(cases);
  const ExportResult result = ExportFlipper({DeviceOf("DEVICE", "TV", signals)});
  EXPECT_EQ(LeftOutNotes(result.notes), notes);
  ASSERT_EQ(result.files.size(), 1u);
  const FlipperFileRead file = ReadFlipperFile(result.files[0].text);
  EXPECT_EQ(file.problems, Problems{});
  // Each left-out code must be named twice, in the result's notes and as a comment in the file,
  // with the same text and order.
  EXPECT_EQ(LeftOutNotes(file.comments), notes);
  std::vector<std::string> written;
  for (const FlipperSignalRead& signal : file.signals) written.push_back(signal.Value("name"));
  EXPECT_EQ(written, kept);
}

// An empty device leaves neither file nor note. One whose only code cannot be sent has no file to
// carry a comment, so the note is the only trace of it.
TEST(FlipperExport, DeviceWithoutSignalToSendGetsNoFile) {
  const ExportResult result = ExportFlipper({
      DeviceOf("DEVICE", "Empty", {}),
      DeviceOf("MACRO", "Unsendable", {Signal("Flat", 0x40, 0, {500, 500})}),
  });
  EXPECT_TRUE(result.files.empty());
  EXPECT_EQ(result.notes,
            std::vector<std::string>{"MACRO \"Unsendable\" \"Flat\" (code 00000040): left out: no "
                                     "carrier, which a raw Flipper signal needs"});
}

}  // namespace
}  // namespace cfgtest
