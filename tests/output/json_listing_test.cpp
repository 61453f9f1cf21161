// The JSON listing: written from the same walk as the text listing (the text
// rendered from the events the JSON sink receives is the golden text), labels
// that cannot break the document, and the walk's limits at the same place.
#include "output/json_listing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/config_image.h"
#include "output/json_text.h"
#include "output/listing.h"
#include "output/listing_tee.h"
#include "tests/support/crafted_configs.h"
#include "tests/support/decoder_fixture.h"
#include "tests/support/golden_files.h"
#include "tests/support/listing_capture.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {
namespace {

struct Outputs {
  std::string json;
  std::string text;
};

// The JSON listing of a file, and the text listing rendered from the events
// that the JSON sink received (with LF line ends; its bytes are counted as
// the platform's text files hold them, so that the limits stop where they
// stop for the text listing).
Outputs ListAsJson(const std::vector<std::uint8_t>& bytes, WalkLimits limits = {},
                   bool keepJson = true) {
  auto image = std::make_unique<ConfigImage>();
  image->Load(bytes.data(), bytes.size());
  Outputs outputs;
  StringDestination jsonText(outputs.json);
  DiscardDestination discard;
  ListingWriter json(keepJson ? static_cast<ByteDestination&>(jsonText) : discard, false);
  StringDestination textDestination(outputs.text);
  ListingWriter text(textDestination, kTextLineEndsCrLf);
  JsonListing listing(json, *image, "file.ccf");
  ListingTee tee(text, &listing);
  ListingWalk(*image, tee, TestLibrary(), limits).ListAll();
  json.Finish();
  text.Finish();
  outputs.text = LfLineEnds(outputs.text);
  return outputs;
}

TEST(JsonListing, TheTextOfItsEventsIsTheGoldenListing) {
  for (const NamedConfig& input : GoldenInputs()) {
    SCOPED_TRACE(input.name);
    // The crafted cases' JSON runs to hundreds of megabytes: only counted,
    // and without its own bound, which frames that list nothing as text reach
    // first.
    const bool small = input.config.Bytes().size() < 128 * 1024;
    WalkLimits limits;
    limits.outputBytes = ~std::uint64_t{0};
    ExpectGoldenListing(input.name, "", ListAsJson(input.config.Bytes(), limits, small).text);
  }
}

TEST(JsonListing, StopsWhereTheTextStops) {
  // A listing cut by the size limit ends at the same code in both outputs.
  ConfigBuilder config;
  std::vector<Child> buttons;
  for (std::uint16_t i = 0; i < 100; ++i) {
    IrCode code;
    code.format = 0x7000;
    code.frequencyWord = i;
    buttons.push_back(
        ButtonChild(config.Button("B", config.IrActions({config.IrCodeRecord(code)}))));
  }
  Device device{"D"};
  device.firstPanel = config.Panel("P", buttons);
  config.SetLists(config.DeviceRecord(device), 0, 0);
  const Outputs outputs = ListAsJson(config.Bytes(), {kWalkStepLimit, 1000});
  EXPECT_EQ(outputs.text, ListConfig(config, {kWalkStepLimit, 1000}) + "\n");
  std::size_t textCodes = 0, jsonCodes = 0;
  for (std::size_t at = 0; (at = outputs.text.find("\t7000 ", at)) != std::string::npos; ++at) {
    ++textCodes;
  }
  for (std::size_t at = 0; (at = outputs.json.find("\"pronto\":", at)) != std::string::npos; ++at) {
    ++jsonCodes;
  }
  EXPECT_GT(textCodes, 0u);
  EXPECT_EQ(jsonCodes, textCodes);
  EXPECT_NE(outputs.json.find("\"stopped\":\"listing too long\""), std::string::npos);
  EXPECT_NE(outputs.json.find("\"Error: listing too long, listing stopped\""), std::string::npos);
}

std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = text.find(piece, at)) != std::string::npos; at += piece.size()) {
    ++count;
  }
  return count;
}

