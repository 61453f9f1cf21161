/*
 * Reads the screen fields of device, frame and button records straight from the loaded image, each
 * at a fixed offset from the record's address. The record layout decides whether colours are grey
 * bytes or colour words and whether a text option byte is read. Font and text option codes are
 * returned as stored, and FontPoints and TextAlignmentName translate them afterwards.
 */
#include "config/screen_records.h"

#include <iterator>

#include "config/file_format.h"

namespace {

constexpr int kFontPoints[] = {0, 8, 10, 12, 14, 16, 18};
constexpr int kDefaultFontPoints = 8;

std::uint32_t IconField(const ConfigImage& image, std::uint32_t field) {
  return image.Value(field, 4) & kAddressMask;
}

// Fills in the label alone; the other members of LabelRead keep their initial values.
LabelRead SilentLabel(const ConfigImage& image, std::uint32_t field) {
  LabelRead read;
  read.label = image.LabelAt(image.Value(field, 4));
  return read;
}

ElementColours ColoursAt(const ConfigImage& image, bool colourRecords, std::uint32_t field) {
  return colourRecords ? PaletteColours(image.Value(field, 4))
                       : GreyColours(static_cast<std::uint8_t>(image.Value(field, 1)));
}

}  // namespace

const char* ButtonStateName(int state) {
  static const char* const kNames[kButtonStates] = {"inactive_unselected", "inactive_selected",
                                                    "active_unselected", "active_selected"};
  // A state out of range gives an empty string, not null.
  return state >= 0 && state < kButtonStates ? kNames[state] : "";
}

DeviceScreen ReadDeviceScreen(const ConfigImage& image, std::uint32_t device) {
  return {IconField(image, device + kDeviceUnselectedIcon),
          IconField(image, device + kDeviceSelectedIcon)};
}

FrameScreen ReadFrameScreen(const ConfigImage& image, const RecordLayout& layout,
                            std::uint32_t frame) {
  FrameScreen screen;
  screen.name = SilentLabel(image, frame + kFrameName);
  screen.icon = IconField(image, frame + kFrameIcon);
  screen.fontSize = image.Peek(frame + kFrameFontSize);
  // With a grey layout the options stay 0, which TextAlignmentName reports as "centre".
  if (layout.colourRecords) screen.textOptions = image.Peek(frame + kColourFrameTextOptions);
  screen.colours = ColoursAt(image, layout.colourRecords, frame + kFrameColours);
  return screen;
}

ButtonScreen ReadButtonScreen(const ConfigImage& image, const RecordLayout& layout,
                              std::uint32_t button) {
  ButtonScreen screen;
  screen.idTag = SilentLabel(image, button + kButtonIdTag);
  screen.fontSize = image.Peek(button + kButtonFontSize);
  if (layout.colourRecords) screen.textOptions = image.Peek(button + kColourButtonTextOptions);
  const std::uint32_t actions = image.Value(button + kButtonActions, 4) & kAddressMask;
  // Address 0 means no action list. Without that test the count would be taken from the bytes of
  // the file header, which starts there. A list that is present but holds no actions leaves the
  // button inactive too.
  screen.active = actions != 0 && image.Peek(actions + kActionCount) >= 1;
  // Colours lie one byte apart in grey records and four in colour ones: state 2 is at offset 36 or
  // 42. The icons before them are 4 bytes each in both layouts.
  const std::uint32_t colourWidth = layout.colourRecords ? 4 : 1;
  for (int state = 0; state < kButtonStates; ++state) {
    const std::uint32_t i = static_cast<std::uint32_t>(state);
    screen.icons[state] = IconField(image, button + kButtonIcons + 4 * i);
    screen.colours[state] =
        ColoursAt(image, layout.colourRecords, button + kButtonColours + colourWidth * i);
  }
  return screen;
}

bool PanelHidden(const ConfigImage& image, std::uint32_t panel) {
  return (image.Value(panel + kPanelName, 4) & kPanelHiddenFlag) != 0;
}

int FontPoints(std::uint8_t fontSize) {
  // The bound is the table's own size, so a size added there is accepted without a change here.
  return fontSize < std::size(kFontPoints) ? kFontPoints[fontSize] : kDefaultFontPoints;
}

const char* TextAlignmentName(std::uint8_t textOptions) {
  // Only the two low bits count, so 0x82, right-aligned with wrapping, gives "right". Both 0 and 3
  // fall to the default.
  switch (textOptions & kTextAlignmentMask) {
    case kTextAlignLeft:
      return "left";
    case kTextAlignRight:
      return "right";
    default:
      return "centre";
  }
}
