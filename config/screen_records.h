#pragma once
// What devices, frames and buttons hold for the screen beyond what the text
// listing reads: icons, fonts, colours, a button's ID tag and its four
// states. Read without error reports: fields past the loaded bytes read 0.
#include <cstdint>

#include "config/config_image.h"
#include "config/ir_code_record.h"
#include "config/record_layout.h"
#include "config/screen_colours.h"
#include "config/screen_format.h"

// Icon fields hold the icon record's address with bit 31 cleared, 0 for
// none (see IconReader).
struct DeviceScreen {
  std::uint32_t unselectedIcon = 0;
  std::uint32_t selectedIcon = 0;
};

struct FrameScreen {
  LabelRead name;                // drawn as the frame's label
  std::uint32_t icon = 0;        // its background picture, whose size replaces the record's
  std::uint8_t fontSize = 0;     // the code as stored: see FontPoints
  std::uint8_t textOptions = 0;  // colour-screen records only, else 0
  ElementColours colours;
};

// A button is active when it has actions; selected while it is pressed. With
// nothing pressed it shows kActiveUnselected if active, kInactiveUnselected
// if not, icon and colours alike.
enum ButtonState {
  kInactiveUnselected,
  kInactiveSelected,
  kActiveUnselected,
  kActiveSelected,
};

// "inactive_unselected", "inactive_selected", "active_unselected",
// "active_selected".
const char* ButtonStateName(int state);

struct ButtonScreen {
  LabelRead idTag;  // not drawn
  std::uint8_t fontSize = 0;
  std::uint8_t textOptions = 0;
  bool active = false;
  std::uint32_t icons[kButtonStates] = {};
  ElementColours colours[kButtonStates];

  ButtonState ShownState() const { return active ? kActiveUnselected : kInactiveUnselected; }
};

DeviceScreen ReadDeviceScreen(const ConfigImage& image, std::uint32_t device);
FrameScreen ReadFrameScreen(const ConfigImage& image, const RecordLayout& layout,
                            std::uint32_t frame);
ButtonScreen ReadButtonScreen(const ConfigImage& image, const RecordLayout& layout,
                              std::uint32_t button);
// Whether the panel's name field marks it hidden.
bool PanelHidden(const ConfigImage& image, std::uint32_t panel);

// The label's font size in points for a font size code: 0 for none (no
// label is drawn), 8 to 18 for codes 1 to 6, 8 for any other code.
int FontPoints(std::uint8_t fontSize);
// The alignment of a label's lines: "centre", "left" or "right".
const char* TextAlignmentName(std::uint8_t textOptions);