TEST(JsonListing, ExtendedDecodesDoNotMoveWhereItStops) {
  // NEC codes, which the extended set names too: the JSON listing holds
  // their extended decodes and stops where the text without them stops;
  // the text with them (--extended) counts what it writes and stops sooner.
  ConfigBuilder config;
  std::vector<Child> buttons;
  for (std::uint8_t i = 0; i < 200; ++i) {
    const IrCode code = LearnedCode("N", 38.0, NecFrame(4, 251, i, static_cast<std::uint8_t>(~i)),
                                    NecRepeatFrame());
    buttons.push_back(
        ButtonChild(config.Button("B", config.IrActions({config.IrCodeRecord(code)}))));
  }
  Device device{"D"};
  device.firstPanel = config.Panel("P", buttons);
  config.SetLists(config.DeviceRecord(device), 0, 0);
  // About 95 codes fit; their extended pieces take the room of a few more.
  const WalkLimits limits{kWalkStepLimit, 40000};
  const Outputs outputs = ListAsJson(config.Bytes(), limits);
  EXPECT_EQ(outputs.text, ListConfig(config, limits) + "\n");
  const std::size_t textCodes = Count(outputs.text, "freq=");
  EXPECT_GT(textCodes, 50u);
  EXPECT_LT(textCodes, 200u);
  EXPECT_EQ(Count(outputs.json, "\"pronto\":"), textCodes);
  EXPECT_EQ(Count(outputs.json, "\"source\":\"extended\",\"protocol\":\"NEC1\""), textCodes);

  auto image = std::make_unique<ConfigImage>();
  image->Load(config.Bytes().data(), config.Bytes().size());
  std::string extended;
  StringDestination destination(extended);
  ListingWriter writer(destination, kTextLineEndsCrLf);  // counted as the plain one
  ListingTee tee(writer, nullptr, true);
  ListingWalk(*image, tee, TestLibrary(), limits).ListAll();
  writer.Finish();
  EXPECT_EQ(Count(extended, "\tNEC1 D=4 F="), Count(extended, "freq="));
  EXPECT_LT(Count(extended, "freq="), textCodes);
  EXPECT_NE(extended.find("Error: listing too long, listing stopped"), std::string::npos);
}

TEST(JsonListing, ItsOwnSizeIsBoundedWhenTheTextStaysShort) {
  // Frames without buttons add to the JSON and nothing to the text: 8^4
  // references to frames, and no code.
  const ConfigBuilder config = BuildFrameFanOut(8, 4, false);
  const Outputs whole = ListAsJson(config.Bytes());
  EXPECT_NE(whole.json.find("\"stopped\":null"), std::string::npos);
  ASSERT_GT(whole.json.size(), 40000u);

  WalkLimits limits;
  limits.outputBytes = 20000;
  const Outputs stopped = ListAsJson(config.Bytes(), limits);
  EXPECT_NE(stopped.json.find("\"stopped\":\"listing too long\""), std::string::npos);
  EXPECT_GT(stopped.json.size(), 20000u);
  EXPECT_LT(stopped.json.size(), 21000u);
  // The text listing rendered alongside says where the walk stopped.
  EXPECT_EQ(stopped.text, whole.text.substr(0, whole.text.size() - 1) +
                              "\nError: listing too long, listing stopped\n");
  // The text format has no such output of its own: the same limits list it whole.
  EXPECT_EQ(ListConfig(config, limits) + "\n", whole.text);
}

TEST(JsonListing, SaysWhetherTheFileWasLongerThanTheBytesRead) {
  ConfigBuilder config;
  Device device{"TV"};
  config.SetLists(config.DeviceRecord(device), 0, 0);
  std::vector<std::uint8_t> bytes = config.Bytes();
  EXPECT_NE(ListAsJson(bytes).json.find("\"truncated\":false,"), std::string::npos);
  bytes.resize(kFullFileBytes);
  EXPECT_NE(ListAsJson(bytes).json.find("\"bytes\":524288,\"truncated\":false,"),
            std::string::npos);
  bytes.push_back(0);
  EXPECT_NE(ListAsJson(bytes).json.find("\"bytes\":524288,\"truncated\":true,"), std::string::npos);
}

