// What the JSON listing shows of the screen: the fields of the screens
// fixtures as golden documents, damaged icons as errors at the icon, each
// icon once, and the icons' bytes within the document's bound.
#include "output/json_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "config/config_image.h"
#include "output/listing.h"
#include "output/listing_writer.h"
#include "tests/support/config_builder.h"
#include "tests/support/golden_files.h"
#include "tests/support/icon_pictures.h"
#include "tests/support/screen_capture.h"
#include "tests/support/screens_config.h"

namespace cfgtest {
namespace {

// Loads the built bytes as an image and returns the whole JSON text, which the tests then search
// by substring.
std::string JsonOf(const ConfigBuilder& config, WalkLimits limits = {}) {
  const auto image = ImageOf(config.Bytes());
  std::string json;
  StringDestination destination(json);
  WriteJsonListing(*image, nullptr, "screens.ccf", destination, limits);
  return json;
}

// The document with one member or element a line, indented by its depth,
// so that a golden shows what changed where.
std::string Indented(const std::string& json) {
  // Copies the text in one pass, tracking the depth of open brackets and whether the scan is
  // within a string, where brackets, commas and colons are plain characters. The input must be
  // well-formed JSON. For example, {"a":[1,2],"b":{}} becomes seven lines, with 1 and 2 indented
  // by four spaces and "b": {} on one line.
  std::string out;
  int depth = 0;
  bool inString = false;
  auto newLine = [&] { out += '\n' + std::string(2 * static_cast<std::size_t>(depth), ' '); };
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      out += c;
      // A backslash and the character after it are copied as a pair, so that an escaped quote does
      // not end the string. Well-formed JSON has a character there, so the index stays in range.
      if (c == '\\') {
        out += json[++i];
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        out += c;
        break;
      case '{':
      case '[':
        out += c;
        // An empty object or array stays on one line; taking its closing bracket here leaves the
        // depth unchanged.
        if (i + 1 < json.size() && (json[i + 1] == '}' || json[i + 1] == ']')) {
          out += json[++i];
          break;
        }
        ++depth;
        newLine();
        break;
      case '}':
      case ']':
        --depth;
        newLine();
        out += c;
        break;
      case ',':
        out += c;
        newLine();
        break;
      case ':':
        out += ": ";
        break;
      default:
        out += c;
    }
  }
  return out;
}

TEST(JsonScreen, TheScreensFixturesListTheirGoldenScreenFields) {
  const std::pair<Layout, const char*> layouts[] = {
      {Layout::kColour, "colour"},
      {Layout::kGrey, "grey"},
      {Layout::kMarantz, "marantz"},
  };
  for (const auto& [layout, name] : layouts) {
    SCOPED_TRACE(name);
    ExpectGoldenDocument(std::string("screens_") + name + ".fields.json",
                         Indented(JsonOf(BuildScreensConfig(layout))));
  }
}

// A device whose panel holds one frame showing the icon, and the frame.
std::uint32_t FrameShowing(ConfigBuilder& config, std::uint32_t icon) {
  // The icon's address is put into the look as given, so a caller can pass that of a damaged
  // record or one outside the file.
  FrameLook look;
  look.name = "F";
  look.icon = icon;
  look.fontSize = 1;
  const std::uint32_t frame = config.Frame({}, 10, 10, look);
  Device device;
  device.name = "D";
  device.firstPanel = config.Panel("P", {FrameChild(frame)});
  config.SetLists(config.DeviceRecord(device), 0, 0);
  return frame;
}

// Addresses in error messages are in upper-case hex without leading zeros: 420 gives 1A4.
std::string Hex(std::uint32_t value) {
  std::ostringstream text;
  text << std::uppercase << std::hex << value;
  return text.str();
}

TEST(JsonScreen, ADamagedIconIsAnErrorAtTheIconAndTheListingGoesOn) {
  struct Case {
    const char* what;
    std::function<std::uint32_t(ConfigBuilder&)> build;
    const char* encoding;  // as written, "null" where the type is unknown
    const char* message;   // after "Error in icon at 0x...: "
  };
  // Most rows break one rule by a small margin. A row of 2001 four-level pixels takes 4002 bits,
  // so 501 bytes are enough data and only the width is wrong; 3 x 2 one-byte pixels need 6 bytes
  // and get 5. The first row expects a null encoding although its type, 0x0100, is listed as grey4
  // in the third: a record that runs past the end is not given an encoding.
  const Case cases[] = {
      {"its size runs past the end", IconRecordStep(0x0100, 4, 1, {0x1B}, 0x4000), "null",
       "the record runs past the end of the file"},
      {"unknown type bits", IconRecordStep(0x0102, 4, 1, {0x1B}), "null", "unknown type 0x0102"},
      {"too wide", IconRecordStep(0x0100, 2001, 1, std::vector<std::uint8_t>(501)), "\"grey4\"",
       "2001 x 1 pixels, more than 2000 x 2000"},
      {"too little data", IconRecordStep(0x0701, 3, 2, {1, 2, 3, 4, 5}), "\"colour256\"",
       "3 x 2 pixels need more than its 5 bytes of data"},
      {"a bad control pair", IconRecordStep(0x8701, 4, 1, {0x80, 0x02, 1, 2}),
       "\"colour256-compressed\"", "invalid control bytes at data byte 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigBuilder config(Layout::kColour, RecordSizes::kFull);
    const std::uint32_t address = c.build(config);
    FrameShowing(config, address);
    const std::string json = JsonOf(config);
    const std::string number = std::to_string(address);
    // The frame keeps its reference to the damaged icon. JSON members hold the address in decimal,
    // while the error message below holds it in hex.
    EXPECT_NE(json.find("\"name\":\"F\",\"icon\":" + number + ","), std::string::npos);
    const std::size_t entry = json.find("{\"address\":" + number + ",\"size\":");
    ASSERT_NE(entry, std::string::npos) << json;
    const std::string rest = json.substr(entry);
    EXPECT_NE(rest.find("\"encoding\":" + std::string(c.encoding) +
                        ",\"pixels\":null,\"errors\":[\"Error in icon at 0x" + Hex(address) + ": " +
                        c.message + "\"]}"),
              std::string::npos)
        << rest.substr(0, 300);
    // A null here shows that the damaged icon did not stop the walk.
    EXPECT_NE(json.find("\"stopped\":null}"), std::string::npos);
  }
}

TEST(JsonScreen, AnIconFieldOutsideTheFileHasNoEntry) {
  ConfigBuilder config(Layout::kColour, RecordSizes::kFull);
  const std::uint32_t outside = 0x70000;
  FrameShowing(config, outside);
  const std::string json = JsonOf(config);
  EXPECT_NE(json.find("\"name\":\"F\",\"icon\":" + std::to_string(outside) + ","),
            std::string::npos);
  // The frame still shows the number it holds, but with no record at that address the list of
  // icons stays empty.
  EXPECT_NE(json.find("\"icons\":[],\"stopped\":null}"), std::string::npos) << json;
}

TEST(JsonScreen, AnIconSharedByElementsIsWrittenOnce) {
  // Each row of pixels starts on a new byte: five pixels of two bits take 10 bits, so two bytes.
  // 0x1B is 00 01 10 11, the levels 0 1 2 3, and the top two bits of 0xC0 give the fifth, 3; the
  // rest of that byte is padding.
  ConfigBuilder config(Layout::kGrey, RecordSizes::kFull);
  // 4-level plain, 5 x 2: levels 0 1 2 3 3 / 3 2 1 0 0.
  const std::uint32_t icon = config.Icon(0x0100, 5, 2, {0x1B, 0xC0, 0xE4, 0x00});
  ButtonLook look;
  // Every state of both buttons, and the device below, point at this one record.
  for (std::uint32_t& state : look.icons) state = icon;
  const std::uint32_t first = config.Button("A", 0, 5, 2, look);
  const std::uint32_t second = config.Button("B", 0, 5, 2, look);
  Device device;
  device.name = "D";
  device.unselectedIcon = icon;
  device.firstPanel = config.Panel("P", {ButtonChild(first), ButtonChild(second, 10)});
  config.SetLists(config.DeviceRecord(device), 0, 0);
  const std::string json = JsonOf(config);
  const std::string entry = "{\"address\":" + std::to_string(icon) + ",\"size\":";
  const std::size_t at = json.find(entry);
  ASSERT_NE(at, std::string::npos);
  // The search resumes one character after the first match, so a second entry for the same address
  // would be found.
  EXPECT_EQ(json.find(entry, at + 1), std::string::npos);
  // Base64 of the bytes 00 01 02 03 03 03 02 01 00 00.
  EXPECT_NE(json.find("\"width\":5,\"height\":2,\"type\":256,\"encoding\":\"grey4\","
                      "\"pixels\":\"AAECAwMDAgEAAA==\",\"errors\":[]}"),
            std::string::npos);
  EXPECT_NE(json.find("\"icons\":{\"unselected\":" + std::to_string(icon) + ",\"selected\":null}"),
            std::string::npos);
}

TEST(JsonScreen, IconsCountTowardsTheDocumentsBoundOnceMet) {
  ConfigBuilder config(Layout::kColour, RecordSizes::kFull);
  // 200 x 200 palette pixels: some 53 KB of base64.
  const std::uint32_t icon = config.Icon(0x0701, 200, 200, std::vector<std::uint8_t>(40000, 7));
  FrameLook look;
  look.icon = icon;
  std::vector<Child> children = {FrameChild(config.Frame({}, 1, 1, look))};
  for (int i = 0; i < 20; ++i) children.push_back(FrameChild(config.Frame({}, 1, 1)));
  Device device;
  device.name = "D";
  device.firstPanel = config.Panel("P", children);
  config.SetLists(config.DeviceRecord(device), 0, 0);
  const std::string whole = JsonOf(config);
  // The unbounded listing must be complete, or its size would be no measure for the bound below.
  ASSERT_NE(whole.find("\"stopped\":null}"), std::string::npos);
  // A bound that the document without the icon's entry keeps to, but not
  // with it: the walk stops before the frames after the icon's.
  WalkLimits limits;
  // The icon's 40000 bytes make 53336 characters of base64, so without its entry the document
  // would be at least 13336 characters below this bound, and with it the whole is 40000 above.
  // Only an icon counted when it is met, before the later frames, stops the walk.
  limits.outputBytes = whole.size() - 40000;
  const std::string bounded = JsonOf(config, limits);
  EXPECT_NE(bounded.find("\"stopped\":\"listing too long\"}"), std::string::npos);
  EXPECT_LT(bounded.size(), whole.size());
}

}  // namespace
}  // namespace cfgtest
