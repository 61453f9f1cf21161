// The CSV table and the ESPHome package: what each row and button holds,
// their names and ids, and what the package leaves out.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "export/export_model.h"
#include "output/render.h"
#include "tests/support/config_builder.h"
#include "tests/support/export_fixtures.h"
#include "tests/support/listing_capture.h"
#include "tests/support/signal_builder.h"
#include "tests/support/table_readers.h"

namespace cfgtest {
namespace {

using Row = std::vector<std::string>;

// The row without its Pronto words, and the words' first two.
std::pair<Row, std::string> Split(Row row) {
  // Two four-digit words and the space between them are 9 characters, as in "0000 006D". The text
  // has to be taken before pop_back drops the last field, and back() needs a row with at least one
  // field. The row is passed by value, so the caller's table keeps its words.
  const std::string start = row.back().substr(0, 9);
  row.pop_back();
  return {row, start};
}

// One device supplies four codes: one on volume up and three on a panel button. The exported text
// is checked twice, as raw bytes for the header and the quoting, then through the CSV reader for
// the field values.
TEST(CsvExport, ARowPerIrCodeActionWithItsPlaceNamesCarrierDecodeAndNote) {
  ConfigBuilder config;
  struct Device device {
    "TV, \"big\""
  };
  // The 38.0 kHz asked for here comes back as 38029, because a Pronto carrier word is a whole
  // number: 0x006D is 109, and 1000000 / (109 * 0.241246) is about 38029.
  device.volumeUp = config.IrActions(
      {config.IrCodeRecord(LearnedCode("Louder", 38.0, NecFrame(4, 251, 2, 253)))});
  IrCode broken = LearnedCode("Broken", 38.0, NecFrame(4, 251, 9, 246));
  // Makes the record's size disagree with its pair counts. Such a code still gets a row and its
  // Pronto words, but carrier, decode and label stay empty, and the name falls back to the
  // button's "Power" instead of "Broken".
  broken.totalAdjust = 2;
  // The order of the three codes decides their place names: the first is plain "Main/Power", the
  // next two get "#2" and "#3".
  const std::uint32_t power = config.Button(
      "Power",
      config.IrActions({config.IrCodeRecord(LearnedCode("On", 38.0, NecFrame(4, 251, 8, 247))),
                        config.IrCodeRecord(LearnedCode("Off", 0, NecFrame(4, 251, 7, 248))),
                        config.IrCodeRecord(broken)}));
  device.firstPanel = config.Panel("Main", {FrameChild(config.Frame({ButtonChild(power)}))});
  config.SetLists(0, config.DeviceRecord(device), 0);

  const ExportResult result = ExportCsv(ExportModelOf(config));
  ASSERT_EQ(result.files.size(), 1u);
  EXPECT_EQ(result.notes, std::vector<std::string>{});
  const std::string& text = result.files[0].text;
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // the text begins with this header.
  EXPECT_EQ(text.rfind("list,device,place,name,label,carrier_hz,protocol,device_number,subdevice,"
                       "function,note,pronto\n",
                       0),
            0u);
  // The reader below undoes the quoting, so the doubled quotes are checked in the raw text. The
  // leading line end ties the match to the start of a row.
  EXPECT_NE(text.find("\nDEVICE,\"TV, \"\"big\"\"\",Vol+,"), std::string::npos) << text;
  const CsvTableRead table = ReadCsvTable(text);
  EXPECT_EQ(table.problems, Problems{});
  const std::string device_ = "TV, \"big\"";
  const std::string leftOut = "; left out of the other exports";
  // A modulated code goes by its best decode, the extended set's (a single
  // frame: plain NEC); the built-in decoders' where the extended set does
  // not run.
  const std::vector<std::pair<Row, std::string>> expected = {
      {{"DEVICE", device_, "Vol+", "Vol+", "Louder", "38029", "NEC", "4", "251", "2", ""},
       "0000 006D"},
      {{"DEVICE", device_, "Main/Power", "On", "On", "38029", "NEC", "4", "251", "8", ""},
       "0000 006D"},
      // Without a carrier the code keeps its decode; the note says why the
      // other exports leave it out.
      {{"DEVICE", device_, "Main/Power#2", "Off", "Off", "", "NEC2", "4", "251", "7",
        "no carrier" + leftOut},
       "0100 019F"},
      {{"DEVICE", device_, "Main/Power#3", "Power", "", "", "", "", "", "",
        "the record's size disagrees with its pair counts" + leftOut},
       "0000 006D"},
  };
  // Stops the test on a wrong count, since the loop indexes the table's rows by the expected ones.
  ASSERT_EQ(table.rows.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Split(table.rows[i]), expected[i]) << "row " << i + 1;
  }
}

TEST(CsvExport, FieldsWithCommasQuotesOrLineEndsAreQuoted) {
  // Each name with the exact bytes its field must have in the file. The UTF-8 name needs no
  // quotes; its literal is split because the c of "che" would otherwise be read as another hex
  // digit of the escape.
  const struct {
    const char* name;
    const char* field;
  } cases[] = {{"plain", "plain"},
               {"a,b", "\"a,b\""},
               {"say \"hi\"", "\"say \"\"hi\"\"\""},
               {"two\nlines", "\"two\nlines\""},
               {"cr\r", "\"cr\r\""},
               {"K\xC3\xBC"
                "che",
                "K\xC3\xBC"
                "che"}};
  for (const auto& c : cases) {
    const ExportResult result = ExportCsv({DeviceOf("HOME", c.name, {ShortSignal("Key", 0x100)})});
    ASSERT_EQ(result.files.size(), 1u);
    const std::string& text = result.files[0].text;
    // The header holds no line end of its own, so the first one found closes it, even when the
    // device name has a line end too.
    const std::string row = text.substr(text.find('\n') + 1);
    EXPECT_EQ(row.rfind(std::string("HOME,") + c.field + ",,Key,,38000,", 0), 0u) << row;
    const CsvTableRead table = ReadCsvTable(text);
    EXPECT_EQ(table.problems, Problems{}) << c.name;
    // A line end that escaped its quotes would split the row in two and show up here.
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0][1], c.name);
  }
}