TEST(JsonText, LabelsAreWindows1252AndCannotBreakTheDocument) {
  struct Case {
    std::string bytes;
    std::string json;
  };
  const Case cases[] = {
      {"Plain", "\"Plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {std::string("\x01\n\t\r\x1F\x7F", 6), "\"\\u0001\\n\\t\\r\\u001F\\u007F\""},
      {"\x80\x85\x99\xA9\xFF", "\"\xE2\x82\xAC\xE2\x80\xA6\xE2\x84\xA2\xC2\xA9\xC3\xBF\""},
      // The five bytes that Windows-1252 leaves undefined: their C1 controls.
      {"\x81\x8D\x8F\x90\x9D", "\"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\""},
      {std::string("\0", 1), "\"\\u0000\""},
  };
  for (const Case& c : cases) {
    std::string json;
    AppendJsonString1252(json, c.bytes);
    EXPECT_EQ(json, c.json);
  }
}

// Runs of plain text go eight bytes at a time: a byte that needs more than
// a copy is found wherever it stands in a run, and the same in both kinds
// of text (in UTF-8 text the bytes from 0x80 are copied as they are).
TEST(JsonText, EveryByteThatNeedsAnEscapeIsFoundAtEveryPlaceInARun) {
  struct Case {
    char byte;
    std::string utf8Json;
    std::string json1252;
  };
  const Case cases[] = {
      {'"', "\\\"", "\\\""},
      {'\\', "\\\\", "\\\\"},
      {'\n', "\\n", "\\n"},
      {'\x00', "\\u0000", "\\u0000"},
      {'\x1F', "\\u001F", "\\u001F"},
      {' ', " ", " "},
      {'~', "~", "~"},
      {'\x7F', "\\u007F", "\\u007F"},
      {'\x80', "\x80", "\xE2\x82\xAC"},
      {'\xFF', "\xFF", "\xC3\xBF"},
  };
  const std::string plain = "abcdefghijklmnopqrstu";
  for (const Case& c : cases) {
    for (std::size_t at = 0; at <= plain.size(); ++at) {
      std::string text = plain;
      text.insert(at, 1, c.byte);
      const std::string before = plain.substr(0, at);
      const std::string after = plain.substr(at);
      std::string utf8;
      std::string from1252;
      AppendJsonString(utf8, text);
      AppendJsonString1252(from1252, text);
      EXPECT_EQ(utf8, '"' + before + c.utf8Json + after + '"') << int{c.byte} << " at " << at;
      EXPECT_EQ(from1252, '"' + before + c.json1252 + after + '"') << int{c.byte} << " at " << at;
    }
  }
}

TEST(JsonListing, ShowsWhatTheTextLeavesOut) {
  // A button without an IR code, an action of another type, an NEC
  // subdevice that the text does not show, and an error at its place.
  ConfigBuilder config;
  const std::uint32_t code =
      config.IrCodeRecord(LearnedCode("Power", 38.0, NecFrame(4, 251, 8, 247), NecRepeatFrame()));
  Device device{"TV"};
  device.volumeUp = config.Actions({{4, 0}, {1, code}});
  device.firstPanel = config.Panel(
      "P", {ButtonChild(config.Button("Menu", config.Actions({{3, 0}}))), OtherChild(9, 1, 2, 3)});
  config.SetLists(config.DeviceRecord(device), 0, 0x7FFFFF);
  const std::string json = ListAsJson(config.Bytes()).json;
  EXPECT_NE(json.find("{\"type\":\"button\",\"address\":"), std::string::npos);
  EXPECT_NE(json.find("\"name\":\"Menu\",\"has_ir_code\":false"), std::string::npos);
  EXPECT_NE(json.find("{\"type\":4,\"name\":\"delay\",\"values\":[0,"), std::string::npos);
  EXPECT_NE(json.find("\"protocol\":\"NEC\",\"device\":4,\"subdevice\":251,\"function\":8,"
                      "\"efc\":[53],\"text\":\"\\t(NEC):4:8  EFC=053\""),
            std::string::npos);
  EXPECT_NE(json.find("{\"type\":\"unknown\",\"kind\":9,\"address\":1,\"values\":[2,3]"),
            std::string::npos);
  // The MACRO head points past the file: its device's fields read 0 with an
  // error each, on the device (its name, read at 0, is the header's empty one).
  EXPECT_NE(
      json.find("{\"address\":8388607,\"name\":\"\","
                "\"icons\":{\"unselected\":null,\"selected\":null},\"hard_keys\":[],\"panels\":[],"
                "\"errors\":[\"Error in address\",\"Error in address\""),
      std::string::npos);
  EXPECT_NE(json.find("\"stopped\":null}\n"), std::string::npos);
}

}  // namespace
}  // namespace cfgtest
