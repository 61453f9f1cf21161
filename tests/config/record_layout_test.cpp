// The record layouts that the capability word selects: every hard key of
// each device layout in its place and order, and frames of the colour layout.
#include "config/record_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/config_builder.h"
#include "tests/support/listing_capture.h"

namespace cfgtest {
namespace {

// A code of a format that is not analysed, told apart by its frequency word:
// its text is its dump alone.
std::uint32_t CodeList(ConfigBuilder& config, std::uint16_t tag) {
  IrCode code;
  code.format = 0x7000;
  code.frequencyWord = tag;
  return config.IrActions({config.IrCodeRecord(code)});
}

std::string CodeText(std::uint16_t tag) {
  char text[64];
  std::snprintf(text, sizeof text, "\t7000 %04X 0000 0000 \n", tag);
  return text;
}

// A device with every key of every layout set (tags 1 to 17), in the HOME
// list and again in the MACRO list.
std::string ListAllKeys(Layout layout) {
  ConfigBuilder config(layout);
  Device device{"Keys"};
  std::uint16_t tag = 0;
  for (std::uint32_t* key : {&device.action, &device.left, &device.right, &device.volumeDown,
                             &device.volumeUp, &device.channelDown, &device.channelUp, &device.mute,
                             &device.farLeft, &device.farRight, &device.m, &device.back, &device.ex,
                             &device.up, &device.leftArrow, &device.rightArrow, &device.down}) {
    *key = CodeList(config, ++tag);
  }
  device.leftName = "L";
  device.rightName = "R";
  device.farLeftName = "FL";
  device.farRightName = "FR";
  const std::uint32_t address = config.DeviceRecord(device);
  config.SetLists(address, 0, address);
  return ListConfig(config);
}

TEST(RecordLayout, ListsEveryKeyOfEachDeviceLayoutInItsPlace) {
  struct Case {
    Layout layout;
    std::string homeKeys;
    std::string macroKeys;
  };
  const std::string common = "\n\tVol-  " + CodeText(4) + "\n\tVol+  " + CodeText(5) +
                             "\n\tChan- " + CodeText(6) + "\n\tChan+ " + CodeText(7) + "\n\tMute " +
                             CodeText(8);
  const std::string action = "\n\tAction " + CodeText(1);
  const std::string leftRight = "\n\tLeft  \"L\"" + CodeText(2) + "\n\tRight  \"R\"" + CodeText(3);
  const std::string farKeys =
      "\n\tFar Left  \"FL\"" + CodeText(9) + "\n\tFar Right  \"FR\"" + CodeText(10);
  const std::string marantzKeys = "\n\tM " + CodeText(11) + "\n\tReturn " + CodeText(12) +
                                  "\n\tEx " + CodeText(13) + "\n\tUp " + CodeText(14) +
                                  "\n\tLeft arrow " + CodeText(15) + "\n\tRight arrow " +
                                  CodeText(16) + "\n\tDown " + CodeText(17);
  const Case cases[] = {
      {Layout::kGrey, action + leftRight + common, action + common},
      {Layout::kColour, action + leftRight + common + farKeys, action + common},
      {Layout::kMarantz, action + leftRight + common + marantzKeys, action + common + marantzKeys},
      {Layout::kMarantzColourFrames, action + leftRight + common + marantzKeys,
       action + common + marantzKeys},
  };
  for (const Case& c : cases) {
    const std::string text = ListAllKeys(c.layout);
    const std::size_t macro = text.find("\n\nMACRO(");
    ASSERT_NE(macro, std::string::npos) << text;
    const std::size_t homeKeys = text.find("\"Keys\"") + 6;
    EXPECT_EQ(text.substr(homeKeys, macro - homeKeys), c.homeKeys)
        << "layout " << static_cast<int>(c.layout);
    const std::size_t macroKeys = text.find("\"Keys\"", macro) + 6;
    EXPECT_EQ(text.substr(macroKeys), c.macroKeys) << "layout " << static_cast<int>(c.layout);
  }
}

// A panel holding a frame that holds a button and another frame, which
// holds a second button.
std::string ListNestedFrames(Layout layout) {
  ConfigBuilder config(layout);
  const std::uint32_t inner =
      config.Frame({ButtonChild(config.Button("B2", CodeList(config, 2))), OtherChild(5, 7, 1, 2)});
  const std::uint32_t outer =
      config.Frame({ButtonChild(config.Button("B1", CodeList(config, 1))), FrameChild(inner)});
  Device device{"D"};
  device.firstPanel = config.Panel("P", {FrameChild(outer)});
  config.SetLists(config.DeviceRecord(device), 0, 0);
  const std::string text = ListConfig(config);
  return text.substr(text.find("\npanel"));
}

TEST(RecordLayout, ReadsTheChildrenOfEachFrameLayout) {
  const std::string expected = "\npanel \"P\"\n\t\"B1\"" + CodeText(1) + "\n\t\"B2\"" +
                               CodeText(2) + "\n\tUnknown(00000007)=1,2";
  for (Layout layout :
       {Layout::kGrey, Layout::kColour, Layout::kMarantz, Layout::kMarantzColourFrames}) {
    EXPECT_EQ(ListNestedFrames(layout), expected) << "layout " << static_cast<int>(layout);
  }
}

TEST(RecordLayout, IsChosenByTheCapabilityBits) {
  struct Case {
    std::uint32_t capabilities;
    const char* devices;
    const char* frames;
  };
  const Case cases[] = {
      {0, "grey", "grey"},          {0x100, "colour", "colour"},  {0x800, "marantz", "grey"},
      {0x900, "marantz", "colour"}, {0xFFFFF6FF, "grey", "grey"},  // every other bit
  };
  for (const Case& c : cases) {
    const RecordLayout& layout = LayoutFor(c.capabilities);
    EXPECT_STREQ(layout.deviceLayout, c.devices) << std::hex << c.capabilities;
    EXPECT_STREQ(layout.frameLayout, c.frames) << std::hex << c.capabilities;
  }
}

TEST(RecordLayout, AColourFileCutShortListsItsErrorsInPlace) {
  // A colour device whose record runs past the end of a cut file after its
  // name: each key field and the first panel field report a failed read where
  // they are read (its next field lies within the file).
  ConfigBuilder config(Layout::kColour);
  const std::uint32_t name = config.Label("Cut");
  const std::uint32_t device = config.Here();
  config.Put32(device + kDeviceNext, 0);
  config.Put32(device + kDeviceName, name);
  config.SetLists(device, 0, device);
  std::string homeErrors, macroErrors;
  for (int i = 0; i < 10 + 1; ++i) homeErrors += "Error in address";  // ten keys, the panel
  for (int i = 0; i < 6 + 1; ++i) macroErrors += "Error in address";  // no labelled keys
  EXPECT_EQ(ListConfig(config), "\n\nHOME(" + Hex8(device) + ") \"Cut\"" + homeErrors +
                                    "\n\nMACRO(" + Hex8(device) + ") \"Cut\"" + macroErrors);
}

}  // namespace
}  // namespace cfgtest