TEST(CsvExport, DecodedCodesArePlacedByTheNumberOfTheirArgumentOrLine) {
  ListedCodes codes({{"5000 0073 0000 0001 0003 000C", "argument 1", ""},
                     {"0100 0019 0001 0000 0005 0050", "line 3", ""}});
  // Collects the rendered bytes in memory. Write appends, so the text comes out whole however many
  // pieces it arrives in.
  struct Destination : RenderDestination {
    std::string bytes;
    bool Write(const char* data, std::size_t size) override {
      bytes.append(data, size);
      return true;
    }
    bool BeginFile(const std::string&) override { return true; }
    bool EndFile() override { return true; }
    std::string MessageName() const override { return "-"; }
    void Note(const std::string&) override {}
    OutputFailure Failure() const override { return {}; }
  } destination;
  ASSERT_FALSE(RenderDecoded(OutputFormat::kCsv, codes, nullptr, destination).failed);
  const CsvTableRead table = ReadCsvTable(destination.bytes);
  EXPECT_EQ(table.problems, Problems{});
  ASSERT_EQ(table.rows.size(), 2u);
  // The last two words of the 5000 code are the decode: 0003 is device 3 and 000C is function 12.
  EXPECT_EQ(table.rows[0], (Row{"", "decoded", "1", "code_1", "", "36000", "RC5", "3", "", "12", "",
                                "5000 0073 0000 0001 0003 000C"}));
  // Only the columns from list to carrier are compared; the carrier is empty because a 0100 code
  // has none.
  EXPECT_EQ(Row(table.rows[1].begin(), table.rows[1].begin() + 6),
            (Row{"", "decoded", "3", "code_2", "", ""}));
}

TEST(CsvExport, AFileWithoutIrCodeActionIsNothingToExport) {
  // A device without signals must not even produce a file with just the header.
  const ExportResult result = ExportCsv({DeviceOf("HOME", "Empty", {})});
  EXPECT_TRUE(result.files.empty());
}

