/*
 * Checks the Broadlink export without running the program: signals built in memory go through
 * ExportBroadlink, and its result holds the file text and the notes on codes that were left out or
 * may not work. The first test compares the whole JSON text. The second reads a packet back with
 * the reader helpers and compares tick counts, so rounding and limits are tested apart from the
 * encoding. The third puts good and bad signals into one device and expects the notes and the
 * written buttons in the order of the signals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "export/export_model.h"
#include "tests/support/export_fixtures.h"
#include "tests/support/export_readers.h"

namespace cfgtest {
namespace {

TEST(BroadlinkExport, WritesPacketsOfEveryDeviceAsJson) {
  // A duration of 500 us makes 16 ticks and fits in one byte; 109446 us makes 3594, more than 255,
  // and takes three. The first signal thus needs 3 + 3 = 6 bytes for its durations. The second
  // name holds a quote and a backslash to test the JSON escapes.
  const ExportResult result = ExportBroadlink({
      DeviceOf("DEVICE", "TV",
               {Signal("Mute", 0x100, 38000, {500, 1500, 500, 109446}),
                Signal("Say \"hi\" \\ now", 0x200, 36000, {500, 500})}),
      DeviceOf("HOME", "Empty", {}),
  });
  // Asserted because files[0] is used next.
  ASSERT_EQ(result.files.size(), 1u);
  // The export is a single file, so it carries no name of its own.
  EXPECT_EQ(result.files[0].name, "");
  EXPECT_EQ(result.files[0].text,
            "{\n"
            "  \"version\": 1,\n"
            "  \"data\": {\n"
            "    \"TV\": {\n"
            "      \"Mute\": \"JgAGABAxEAAOCg==\",\n"
            "      \"Say \\\"hi\\\" \\\\ now\": \"JgACABAQ\"\n"
            "    },\n"
            "    \"Empty\": {}\n"
            "  }\n"
            "}\n");
  // Both carriers, 36000 and 38000 Hz, are in the accepted range, and the device without signals
  // gives no note either.
  EXPECT_TRUE(result.notes.empty());
  // Without a code to send there is nothing to write.
  EXPECT_TRUE(ExportBroadlink({DeviceOf("HOME", "Empty", {})}).files.empty());
}

struct TickCase {
  const char* what;
  std::uint32_t durationUs;
  std::uint32_t ticks;
};

// A tick is 8192/269 us: the blasters' own learned codes hold NEC's 9 ms
// lead-in mark as 292 to 299 ticks and its 4.5 ms space as 144 to 151.
TEST(BroadlinkExport, PacketsDecodeBackToTheDurations) {
  // The ticks are the duration times 269 / 8192, rounded to the nearest: 9000 us gives 295.5 and
  // so 296. One byte holds up to 255: 7780 us gives 255.47 and stays at 255, while 7781 us gives
  // 255.504 and becomes 256. A duration of 10 us gives 0.33, which is raised to 1 since a duration
  // of no ticks would vanish.
  const TickCase cases[] = {
      {"NEC lead-in mark", 9000, 296},
      {"NEC lead-in space", 4500, 148},
      {"NEC bit mark", 560, 18},
      {"NEC one space", 1690, 55},
      {"three bytes beside one", 100000, 3284},
      {"below half a tick, at least one", 10, 1},
      {"one byte, largest", 7780, 255},
      {"two bytes, smallest", 7781, 256},
      {"largest tick count", 1995793, 65535},
      {"cut to the largest tick count", 1995794, 65535},
      {"cut, far beyond", 3000000, 65535},
      {"odd duration count: a mark last", 560, 18},
  };
  Durations durations;
  // All the rows become the durations of one signal, so tick i belongs to row i, and a length read
  // wrongly shifts the rows after it.
  for (const TickCase& c : cases) durations.push_back(c.durationUs);
  const ExportResult result =
      ExportBroadlink({DeviceOf("DEVICE", "TV", {Signal("All", 0x10, 38000, durations)})});
  Problems problems;
  const BroadlinkFileRead file = ReadBroadlinkFile(result.files[0].text);
  ASSERT_EQ(file.problems, Problems{});
  ASSERT_EQ(file.devices.size(), 1u);
  ASSERT_EQ(file.devices[0].codes.size(), 1u);
  const std::vector<std::uint32_t> ticks =
      BroadlinkPacketTicks(file.devices[0].codes[0].second, problems);
  EXPECT_EQ(problems, Problems{});
  // Must hold before the loop, which uses the same index for the ticks and the cases.
  ASSERT_EQ(ticks.size(), std::size(cases));
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    const TickCase& c = cases[i];
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ticks[i], c.ticks);
    // Within half a tick, where the duration is not cut to 1 or 65,535 ticks.
    const double exactTicks = c.durationUs / kBroadlinkTickUs;
    if (exactTicks >= 0.5 && exactTicks <= 65535.5) {
      // Half a tick is about 15.2 us. For the lead-in mark, 296 ticks are 9014.2 us, 14.2 us away
      // from 9000.
      EXPECT_LE(std::fabs(ticks[i] * kBroadlinkTickUs - c.durationUs), kBroadlinkTickUs / 2);
    }
  }
}

// The note and the written flag are independent: a code outside the carrier range gets a note and
// is still written.
struct NoteCase {
  ExportSignal signal;
  const char* note;  // "" for none
  bool written;
};

TEST(BroadlinkExport, LeavesOutCodesItCannotSendAndWarnsOfOtherCarriers) {
  // The limits are tested on both sides. Durations of 500 us take one byte each, so 65535 of them
  // just fit and 65536 do not. Carriers of 36000 and 40000 Hz pass without a note, while 35999 Hz
  // gets one.
  const NoteCase cases[] = {
      {UnavailableSignal("Odd", 0xA10, "inconsistent record"),
       "DEVICE \"TV\" \"Odd\" (code 00000A10): left out: inconsistent record", false},
      {Signal("Empty", 0x700, 38000, {}),
       "DEVICE \"TV\" \"Empty\" (code 00000700): left out: the code holds no durations", false},
      {Signal("Flat", 0xB20, 0, {500, 500}),
       "DEVICE \"TV\" \"Flat\" (code 00000B20): left out: no carrier, but the blaster sends "
       "every code on one of about 38 kHz",
       false},
      {Signal("Largest", 0xC30, 38000, Durations(65535, 500)), "", true},
      {Signal("TooLarge", 0xC31, 38000, Durations(65536, 500)),
       "DEVICE \"TV\" \"TooLarge\" (code 00000C31): left out: 65536 duration bytes, more than "
       "the 65535 of a Broadlink packet",
       false},
      {Signal("Lowest", 0xD40, 36000, {500, 500}), "", true},
      {Signal("Highest", 0xD41, 40000, {500, 500}), "", true},
      {Signal("Low", 0xD42, 35999, {500, 500}),
       "DEVICE \"TV\" \"Low\" (code 00000D42): carrier 35999 Hz, outside 36000 to 40000 Hz: "
       "the blaster sends about 38 kHz, so the code may not work",
       true},
      {Signal("High", 0xD43, 56000, {500, 500}),
       "DEVICE \"TV\" \"High\" (code 00000D43): carrier 56000 Hz, outside 36000 to 40000 Hz: "
       "the blaster sends about 38 kHz, so the code may not work",
       true},
  };
  std::vector<ExportSignal> signals;
  std::vector<std::string> notes, written;
  for (const NoteCase& c : cases) {
    signals.push_back(c.signal);
    // Rows without a note add nothing, so an unexpected note for them makes the lists differ.
    if (*c.note != '\0') notes.push_back(c.note);
    if (c.written) written.push_back(c.signal.name);
  }
  const ExportResult result = ExportBroadlink({DeviceOf("DEVICE", "TV", signals)});
  // Compared as whole lists, so a missing, extra or misplaced note fails the test.
  EXPECT_EQ(result.notes, notes);
  const BroadlinkFileRead file = ReadBroadlinkFile(result.files[0].text);
  EXPECT_EQ(file.problems, Problems{});
  ASSERT_EQ(file.devices.size(), 1u);
  std::vector<std::string> buttons;
  for (const auto& code : file.devices[0].codes) buttons.push_back(code.first);
  // The buttons left out must be absent from the file, and the others must keep the order of the
  // signals.
  EXPECT_EQ(buttons, written);
}

}  // namespace
}  // namespace cfgtest
