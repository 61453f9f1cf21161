// The bundled screens example: the committed file is the builder's, it holds
// everything it is made to show, and every reader of the screens copes with
// it cut at any length.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "config/file_header.h"
#include "config/icon_reader.h"
#include "config/timer_list.h"
#include "tests/support/file_bytes.h"
#include "tests/support/screen_capture.h"
#include "tests/support/screens_config.h"

namespace cfgtest {
namespace {

// Any change to what BuildScreensConfig writes by default, even of one byte, fails here until the
// committed file is written again.
TEST(ScreensExample, GeneratorWritesTheCommittedFile) {
  const ConfigBuilder example = BuildScreensConfig();
  const auto& bytes = example.Bytes();
  EXPECT_EQ(ReadFileBytes(std::string(CFGSHOW_EXAMPLES_DIR) + "/screens.ccf"),
            std::string(bytes.begin(), bytes.end()))
      << "regenerate with: make_screens_example examples/screens.ccf";
}

// Findings are gathered over the whole walk in sets and flags, so it doesn't matter which button,
// frame or timer supplies a case. Both layouts must supply all of them.
TEST(ScreensExample, HoldsEveryEncodingStateAndActionType) {
  for (Layout layout : {Layout::kColour, Layout::kGrey}) {
    SCOPED_TRACE(static_cast<int>(layout));
    const auto image = ImageOf(BuildScreensConfig(layout).Bytes());
    ScreenCapture capture;
    CaptureScreens(*image, capture);

    IconReader icons(*image);
    std::set<IconEncoding> encodings;
    for (std::uint32_t address : capture.IconAddresses()) {
      const Icon& icon = *icons.At(address);
      EXPECT_TRUE(icon.Good()) << IconFaultMessage(icon);
      encodings.insert(icon.encoding);
    }
    EXPECT_EQ(encodings.size(), 5u);

    bool allFourStates = false, inactiveWithIcon = false, framedIconAndLabel = false;
    for (const ButtonEvent& button : capture.buttons) {
      const ButtonScreen& screen = button.screen;
      allFourStates |= screen.icons[0] != 0 && screen.icons[1] != 0 && screen.icons[2] != 0 &&
                       screen.icons[3] != 0;
      // The icon must be in the state the button really shows; one in a state that an inactive
      // button never displays would not count.
      inactiveWithIcon |= !screen.active && screen.icons[screen.ShownState()] != 0;
    }
    for (const FrameEvent& frame : capture.frames) {
      framedIconAndLabel |= frame.screen.icon != 0 && frame.screen.name.label.length > 0 &&
                            frame.screen.fontSize != 0;
    }
    EXPECT_TRUE(allFourStates);
    EXPECT_TRUE(inactiveWithIcon);
    EXPECT_TRUE(framedIconAndLabel);
    bool hidden = false;
    for (const PanelEvent& panel : capture.panels) hidden |= panel.hidden;
    EXPECT_TRUE(hidden);

    // The types come from two places, the actions met on the walk and the start and end actions of
    // the timers, which the walk does not report here. Only together do they have to cover 0 to 9.
    std::set<int> types;
    for (const OtherActionEvent& action : capture.actions) types.insert(action.type);
    const TimerList timers = ReadTimers(*image, ReadHeaderFields(*image));
    EXPECT_EQ(timers.timers.size(), 2u);
    for (const Timer& timer : timers.timers) {
      types.insert(timer.startAction.type);
      types.insert(timer.endAction.type);
    }
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  }
}

TEST(ScreensExample, EveryReaderCopesWithTheFileCutAtAnyLength) {
  const std::vector<std::uint8_t> whole = BuildScreensConfig().Bytes();
  const ScreenReadFigures all = ReadAllScreens(*ImageOf(whole));
  EXPECT_EQ(all.icons, all.goodIcons);
  EXPECT_EQ(all.timers, 2u);
  // One image is loaded again for every length, so a result left over from an earlier load could
  // also show up in the figures.
  auto image = std::make_unique<ConfigImage>();
  // The lengths run from the empty file to one byte short of the whole, so every record is cut at
  // each of its bytes.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    image->Load(whole.data(), size);
    const ScreenReadFigures cut = ReadAllScreens(*image);
    // A cut may lose icons or timers but never add any. The assertion stops at the first length
    // that breaks this.
    ASSERT_LE(cut.goodIcons, all.goodIcons) << size;
    ASSERT_LE(cut.timers, all.timers) << size;
  }
}

}  // namespace
}  // namespace cfgtest
