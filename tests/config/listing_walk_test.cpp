/*
 * Checks the text listing of a configuration: the HOME, DEVICE and MACRO lists, the key lists of
 * each device, and its panels with their buttons and nested frames. Apart from the empty file,
 * each test builds records in the fixture's ConfigBuilder, hooks them up with SetLists and
 * compares the listing with text put together by hand. Records are written from the inside out,
 * because a parent needs the address of what it refers to; links that lead back are patched in
 * afterwards with Put32. The codes carry different tags, so the text shows which list was
 * followed.
 */
#include "config/listing_walk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/config_builder.h"
#include "tests/support/listing_capture.h"

namespace cfgtest {
namespace {

// Codes of a format that is not analysed list as their dump alone, which
// keeps the expected listings short.
constexpr std::uint16_t kDumpOnlyFormat = 0x7000;

class DeviceWalk : public testing::Test {
 protected:
  // A dump-only code whose frequency word tells it apart; returns its address.
  std::uint32_t Code(std::uint16_t tag) {
    IrCode code;
    code.format = kDumpOnlyFormat;
    code.frequencyWord = tag;
    return config.IrCodeRecord(code);
  }
  // The listing of a code made by Code with the same tag. Both pair counts are 0, so the dump ends
  // after four words.
  static std::string CodeText(std::uint16_t tag) {
    char text[64];
    std::snprintf(text, sizeof text, "\t7000 %04X 0000 0000 \n", tag);
    return text;
  }
  // A key list with one action, the code with this tag.
  std::uint32_t CodeList(std::uint16_t tag) { return config.IrActions({Code(tag)}); }
  std::uint32_t Button(const std::string& name, std::uint16_t tag) {
    return config.Button(name, CodeList(tag));
  }

