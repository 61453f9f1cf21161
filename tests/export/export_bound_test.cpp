// An export stops at its bound as the listing stops at its own: its files
// stay well formed, end with a comment where the format has comments, and
// say how many codes they leave out; notes past the first 100 are counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export/export_writer.h"
#include "tests/support/export_fixtures.h"
#include "tests/support/export_readers.h"
#include "tests/support/table_readers.h"

namespace cfgtest {
namespace {

using NewWriter = std::function<std::unique_ptr<ExportWriter>(std::uint64_t)>;

// What a reader finds in an export's files.
struct Exported {
  std::uint64_t bytes = 0;
  std::uint64_t codes = 0;
  std::string lastComment;  // of the last file, "" for a format without comments
  Problems problems;
};

struct Format {
  const char* name;
  NewWriter newWriter;
  std::function<Exported(const ExportResult&)> read;
  bool hasComments;   // the stop is said at the end of the file
  bool notesLeftOut;  // a code it cannot hold is a note (the CSV holds every code)
};

Exported ReadFlipper(const ExportResult& result) {
  Exported read;
  for (const ExportFile& file : result.files) {
    const FlipperFileRead flipper = ReadFlipperFile(file.text);
    read.bytes += file.text.size();
    read.codes += flipper.signals.size();
    read.lastComment = flipper.comments.empty() ? "" : flipper.comments.back();
    read.problems.insert(read.problems.end(), flipper.problems.begin(), flipper.problems.end());
  }
  return read;
}

Exported ReadLirc(const ExportResult& result) {
  Exported read;
  const LircConfRead conf = ReadLircConf(result.files.at(0).text);
  read.bytes = result.files[0].text.size();
  for (const LircRemote& remote : conf.remotes) read.codes += remote.buttons.size();
  read.lastComment = conf.comments.empty() ? "" : conf.comments.back();
  read.problems = conf.problems;
  return read;
}

Exported ReadBroadlink(const ExportResult& result) {
  Exported read;
  const BroadlinkFileRead file = ReadBroadlinkFile(result.files.at(0).text);
  read.bytes = result.files[0].text.size();
  for (const BroadlinkDeviceRead& device : file.devices) read.codes += device.codes.size();
  read.problems = file.problems;
  return read;
}

Exported ReadCsv(const ExportResult& result) {
  Exported read;
  const CsvTableRead table = ReadCsvTable(result.files.at(0).text);
  read.bytes = result.files[0].text.size();
  read.codes = table.rows.size();
  read.problems = table.problems;
  return read;
}

Exported ReadEsphome(const ExportResult& result) {
  Exported read;
  const EsphomeFileRead file = ReadEsphomeFile(result.files.at(0).text);
  read.bytes = result.files[0].text.size();
  read.codes = file.buttons.size();
  read.lastComment = file.comments.empty() ? "" : file.comments.back();
  read.problems = file.problems;
  return read;
}

const Format kFormats[] = {
    {"flipper", [](std::uint64_t limit) { return NewFlipperWriter(limit); }, ReadFlipper, true,
     true},
    {"lirc", [](std::uint64_t limit) { return NewLircWriter(limit); }, ReadLirc, true, true},
    {"broadlink", [](std::uint64_t limit) { return NewBroadlinkWriter(limit); }, ReadBroadlink,
     false, true},
    {"csv", [](std::uint64_t limit) { return NewCsvWriter(limit); }, ReadCsv, false, false},
    {"esphome", [](std::uint64_t limit) { return NewEsphomeWriter(limit); }, ReadEsphome, true,
     true},
};

// Devices of one name in two lists, so that every device's name grows at the
// end (LIST_TV, then _2, _3...): the bound holds room for that.
std::vector<ExportDevice> DevicesOfOneName(int deviceCount, int signalCount) {
  std::vector<ExportDevice> devices;
  std::uint32_t address = 0x100;
  for (int d = 0; d < deviceCount; ++d) {
    std::vector<ExportSignal> signals;
    for (int s = 0; s < signalCount; ++s) {
      signals.push_back(ShortSignal("Key " + std::to_string(s), address++));
    }
    devices.push_back(DeviceOf(d % 2 == 0 ? "HOME" : "DEVICE", "TV", signals));
  }
  return devices;
}

TEST(ExportBound, StopsWithinItsBoundAndSaysWhatItLeftOut) {
  const std::vector<ExportDevice> devices = DevicesOfOneName(40, 12);
  const std::uint64_t allCodes = 40 * 12;
  for (const Format& format : kFormats) {
    const std::unique_ptr<ExportWriter> unbounded = format.newWriter(kExportLimitBytes);
    const Exported whole = format.read(ExportWith(*unbounded, devices));
    EXPECT_EQ(whole.codes, allCodes) << format.name;
    EXPECT_FALSE(unbounded->Stopped()) << format.name;
    for (const std::uint64_t limit : {std::uint64_t{1000}, whole.bytes / 3, whole.bytes - 1}) {
      const std::string what = std::string(format.name) + " within " + std::to_string(limit);
      const std::unique_ptr<ExportWriter> writer = format.newWriter(limit);
      const Exported cut = format.read(ExportWith(*writer, devices));
      EXPECT_EQ(cut.problems, Problems{}) << what;
      EXPECT_LE(cut.bytes, limit) << what;
      EXPECT_LT(cut.codes, allCodes) << what;
      const std::string stop = "export stopped at " + std::to_string(limit) + " bytes, " +
                               std::to_string(allCodes - cut.codes) + " codes left out";
      EXPECT_EQ(writer->StopText(), stop) << what;
      EXPECT_EQ(cut.lastComment, format.hasComments ? stop : "") << what;
    }
  }
}

TEST(ExportBound, ShowsTheFirstHundredNotesAndCountsTheRest) {
  std::vector<ExportSignal> signals;
  for (std::uint32_t i = 0; i < 150; ++i) {
    signals.push_back(UnavailableSignal("K", i, "the record runs past the end of the file"));
  }
  for (const Format& format : kFormats) {
    if (!format.notesLeftOut) continue;
    const ExportResult result =
        ExportWith(*format.newWriter(kExportLimitBytes), {DeviceOf("DEVICE", "TV", signals)});
    ASSERT_EQ(result.notes.size(), kMostNotes + 1) << format.name;
    EXPECT_EQ(result.notes[0],
              "DEVICE \"TV\" \"K\" (code 00000000): left out: the record runs past the end of "
              "the file")
        << format.name;
    EXPECT_EQ(result.notes.back(), "\xE2\x80\xA6 and 50 more") << format.name;
  }
}

TEST(ExportBound, ADeviceThatWouldOutgrowTheBoundIsCutWhileItIsGathered) {
  // Its signals wait in memory until the device ends: they count against
  // the bound as they come, and the export stops within the device.
  constexpr std::uint64_t kLimit = 20000;
  for (const Format& format : kFormats) {
    const std::unique_ptr<ExportWriter> writer = format.newWriter(kLimit);
    DeviceCollector collector(*writer);
    collector.BeginDevice("DEVICE", "TV");
    std::uint64_t given = 0;
    for (std::uint32_t i = 0; i < 200; ++i, ++given) {
      collector.AddSignal(Signal("K" + std::to_string(i), i, 38000, Durations(100, 600)));
    }
    collector.EndDevice();
    EXPECT_TRUE(writer->Stopped()) << format.name;
    ExportFileCollector files;
    ASSERT_TRUE(writer->Finish(files));
    const Exported cut = format.read({files.Files(), {}});
    EXPECT_GT(cut.codes, 0u) << format.name;
    EXPECT_LE(cut.bytes, kLimit) << format.name;
    EXPECT_EQ(writer->StopText(), "export stopped at 20000 bytes, " +
                                      std::to_string(given - cut.codes) + " codes left out")
        << format.name;
  }
}

}  // namespace
}  // namespace cfgtest