// Names and ids are made unique separately. "Prog-" and "Prog+" differ as names but both give the
// id form tv_prog_, so the second id gets _2. The repeated "Prog-" becomes "Prog-_2", whose form
// tv_prog__2 is then already taken and gets another _2. The count goes on across devices of the
// same name, hence "Prog-_3" in the other list.
TEST(EsphomeExport, NamesAreUniqueInTheFileAndIdsTheirLowerCaseForms) {
  const std::vector<ExportDevice> devices = {
      DeviceOf("HOME", "TV",
               {ShortSignal("Prog-", 1), ShortSignal("Prog+", 2), ShortSignal("Prog-", 3),
                ShortSignal("", 0x1234), ShortSignal("Say \"hi\" \\", 5)}),
      DeviceOf("DEVICE", "TV", {ShortSignal("Prog-", 6)}),
      DeviceOf("DEVICE",
               "K\xC3\xBC"
               "che",
               {ShortSignal("Licht", 7)}),
  };
  const ExportResult result = ExportEsphome(devices);
  ASSERT_EQ(result.files.size(), 1u);
  const EsphomeFileRead read = ReadEsphomeFile(result.files[0].text);
  EXPECT_EQ(read.problems, Problems{});
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"TV Prog-", "cfgshow_tv_prog_"},
      {"TV Prog+", "cfgshow_tv_prog__2"},
      {"TV Prog-_2", "cfgshow_tv_prog__2_2"},
      {"TV code_00001234", "cfgshow_tv_code_00001234"},
      {"TV Say \"hi\" \\", "cfgshow_tv_say__hi___"},
      {"TV Prog-_3", "cfgshow_tv_prog__3"},
      {"K\xC3\xBC"
       "che Licht",
       "cfgshow_k_che_licht"},
  };
  ASSERT_EQ(read.buttons.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(read.buttons[i].name, expected[i].first);
    EXPECT_EQ(read.buttons[i].id, expected[i].second);
    // The first five buttons are the signals of device 0; buttons 5 and 6 are the only signals of
    // devices 1 and 2, as 5 - 4 = 1 and 6 - 4 = 2.
    EXPECT_EQ(read.buttons[i].data, devices[i < 5 ? 0 : i - 4].signals[i < 5 ? i : 0].pronto);
  }
  EXPECT_NE(result.files[0].text.find("packages: { remote: !include remote.esphome.yaml }"),
            std::string::npos);
}

TEST(EsphomeExport, CodesThatAreNotLearnedModulatedCodesAreLeftOutWithACommentAndANote) {
  // Differs from a code that can be sent in its format alone, so the format must be the reason it
  // is left out.
  ExportSignal shortForm = ShortSignal("Short", 3);
  shortForm.format = 0x5000;
  const std::vector<ExportSignal> leftOut = {
      Signal("Plain", 1, 0, {500, 1500, 500, 30000}),
      UnavailableSignal("Broken", 2, "the record runs past the end of the file"), shortForm};
  const std::vector<std::string> notes = {
      "DEVICE \"TV\" \"Plain\" (code 00000001): left out: no carrier, but the transmitter's own "
      "setting decides modulation: it would be sent modulated",
      "DEVICE \"TV\" \"Broken\" (code 00000002): left out: the record runs past the end of the "
      "file",
      "DEVICE \"TV\" \"Short\" (code 00000003): left out: format 5000 is not a learned code, "
      "which transmit_pronto needs"};
  std::vector<ExportSignal> signals = leftOut;
  // One code that can be sent makes sure a file is written, so its comments can be checked. It
  // must add no note of its own.
  signals.push_back(ShortSignal("Sent", 4));
  const ExportResult result = ExportEsphome({DeviceOf("DEVICE", "TV", signals)});
  EXPECT_EQ(result.notes, notes);
  ASSERT_EQ(result.files.size(), 1u);
  const EsphomeFileRead read = ReadEsphomeFile(result.files[0].text);
  EXPECT_EQ(read.problems, Problems{});
  ASSERT_EQ(read.buttons.size(), 1u);
  EXPECT_EQ(read.buttons[0].name, "TV Sent");
  // The file may open with other comments; the last three must be the notes, in the order of the
  // signals.
  EXPECT_EQ(std::vector<std::string>(read.comments.end() - 3, read.comments.end()), notes);
  // Of none that it can send, it writes nothing.
  const ExportResult none = ExportEsphome({DeviceOf("DEVICE", "TV", leftOut)});
  EXPECT_TRUE(none.files.empty());
  // With no file to hold the comments, the notes alone tell why each code is missing.
  EXPECT_EQ(none.notes, notes);
}

}  // namespace
}  // namespace cfgtest