  // GoogleTest makes a new fixture for each test, so every test starts with an empty
  // configuration.
  ConfigBuilder config;
};

TEST_F(DeviceWalk, ListsHardKeysInOrderAndLeftRightOnlyWithHardKeys) {
  Device device{"TV"};
  device.action = CodeList(1);
  device.left = CodeList(2);
  device.right = CodeList(3);
  device.volumeDown = CodeList(4);
  device.volumeUp = CodeList(5);
  device.channelDown = CodeList(6);
  device.channelUp = CodeList(7);
  device.mute = CodeList(8);
  device.leftName = "Prog-";
  device.rightName = "Prog+";
  const std::uint32_t home = config.DeviceRecord(device);
  // The second record refers to the same key lists as the first. Any difference between the two
  // listings therefore comes from the list the device is in: under MACRO, Left and Right are left
  // out.
  device.name = "Macro";
  const std::uint32_t macro = config.DeviceRecord(device);
  config.SetLists(home, 0, macro);

  const std::string common = "\n\tVol-  " + CodeText(4) + "\n\tVol+  " + CodeText(5) +
                             "\n\tChan- " + CodeText(6) + "\n\tChan+ " + CodeText(7) + "\n\tMute " +
                             CodeText(8);
  EXPECT_EQ(ListConfig(config), "\n\nHOME(" + Hex8(home) + ") \"TV\"\n\tAction " + CodeText(1) +
                                    "\n\tLeft  \"Prog-\"" + CodeText(2) + "\n\tRight  \"Prog+\"" +
                                    CodeText(3) + common + "\n\nMACRO(" + Hex8(macro) +
                                    ") \"Macro\"\n\tAction " + CodeText(1) + common);
}

TEST_F(DeviceWalk, SkipsEmptyKeyListsAndShowsHeadingsOfListsWithoutCodes) {
  Device device{"Amp"};
  device.action = config.Actions({});                  // count 0: no heading
  device.volumeUp = config.Actions({{2, 0}, {3, 0}});  // no IR code: heading alone
  // Of the three actions only the one of kind 1 is an IR code, so just one dump follows the
  // heading.
  device.mute = config.Actions({{2, 0}, {1, Code(9)}, {4, 0}});
  config.SetLists(0, config.DeviceRecord(device), 0);
  const std::string text = ListConfig(config);
  // Starts at the bracket that closes the device address, which keeps the address out of the
  // comparison.
  EXPECT_EQ(text.substr(text.find(')')), ") \"Amp\"\n\tVol+  \n\tMute " + CodeText(9));
}

TEST_F(DeviceWalk, ListsOnlyButtonsWithIrCodes) {
  const std::uint32_t noCode = config.Button("Silent", config.Actions({{2, 0}, {0, 0}}));
  const std::uint32_t noList = config.Button("No list", 0);
  const std::uint32_t mixed = config.Button("Mixed", config.Actions({{5, 0}, {1, Code(3)}}));
  // Children with the address 0, a button and a frame, must be passed over without text or error,
  // just like the buttons that have no code.
  const std::uint32_t panel =
      config.Panel("Main", {ButtonChild(noCode), ButtonChild(noList), ButtonChild(mixed),
                            ButtonChild(0), FrameChild(0)});
  Device device{"TV"};
  device.firstPanel = panel;
  config.SetLists(config.DeviceRecord(device), 0, 0);
  const std::string text = ListConfig(config);
  EXPECT_EQ(text.substr(text.find("\npanel")), "\npanel \"Main\"\n\t\"Mixed\"" + CodeText(3));
}

// Uses 200 entries because that is more than 127: taken as a signed byte, the count would be -56
// and the loops would not run.
TEST_F(DeviceWalk, TakesCountsAsUnsigned) {
  std::vector<Action> actions;
  std::string expected;
  for (int i = 0; i < 200; ++i) {
    actions.push_back({1, Code(static_cast<std::uint16_t>(i))});
    expected += CodeText(static_cast<std::uint16_t>(i));
  }
  std::vector<Child> children;
  for (int i = 0; i < 200; ++i) children.push_back(OtherChild(9, i, 0, 0));
  Device device{"Many"};
  device.action = config.Actions(actions);
  device.firstPanel = config.Panel("Wide", children);
  config.SetLists(config.DeviceRecord(device), 0, 0);
  const std::string text = ListConfig(config);
  EXPECT_NE(text.find("\n\tAction " + expected + "\npanel"), std::string::npos);
  // The last child has the index 199, which is 0xC7. Finding it shows that the panel was walked to
  // its end.
  EXPECT_NE(text.find("\n\tUnknown(000000C7)=0,0"), std::string::npos);
}

TEST_F(DeviceWalk, ListsNestedFramesInPlaceAndReportsOtherKinds) {
  const std::uint32_t inner = config.Frame({ButtonChild(Button("Inner", 2))});
  const std::uint32_t outer = config.Frame(
      {ButtonChild(Button("Before", 1)), FrameChild(inner), ButtonChild(Button("After", 3))});
  // The values of the child of kind 7 are chosen to show how they print: the address keeps its bit
  // 31, and 65535 must not come out as -1.
  const std::uint32_t panel = config.Panel(
      "Main",
      {FrameChild(outer), OtherChild(7, 0x80001234, 513, 65535), ButtonChild(Button("Last", 4))});
  Device device{"TV"};
  device.firstPanel = panel;
  config.SetLists(config.DeviceRecord(device), 0, 0);
  const std::string text = ListConfig(config);
  EXPECT_EQ(text.substr(text.find("\npanel")),
            "\npanel \"Main\"\n\t\"Before\"" + CodeText(1) + "\n\t\"Inner\"" + CodeText(2) +
                "\n\t\"After\"" + CodeText(3) + "\n\tUnknown(80001234)=513,65535\n\t\"Last\"" +
                CodeText(4));
}

TEST_F(DeviceWalk, PrintsDeviceAddressesAsReadAndFollowsChainsAndPanels) {
  const std::uint32_t second = config.DeviceRecord({"Second"});
  Device first{"First"};
  // Bit 31 in a link must be ignored when the link is followed but still be printed, here and in
  // the list head below.
  first.next = second | 0x80000000u;
  first.firstPanel = config.Panel("P1", {}, config.Panel("P2", {}));
  const std::uint32_t head = config.DeviceRecord(first);
  config.SetLists(0, head | 0x80000000u, 0);
  EXPECT_EQ(ListConfig(config), "\n\nDEVICE(" + Hex8(head | 0x80000000u) +
                                    ") \"First\"\npanel \"P1\"\npanel \"P2\"\n\nDEVICE(" +
                                    Hex8(second | 0x80000000u) + ") \"Second\"");
}

TEST_F(DeviceWalk, ReadsDeviceFieldsInListingOrder) {
  // The record's fields past offset 8 lie beyond the loaded data: each key
  // list and the panel field report at their place, Left and Right only with
  // hard keys on, and the next link (offset 0) still reads.
  const std::uint32_t name = config.Label("Cut");
  // The record is built by hand at the end of the data and stops after its name field, which
  // leaves the file ending in the middle of the device.
  const std::uint32_t device = config.Here();
  config.Put32(device, 0);
  config.Put32(device + 4, name);
  config.SetLists(device, 0, device);
  const std::string error = "Error in address";
  std::string homeErrors, macroErrors;
  // Eight key lists, Action, Left, Right, two for volume, two for channels and Mute, and one more
  // error for the panel field. MACRO does not read Left and Right, which leaves six and one.
  for (int i = 0; i < 8 + 1; ++i) homeErrors += error;
  for (int i = 0; i < 6 + 1; ++i) macroErrors += error;
  EXPECT_EQ(ListConfig(config), "\n\nHOME(" + Hex8(device) + ") \"Cut\"" + homeErrors +
                                    "\n\nMACRO(" + Hex8(device) + ") \"Cut\"" + macroErrors);
}

TEST_F(DeviceWalk, AnEmptyFileReportsThreeBadListHeads) {
  // One error for each of the three list heads, and no device is listed after a head that could
  // not be read.
  EXPECT_EQ(ListBytes({}), "Error in addressError in addressError in address");
}

TEST_F(DeviceWalk, EndsDeviceAndPanelChainsThatComeBack) {
  const std::uint32_t panelB = config.Panel("B", {});
  const std::uint32_t panelA = config.Panel("A", {}, panelB);
  // B is written before A, so its link back can only be set now. With bit 31 set it must still be
  // recognised as A, while the message prints it as stored.
  config.Put32(panelB + kPanelNext, panelA | 0x80000000u);
  const std::uint32_t deviceB = config.DeviceRecord({"Y"});
  Device a{"X", deviceB};
  a.firstPanel = panelA;
  const std::uint32_t deviceA = config.DeviceRecord(a);
  config.Put32(deviceB + kDeviceNext, deviceA);
  config.SetLists(deviceA, 0, 0);
  // The panel loop ends only the panels of X. The walk goes on to Y, whose link back to X then
  // ends the HOME list with an error of its own.
  EXPECT_EQ(ListConfig(config),
            "\n\nHOME(" + Hex8(deviceA) +
                ") \"X\"\npanel \"A\"\npanel \"B\"\nError in panel list: " +
                Hex8(panelA | 0x80000000u) + " listed already\n\nHOME(" + Hex8(deviceB) +
                ") \"Y\"\n\nError in HOME list: " + Hex8(deviceA) + " listed already");
}

TEST_F(DeviceWalk, DoesNotEnterAFrameThatContainsItself) {
  // Frame A holds a button and frame B; B holds A again and a button. B,
  // referenced from the panel once more, is listed again in full there: it is
  // no longer open on the path, and then A inside it is not (only B is).
  const std::uint32_t frameB = config.Frame({FrameChild(0), ButtonChild(Button("In B", 2))});
  const std::uint32_t frameA = config.Frame({ButtonChild(Button("In A", 1)), FrameChild(frameB)});
  // This is the address of the record field in B's first child, written as 0 above because A did
  // not exist yet.
  config.Put32(frameB + kFrameChildren + kChildRecord, frameA);
  const std::uint32_t self = config.Frame({FrameChild(0)});
  config.Put32(self + kFrameChildren + kChildRecord, self);
  Device device{"TV"};
  device.firstPanel =
      config.Panel("Main", {FrameChild(frameA), FrameChild(self), FrameChild(frameB)});
  config.SetLists(config.DeviceRecord(device), 0, 0);
  const std::string text = ListConfig(config);
  const std::string inA = "\n\t\"In A\"" + CodeText(1);
  const std::string inB = "\n\t\"In B\"" + CodeText(2);
  // From the panel: A lists its button and enters B, where A is refused, then B's button follows.
  // The frame that holds only itself gives one error. B on its own enters A, whose button is
  // listed before B is refused inside it, and ends with its own button.
  EXPECT_EQ(text.substr(text.find("\npanel")),
            "\npanel \"Main\"" + inA + "\n\tError in frame: " + Hex8(frameA) + " contains itself" +
                inB + "\n\tError in frame: " + Hex8(self) + " contains itself" + inA +
                "\n\tError in frame: " + Hex8(frameB) + " contains itself" + inB);
}

// A path of 40 frames, whose innermost holds the third and the thirty-first
// again: both end there, whether the walk finds them among the first frames
// of the path or deeper. Listed again from the thirty-second, the thirty-first
// is no longer on the path: it is entered, deep in the path, and ends at the
// thirty-second, which is.
TEST_F(DeviceWalk, EndsAFrameThatComesBackAnywhereOnALongPath) {
  constexpr int kFrames = 40;
  std::uint32_t frames[kFrames];
  frames[kFrames - 1] = config.Frame({FrameChild(0), FrameChild(0), ButtonChild(Button("In", 7))});
  // Built from the innermost frame outwards, so each frame can hold the address of the next one
  // in. The index is the depth counted from 0: frames[2] is the third frame.
  for (int i = kFrames - 2; i >= 0; --i) frames[i] = config.Frame({FrameChild(frames[i + 1])});
  const std::uint32_t innermost = frames[kFrames - 1] + kFrameChildren + kChildRecord;
  config.Put32(innermost, frames[2]);
  // One entry further on is the second child of the innermost frame. Its third child, the button,
  // shows that the walk goes on after both errors.
  config.Put32(innermost + kChildEntrySize, frames[30]);
  Device device{"TV"};
  device.firstPanel = config.Panel("Main", {FrameChild(frames[0]), FrameChild(frames[31])});
  config.SetLists(config.DeviceRecord(device), 0, 0);
  const std::string text = ListConfig(config);
  auto cycle = [](std::uint32_t frame) {
    return "\n\tError in frame: " + Hex8(frame) + " contains itself";
  };
  const std::string in = "\n\t\"In\"" + CodeText(7);
  // The first visit has all 40 frames on its path, so both links are refused at once. The second
  // starts at frames[31]: frames[2] is not on that path, so it is entered and followed down to
  // frames[30], where frames[31] is refused. The link to frames[30] ends at the same frame, hence
  // the same error twice.
  EXPECT_EQ(text.substr(text.find("\npanel")), "\npanel \"Main\"" + cycle(frames[2]) +
                                                   cycle(frames[30]) + in + cycle(frames[31]) +
                                                   cycle(frames[31]) + in);
}

// A walk that called itself for each frame would need 17000 nested calls here. The one button at
// the bottom is the only text, so it appears only if the walk gets all the way down.
TEST_F(DeviceWalk, WalksFramesNestedDeeperThanAnyStack) {
  constexpr int kDepth = 17000;
  std::uint32_t frame = config.Frame({ButtonChild(Button("Deep", 5))});
  for (int i = 1; i < kDepth; ++i) frame = config.Frame({FrameChild(frame)});
  // The frames must fit into the image. Otherwise the test would fail for lack of room and say
  // nothing about depth.
  ASSERT_LE(config.Here(), kConfigImageSize);
  Device device{"TV"};
  device.firstPanel = config.Panel("Main", {FrameChild(frame)});
  config.SetLists(config.DeviceRecord(device), 0, 0);
  const std::string text = ListConfig(config);
  EXPECT_EQ(text.substr(text.find("\npanel")), "\npanel \"Main\"\n\t\"Deep\"" + CodeText(5));
}

}  // namespace
}  // namespace cfgtest
