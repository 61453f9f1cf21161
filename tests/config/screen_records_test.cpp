// What devices, panels, frames and buttons hold for the screen, as the walk
// hands it to a sink that wants details, and the colours they resolve to.
#include "config/screen_records.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/screen_colours.h"
#include "tests/support/config_builder.h"
#include "tests/support/icon_pictures.h"
#include "tests/support/screen_capture.h"
#include "tests/support/screens_config.h"

namespace cfgtest {
namespace {

// The bytes are taken by length, so the label needs no terminator. A null text gives an empty
// string, which keeps a null pointer away from the std::string constructor.
std::string Text(const Label& label) {
  return label.text == nullptr
             ? ""
             : std::string(reinterpret_cast<const char*>(label.text), label.length);
}

// Both colour forms end in the same ElementColours, which keeps the raw value, the two indices and
// their RGB. In the word 0xD7DCDCDC the foreground 215 is the top byte, 0xD7, and the background
// 220 is 0xDC, which fills the other three.
TEST(ScreenColours, ResolveGreyBytesColourWordsAndThePalette) {
  const ElementColours grey = GreyColours(0x54);
  EXPECT_EQ(grey.foreground, 0);
  EXPECT_EQ(grey.background, 1);
  EXPECT_EQ(RgbText(grey.foregroundRgb), "#000000");
  EXPECT_EQ(RgbText(grey.backgroundRgb), "#505050");
  const ElementColours word = PaletteColours(0xD7DCDCDC);
  EXPECT_EQ(word.raw, 0xD7DCDCDCu);
  EXPECT_EQ(word.foreground, 215);
  EXPECT_EQ(word.background, 220);
  EXPECT_EQ(RgbText(word.foregroundRgb), "#ffffff");
  EXPECT_EQ(RgbText(word.backgroundRgb), "#3060e0");

  // Entries from every part of the palette: the cube (red fastest), the
  // blues and mauves, and the greys.
  struct Entry {
    std::uint8_t index;
    const char* rgb;
  };
  // Up to 215 the index is red + 6 x green + 36 x blue, with each part 0 to 5 in steps of 0x33.
  // Entry 107 is 5 + 6 x 5 + 36 x 2, which gives ff, ff and 66. From 216 on the colours no longer
  // follow that sum.
  const Entry entries[] = {{0, "#000000"},   {1, "#330000"},   {6, "#003300"},   {36, "#000033"},
                           {43, "#333333"},  {107, "#ffff66"}, {179, "#ffffcc"}, {214, "#ccffff"},
                           {215, "#ffffff"}, {216, "#c0d0f0"}, {223, "#2030b0"}, {234, "#908090"},
                           {236, "#908090"}, {239, "#806080"}, {240, "#ffffff"}, {255, "#101010"}};
  for (const Entry& entry : entries) {
    // The index is widened to int because a uint8_t would be printed as a character.
    EXPECT_EQ(RgbText(PaletteRgb(entry.index)), entry.rgb) << int{entry.index};
  }
  // The grey levels are palette entries.
  const std::uint8_t levelEntries[kGreyLevels] = {0, 251, 245, 215};
  for (std::uint8_t level = 0; level < kGreyLevels; ++level) {
    EXPECT_EQ(GreyLevelRgb(level), PaletteRgb(levelEntries[level])) << int{level};
  }
}

TEST(ScreenRecords, FontSizesAndAlignments) {
  // Code 0 stands for no font and gives 0 points. Codes above 6 fall back to 8 points, the
  // smallest size, as does 255 below.
  const int points[] = {0, 8, 10, 12, 14, 16, 18, 8, 8};
  for (std::uint8_t code = 0; code < 9; ++code) EXPECT_EQ(FontPoints(code), points[code]) << code;
  EXPECT_EQ(FontPoints(255), 8);
  EXPECT_STREQ(TextAlignmentName(0), "centre");
  // Bit 7 beside the alignment value 1 makes no difference to the name. The unused value 3 reads
  // as centre, like 0.
  EXPECT_STREQ(TextAlignmentName(0x81), "left");
  EXPECT_STREQ(TextAlignmentName(2), "right");
  EXPECT_STREQ(TextAlignmentName(3), "centre");
}

// A device with two icons; a panel with a frame (label, icon, font,
// colours) that holds a button with an icon and colours in each state, and
// an inactive one; a hidden second panel.
TEST(ScreenRecords, TheWalkHandsThemToASinkThatWantsDetails) {
  // Records refer to each other by address, so each pass builds from the inside out: icons,
  // buttons, frame, panels, device, and last the lists that make the device reachable.
  for (Layout layout :
       {Layout::kGrey, Layout::kColour, Layout::kMarantz, Layout::kMarantzColourFrames}) {
    // Only these two layouts are given colour words. The other two take grey bytes, and the
    // expected values below split the same way.
    const bool colour = layout == Layout::kColour || layout == Layout::kMarantzColourFrames;
    SCOPED_TRACE(static_cast<int>(layout));
    ConfigBuilder config(layout, RecordSizes::kFull);
    std::uint32_t icons[4];
    for (int i = 0; i < 4; ++i) {
      icons[i] = AddIcon(config, IconEncoding::kGrey4,
                         Bevel(20, 10, 3, static_cast<std::uint8_t>(i), 0, 1));
    }
    ButtonLook look;
    look.idTag = "Tab:2";
    look.fontSize = 5;
    look.textOptions = kTextAlignRight;
    for (int state = 0; state < 4; ++state) {
      look.icons[state] = icons[state];
      const std::uint8_t level = static_cast<std::uint8_t>(state);
      // Foreground and background differ in every state, so a swap of the two or of two states
      // shows up. State 2 has 2 on 202 in colour and level 2 on level 1 in grey.
      look.colours[state] = colour ? ColourWord(level, static_cast<std::uint8_t>(200 + state))
                                   : GreyColourByte(level, static_cast<std::uint8_t>(3 - level));
    }
    // The action list decides whether a button is active: this one has an action, the next has an
    // empty list.
    const std::uint32_t button = config.Button("B", config.Actions({{4, 100}}), 20, 10, look);
    const std::uint32_t inactive = config.Button("I", config.Actions({}), 20, 10, ButtonLook{});
    FrameLook frameLook;
    frameLook.name = "Frame";
    // The top bit is set on purpose, to show that the reader strips it from the icon's address.
    frameLook.icon = icons[1] | 0x80000000u;
    frameLook.fontSize = 6;
    frameLook.textOptions = kTextAlignLeft;
    // These are the colours from the first test, so their RGB values are already known: 215 on
    // 220, or level 0 on level 1.
    frameLook.colours = colour ? ColourWord(215, 220) : GreyColourByte(0, 1);
    const std::uint32_t frame =
        config.Frame({ButtonChild(button, 3, 4), ButtonChild(inactive, 30, 4)}, 20, 10, frameLook);
    // The hidden panel is built first because the shown one links to it by address. The walk
    // follows the link, so the capture still lists the shown panel first.
    const std::uint32_t hidden = config.Panel("Hidden", {});
    config.HidePanel(hidden);
    Device device{"TV"};
    device.firstPanel = config.Panel("Shown", {FrameChild(frame, 1, 2)}, hidden);
    device.unselectedIcon = icons[2];
    device.selectedIcon = icons[3];
    config.SetLists(0, config.DeviceRecord(device), 0);
    const auto image = ImageOf(config.Bytes());
    ScreenCapture capture;
    CaptureScreens(*image, capture);

    ASSERT_EQ(capture.devices.size(), 1u);
    EXPECT_EQ(capture.devices[0].screen.unselectedIcon, icons[2]);
    EXPECT_EQ(capture.devices[0].screen.selectedIcon, icons[3]);
    ASSERT_EQ(capture.panels.size(), 2u);
    EXPECT_FALSE(capture.panels[0].hidden);
    EXPECT_TRUE(capture.panels[1].hidden);
    EXPECT_EQ(Text(capture.panels[1].name.label), "Hidden");

    ASSERT_EQ(capture.frames.size(), 1u);
    const FrameScreen& frameScreen = capture.frames[0].screen;
    EXPECT_EQ(Text(frameScreen.name.label), "Frame");
    EXPECT_EQ(frameScreen.icon, icons[1]);  // bit 31 cleared
    EXPECT_EQ(frameScreen.fontSize, 6);
    // The look sets the alignment in every layout, but it comes back only where colour words are
    // used; elsewhere the options read as 0.
    EXPECT_EQ(frameScreen.textOptions, colour ? kTextAlignLeft : 0);
    EXPECT_EQ(frameScreen.colours.raw, frameLook.colours);
    EXPECT_EQ(RgbText(frameScreen.colours.foregroundRgb), colour ? "#ffffff" : "#000000");
    EXPECT_EQ(RgbText(frameScreen.colours.backgroundRgb), colour ? "#3060e0" : "#505050");

    ASSERT_EQ(capture.buttons.size(), 2u);
    const ButtonScreen& active = capture.buttons[0].screen;
    EXPECT_EQ(Text(active.idTag.label), "Tab:2");
    EXPECT_EQ(active.fontSize, 5);
    EXPECT_EQ(active.textOptions, colour ? kTextAlignRight : 0);
    EXPECT_TRUE(active.active);
    // The walk has no selection to go by, so the shown state is an unselected one, and the
    // button's active flag picks which.
    EXPECT_EQ(active.ShownState(), kActiveUnselected);
    for (int state = 0; state < 4; ++state) {
      EXPECT_EQ(active.icons[state], icons[state]) << ButtonStateName(state);
      EXPECT_EQ(active.colours[state].raw, look.colours[state]) << ButtonStateName(state);
      EXPECT_EQ(active.colours[state].foreground, state) << ButtonStateName(state);
      EXPECT_EQ(active.colours[state].background, colour ? 200 + state : 3 - state);
    }
    const ButtonScreen& idle = capture.buttons[1].screen;
    EXPECT_FALSE(idle.active);
    EXPECT_EQ(idle.ShownState(), kInactiveUnselected);
    EXPECT_EQ(idle.idTag.label.length, 0);
    EXPECT_EQ(idle.icons[kInactiveUnselected], 0u);
  }
}

// The screens are read for a sink that wants details alone, and reading
// them adds no work to the walk.
class TextOnlyCapture : public ScreenCapture {
 public:
  // This is the only difference from ScreenCapture, so whatever differs between the two captures
  // comes from this answer.
  bool WantsDetails() const override { return false; }
};

// The walks are made by hand here, not through CaptureScreens, because their step counts are
// compared. If reading details took steps, the two counts would part.
TEST(ScreenRecords, AreReadOnlyForDetailsAndAddNoWork) {
  const ConfigBuilder config = BuildScreensConfig();
  const auto image = ImageOf(config.Bytes());
  ScreenCapture details;
  ListingWalk detailed(*image, details, nullptr);
  detailed.ListAll();
  TextOnlyCapture text;
  ListingWalk plain(*image, text, nullptr);
  plain.ListAll();
  EXPECT_EQ(plain.Steps(), detailed.Steps());
  // This shows that the plain walk did reach the buttons, so its empty icon list below means
  // unread details and not an unfinished walk.
  ASSERT_FALSE(text.buttons.empty());
  EXPECT_NE(details.IconAddresses(), std::vector<std::uint32_t>{});
  EXPECT_EQ(text.IconAddresses(), std::vector<std::uint32_t>{});
  // The hidden flag belongs to the details too, so without them it keeps its false default.
  for (const PanelEvent& panel : text.panels) EXPECT_FALSE(panel.hidden);
}

}  // namespace
}  // namespace cfgtest
