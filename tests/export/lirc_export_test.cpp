/*
 * Hands devices with made-up signals to ExportLirc and checks the lircd configuration text and the
 * notes that come back. One test compares a whole file literally; the others mostly parse the text
 * with ReadLircConf and compare remote names, gaps, buttons and comments. A signal's durations
 * alternate between mark and space in microseconds, and its final space is not written among the
 * code's numbers but turns into the gap of its remote. That final space and the carrier therefore
 * decide how the codes of one device are split over remotes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_model.h"
#include "tests/support/export_fixtures.h"
#include "tests/support/export_readers.h"

namespace cfgtest {
namespace {

// Returns the text of the first file and drops the notes, so a test that expects codes to be left
// out has to call ExportLirc itself. The count is checked with EXPECT because gtest's ASSERT
// macros need a function returning void; without a file the caller goes on with an empty text.
std::string ExportedText(const std::vector<ExportDevice>& devices) {
  const ExportResult result = ExportLirc(devices);
  EXPECT_EQ(result.files.size(), 1u);
  return result.files.empty() ? "" : result.files[0].text;
}

TEST(LircExport, WritesARemoteOfRawCodesPerDeviceCarrierAndGap) {
  // Twelve durations: the last becomes the gap of 40000, and the other eleven show the line wrap,
  // eight on the first line and three on the next.
  const Durations longCode = {9000, 4500, 560, 560, 560, 1690, 560, 560, 560, 1690, 560, 40000};
  // Carriers are rounded to whole hertz before codes are grouped: 37999.6 counts as 38000 and
  // 36000.4 as 36000. Vol+ joins Power although Input and Mute stand between them, since 9 x
  // 43,000 = 387,000 is within 10 x 40,000. Mute has the same carrier, but 9 x 60,000 = 540,000 is
  // too much, so it gets TV_3. Input's final space of 0 is written as gap 1.
  const std::string text = ExportedText(
      {DeviceOf("DEVICE", "TV",
                {Signal("Power", 0x100, 38000, longCode),
                 Signal("Input", 0x200, 36000.4, {889, 889, 1778, 0}),
                 Signal("Mute", 0x300, 37999.6, {500, 1500, 500, 60000}),
                 Signal("Vol+", 0x400, 38000, {500, 1500, 500, 43000})}),
       DeviceOf("HOME", "Amp", {Signal("Vol+", 0x500, 38000, {500, 1500, 500, 60000})})});
  EXPECT_EQ(text,
            "# Raw infrared codes: a remote per device, carrier and gap.\n"
            "#   TV: DEVICE \"TV\"\n"
            "#   TV_2: DEVICE \"TV\"\n"
            "#   TV_3: DEVICE \"TV\"\n"
            "#   Amp: HOME \"Amp\"\n"
            "\n"
            "begin remote\n"
            "  name  TV\n"
            "  flags RAW_CODES\n"
            "  eps   30\n"
            "  aeps  100\n"
            "  frequency 38000\n"
            "  gap   40000\n"
            "  begin raw_codes\n"
            "    name Power\n"
            "      9000 4500 560 560 560 1690 560 560\n"
            "      560 1690 560\n"
            "    name Vol+\n"
            "      500 1500 500\n"
            "  end raw_codes\n"
            "end remote\n"
            "\n"
            "begin remote\n"
            "  name  TV_2\n"
            "  flags RAW_CODES\n"
            "  eps   30\n"
            "  aeps  100\n"
            "  frequency 36000\n"
            "  gap   1\n"
            "  begin raw_codes\n"
            "    name Input\n"
            "      889 889 1778\n"
            "  end raw_codes\n"
            "end remote\n"
            "\n"
            "begin remote\n"
            "  name  TV_3\n"
            "  flags RAW_CODES\n"
            "  eps   30\n"
            "  aeps  100\n"
            "  frequency 38000\n"
            "  gap   60000\n"
            "  begin raw_codes\n"
            "    name Mute\n"
            "      500 1500 500\n"
            "  end raw_codes\n"
            "end remote\n"
            "\n"
            "begin remote\n"
            "  name  Amp\n"
            "  flags RAW_CODES\n"
            "  eps   30\n"
            "  aeps  100\n"
            "  frequency 38000\n"
            "  gap   60000\n"
            "  begin raw_codes\n"
            "    name Vol+\n"
            "      500 1500 500\n"
            "  end raw_codes\n"
            "end remote\n");
  EXPECT_EQ(ReadLircConf(text).problems, Problems{});
}

// The first two fields go into the signal; the last two are the remote and gap expected for it.
struct GapCase {
  std::uint32_t finalSpaceUs;
  double carrierHz;
  const char* remote;
  long gapUs;
};

// A remote's gap is the smallest final space of its codes and within a tenth
// of every one; LIRC sends it after each code, also between the copies of a
// held key.
TEST(LircExport, ARemotesGapFitsTheFinalSpaceOfEachOfItsCodes) {
  // The first code has a longer final space than the second, so a gap simply taken from a remote's
  // first code would fail here. 48,000 fits TV_2 because 9 x 48,000 = 432,000 is below 10 x
  // 44,445.
  const GapCase cases[] = {
      {44444, 38000, "TV", 40000},  // 9 x 44,444 <= 10 x 40,000
      {40000, 38000, "TV", 40000},
      {44445, 38000, "TV_2", 44445},  // more than a tenth above 40,000
      {48000, 38000, "TV_2", 44445},
      {500000, 38000, "TV_3", 500000},
      {40000, 36000, "TV_4", 40000},  // another carrier: a remote of its own
  };
  std::vector<ExportSignal> signals;
  // The codes differ only in final space and carrier, so nothing else can cause a split.
  for (const GapCase& c : cases) {
    signals.push_back(Signal("Key", 0x100, c.carrierHz, {500, 1500, 500, c.finalSpaceUs}));
  }
  const LircConfRead conf = ReadLircConf(ExportedText({DeviceOf("DEVICE", "TV", signals)}));
  EXPECT_EQ(conf.problems, Problems{});
  std::vector<std::string> remotesOfCodes;
  std::vector<long> gapsOfCodes;
  for (const LircRemote& remote : conf.remotes) {
    // One entry per button, so a code that is lost or lands in the wrong remote changes the lists.
    for (std::size_t i = 0; i < remote.buttons.size(); ++i) {
      remotesOfCodes.push_back(remote.name);
      gapsOfCodes.push_back(remote.gap);
    }
  }
  std::vector<std::string> expectedRemotes;
  std::vector<long> expectedGaps;
  // The remotes in the order of their first codes, each code in its own.
  for (const char* remote : {"TV", "TV_2", "TV_3", "TV_4"}) {
    for (const GapCase& c : cases) {
      if (std::string(c.remote) != remote) continue;
      expectedRemotes.push_back(c.remote);
      expectedGaps.push_back(c.gapUs);
    }
  }
  EXPECT_EQ(remotesOfCodes, expectedRemotes);
  EXPECT_EQ(gapsOfCodes, expectedGaps);
}

// The first device's second carrier would give TV_2, but the later device is called tv_2. The
// expected TV_3 shows that names are compared without regard to case and that a device's own name
// wins over a numbered one, even when that device comes later.
TEST(LircExport, RemoteNamesOfFurtherCarriersAreUniqueInTheFile) {
  const LircConfRead conf = ReadLircConf(ExportedText({
      DeviceOf("DEVICE", "TV", {ShortSignal("Power", 1), Signal("Input", 2, 56000, {500, 500})}),
      DeviceOf("DEVICE", "tv_2", {ShortSignal("Power", 3)}),
  }));
  EXPECT_EQ(conf.problems, Problems{});
  std::vector<std::string> names;
  for (const LircRemote& remote : conf.remotes) names.push_back(remote.name);
  EXPECT_EQ(names, (std::vector<std::string>{"TV", "TV_3", "tv_2"}));
}

TEST(LircExport, LeavesOutCodesItCannotSendWithACommentAndANote) {
  // An empty note marks a code that must be kept. A 0 is refused inside a code but accepted as the
  // final space, and 16777215 is the largest value accepted in either place.
  const std::vector<LeftOutCase> cases = {
      {UnavailableSignal("Odd", 0xA10, "format 7000 is not analysed"),
       "DEVICE \"TV\" \"Odd\" (code 00000A10): left out: format 7000 is not analysed"},
      {Signal("Empty", 0x700, 38000, {}),
       "DEVICE \"TV\" \"Empty\" (code 00000700): left out: the code holds no durations"},
      {Signal("ZeroSpace", 0xB20, 38000, {500, 0, 500, 9000}),
       "DEVICE \"TV\" \"ZeroSpace\" (code 00000B20): left out: a duration of 0 \xC2\xB5s, which "
       "LIRC cannot send"},
      {Signal("ZeroFinalSpace", 0xB21, 38000, {500, 300, 500, 0}), ""},
      {Signal("Longest", 0xC30, 38000, {16777215, 500, 500, 16777215}), ""},
      {Signal("TooLong", 0xC31, 38000, {500, 500, 500, 16777216}),
       "DEVICE \"TV\" \"TooLong\" (code 00000C31): left out: a duration of 16777216 \xC2\xB5s, "
       "longer than the 16777215 \xC2\xB5s LIRC carries"},
      {Signal("Flat", 0xD40, 0, {500, 500, 500, 9000}),
       "DEVICE \"TV\" \"Flat\" (code 00000D40): left out: no carrier, but LIRC reads frequency 0 "
       "as its default and sends 38 kHz"},
  };
  const auto [signals, notes, kept] = SplitLeftOutCases(cases);
  const ExportResult result = ExportLirc({DeviceOf("DEVICE", "TV", signals)});
  EXPECT_EQ(result.notes, notes);
  // An ASSERT, since files[0] is read next.
  ASSERT_EQ(result.files.size(), 1u);
  const LircConfRead conf = ReadLircConf(result.files[0].text);
  EXPECT_EQ(conf.problems, Problems{});
  std::vector<std::string> comments = {"Raw infrared codes: a remote per device, carrier and gap.",
                                       "  TV: DEVICE \"TV\"", "  TV_2: DEVICE \"TV\""};
  // The notes are also written into the file as comments, after the list of remotes and in the
  // same order.
  comments.insert(comments.end(), notes.begin(), notes.end());
  EXPECT_EQ(conf.comments, comments);
  ASSERT_EQ(conf.remotes.size(), 2u);
  std::vector<std::string> written;
  for (const LircRemote& remote : conf.remotes) {
    for (const LircButton& button : remote.buttons) written.push_back(button.name);
  }
  // Comparing in order works because each kept code has a remote of its own, and the remotes
  // follow the order of the codes.
  EXPECT_EQ(written, kept);
  EXPECT_EQ(conf.remotes[0].gap, 1);  // lircd takes no gap of 0
  EXPECT_EQ(conf.remotes[1].gap, 16777215);
}

// A device without a code to send keeps only its comments; an export of no
// code at all has no file, which lircd would reject for holding no remote.
TEST(LircExport, DeviceWithoutCodeToSendKeepsOnlyItsComments) {
  // The device with no signals yields no note; only the refused code does.
  const std::vector<ExportDevice> unsendable = {
      DeviceOf("DEVICE", "Empty", {}),
      DeviceOf("MACRO", "Unsendable", {Signal("Zero", 0x40, 38000, {0, 500})}),
  };
  const std::string note =
      "MACRO \"Unsendable\" \"Zero\" (code 00000040): left out: a duration of 0 \xC2\xB5s, which "
      "LIRC cannot send";
  const ExportResult none = ExportLirc(unsendable);
  EXPECT_EQ(none.notes, std::vector<std::string>{note});
  EXPECT_TRUE(none.files.empty());

  std::vector<ExportDevice> devices = unsendable;
  devices.push_back(DeviceOf("HOME", "Amp", {Signal("Vol+", 0x50, 38000, {500, 1500, 500, 9000})}));
  const ExportResult result = ExportLirc(devices);
  EXPECT_EQ(result.notes, std::vector<std::string>{note});
  ASSERT_EQ(result.files.size(), 1u);
  const std::string text = result.files[0].text;
  // The text is cut just before the line break that precedes the first remote, so the expected
  // header ends with the note's own line break. Only Amp is listed, as the other two devices have
  // no remote.
  EXPECT_EQ(text.substr(0, text.find("\nbegin remote")),
            "# Raw infrared codes: a remote per device, carrier and gap.\n"
            "#   Amp: HOME \"Amp\"\n\n# " +
                note + "\n");
  EXPECT_EQ(ReadLircConf(text).remotes.size(), 1u);
}

}  // namespace
}  // namespace cfgtest
