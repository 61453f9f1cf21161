/*
 * Builds one complete configuration in a chosen layout: a home device, a TV, an amplifier, a
 * macro, timers, and icons in several encodings. Records refer to each other by address, so Build
 * works from the inside out: icons first, then codes, action lists, buttons, frames and panels,
 * then the devices that hold them. The TV is the exception, because its panels' jumps name the TV
 * itself; its device record is made first and gets its first panel later. All steps write into the
 * one ConfigBuilder, and the checksum is added at the end.
 */
#include "tests/support/screens_config.h"

#include "config/screen_format.h"
#include "config/screen_records.h"
#include "tests/support/icon_pictures.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {

namespace {

// Grey levels and palette indexes the screens use.
constexpr std::uint8_t kBlack = 0, kDarkGrey = 1, kLightGrey = 2, kWhite = 3;
constexpr std::uint8_t kPaletteBlack = 0, kPaletteWhite = 215, kPaletteRed = 5;
constexpr std::uint8_t kPaletteYellow = 35, kPaletteNavy = 229, kPaletteBlue = 220;
constexpr std::uint8_t kPaletteSky = 217, kPaletteGrey = 245;

// Minutes after midnight.
constexpr std::uint16_t Clock(int hour, int minute) {
  // 7:30 becomes 7 * 60 + 30 = 450 and 22:00 becomes 1320. The arguments are not checked.
  return static_cast<std::uint16_t>(hour * 60 + minute);
}
// Bits 0 to 4 are the five weekdays and bit 5 is Saturday. The weekly flag is set for the weekdays
// but not for Saturday, so the two timers differ in that as well.
constexpr std::uint8_t kWeekdays = 0x1F | kTimerWeekly;
constexpr std::uint8_t kSaturday = 0x20;

// A beep's code: duration in 10 ms, frequency in Hz, duty cycle in percent.
constexpr std::uint32_t BeepCode(std::uint32_t milliseconds, std::uint32_t hz, std::uint32_t duty) {
  // 250 ms, 1000 Hz and 50 percent give 25 << 24 | 1000 << 8 | 50 = 0x1903E832. The duration must
  // stay below 2560 ms and the frequency below 65536 Hz, or their bits leave their fields;
  // milliseconds below a full ten are dropped.
  return (milliseconds / 10) << 24 | hz << 8 | duty;
}

// The size of the shared button icons and the default size of a button, so that the two match.
constexpr std::uint16_t kButtonWidth = 60;
constexpr std::uint16_t kButtonHeight = 40;

// Collects the file in config_ and remembers the addresses of the shared icons. Build adds to
// config_ each time it runs, so a builder is used for one file.
class ScreensBuilder {
 public:
  // colour_ is about which colour values the frames and buttons get, so it is also true for
  // Marantz devices with colour frames, but not for plain Marantz ones.
  explicit ScreensBuilder(Layout layout)
      : layout_(layout),
        colour_(layout == Layout::kColour || layout == Layout::kMarantzColourFrames),
        config_(layout, RecordSizes::kFull) {}

  ConfigBuilder Build();

 private:
  // Callers give both a grey pair and a palette pair, and the layout decides which is used. That
  // way each look is written once for all layouts.
  std::uint32_t Colours(std::uint8_t foreground, std::uint8_t background, std::uint8_t paletteFore,
                        std::uint8_t paletteBack) const {
    return colour_ ? ColourWord(paletteFore, paletteBack) : GreyColourByte(foreground, background);
  }
  // The NEC frame carries each byte with its complement: 4 goes with 251, and command 8 with 255 -
  // 8 = 247. Returns the code record's address, which action lists then refer to.
  std::uint32_t Nec(const std::string& name, std::uint8_t command) {
    return config_.IrCodeRecord(
        LearnedCode(name, 38.0, NecFrame(4, 251, command, 255 - command), NecRepeatFrame()));
  }
  // A button of the shared bevelled icons in all four states.
  ButtonLook Bevelled(std::uint8_t fontSize) const {
    // Copies the icon addresses as they are now, so MakeIcons has to run before the first call.
    ButtonLook look;
    look.fontSize = fontSize;
    // Indexed by state number, so the order must follow the state constants: the flat icons serve
    // the two inactive states, the raised and pressed ones the active states.
    const std::uint32_t icons[] = {flat_, flatPressed_, raised_, pressed_};
    for (int state = 0; state < kButtonStates; ++state) look.icons[state] = icons[state];
    look.colours[kInactiveUnselected] = Colours(kDarkGrey, kWhite, kPaletteGrey, kPaletteWhite);
    look.colours[kInactiveSelected] = Colours(kWhite, kDarkGrey, kPaletteWhite, kPaletteGrey);
    look.colours[kActiveUnselected] = Colours(kBlack, kLightGrey, kPaletteBlack, kPaletteSky);
    look.colours[kActiveSelected] = Colours(kWhite, kBlack, kPaletteWhite, kPaletteNavy);
    return look;
  }
  // A button of colours alone: its box is filled with the background.
  ButtonLook Plain(std::uint8_t fontSize, std::uint8_t textOptions) const {
    // The icons are left at their defaults; the four states are told apart by their colours.
    ButtonLook look;
    look.fontSize = fontSize;
    // Alignment options are written for colour frames only; the grey layouts get 0 whatever the
    // caller asks for.
    look.textOptions = colour_ ? textOptions : 0;
    look.colours[kInactiveUnselected] = Colours(kBlack, kWhite, kPaletteBlack, kPaletteWhite);
    look.colours[kInactiveSelected] = Colours(kWhite, kBlack, kPaletteWhite, kPaletteBlack);
    look.colours[kActiveUnselected] = Colours(kWhite, kDarkGrey, kPaletteYellow, kPaletteBlue);
    look.colours[kActiveSelected] = Colours(kDarkGrey, kWhite, kPaletteBlue, kPaletteYellow);
    return look;
  }
  std::uint32_t Button(const std::string& name, std::uint32_t actions, const ButtonLook& look,
                       std::uint16_t width = kButtonWidth, std::uint16_t height = kButtonHeight) {
    return config_.Button(name, actions, width, height, look);
  }
  // A title frame: its icon's size is the frame's.
  std::uint32_t Title(const std::string& name) {
    // The 240 by 24 given below has to match the size titleBar_ is drawn with in MakeIcons. Each
    // call makes a new frame, though all of them share that icon.
    FrameLook look;
    look.name = name;
    look.icon = titleBar_;
    look.fontSize = 4;
    look.colours = Colours(kWhite, kBlack, kPaletteWhite, kPaletteNavy);
    return config_.Frame({}, 240, 24, look);
  }
  void MakeIcons();
  // Addresses that Build needs later: main for the TV's first panel and for jumps, powerButton for
  // the macro's alias.
  struct TvPanelsMade {
    std::uint32_t main;
    std::uint32_t powerButton;
  };
  TvPanelsMade TvPanels(std::uint32_t tvDevice, std::uint32_t power);

  const Layout layout_;
  const bool colour_;
  ConfigBuilder config_;
  // Record addresses inside config_, 0 until MakeIcons has added the icons.
  std::uint32_t flat_ = 0, flatPressed_ = 0, raised_ = 0, pressed_ = 0;
  std::uint32_t blueButton_ = 0, titleBar_ = 0, homeIcon_ = 0, homeSelected_ = 0, tvIcon_ = 0;
};

// Every encoding: 2 levels for the inactive states, 4 levels plain and
// compressed for the active ones, 256 colours plain for the title bar and
// compressed for a blue button and the TV's device icon.
void ScreensBuilder::MakeIcons() {
  // The 2-level encoding leaves room for two different levels, here white and dark grey; the
  // pressed icon below swaps them.
  flat_ = AddIcon(config_, IconEncoding::kGrey2,
                  Bevel(kButtonWidth, kButtonHeight, kWhite, kWhite, kDarkGrey, 1));
  flatPressed_ = AddIcon(config_, IconEncoding::kGrey2,
                         Bevel(kButtonWidth, kButtonHeight, kDarkGrey, kDarkGrey, kWhite, 1));
  raised_ = AddIcon(config_, IconEncoding::kGrey4,
                    Bevel(kButtonWidth, kButtonHeight, kWhite, kLightGrey, kBlack));
  pressed_ = AddIcon(config_, IconEncoding::kGrey4Compressed,
                     Bevel(kButtonWidth, kButtonHeight, kBlack, kDarkGrey, kWhite));
  // Drawn at button size because the amplifier's Tuner button uses it as its icon.
  blueButton_ = AddIcon(config_, IconEncoding::kColour256Compressed,
                        Bands(kButtonWidth, kButtonHeight, {kPaletteNavy, 216, 217, kPaletteBlue}));
  titleBar_ =
      AddIcon(config_, IconEncoding::kColour256, Bands(240, 24, {kPaletteNavy, 221, 222, 223}));
  // The home device's two icons share the size 32 by 24 but use different encodings, so one device
  // covers both the compressed and the plain 4-level form.
  homeIcon_ = AddIcon(config_, IconEncoding::kGrey4Compressed,
                      Bevel(32, 24, kWhite, kLightGrey, kBlack, 1));
  homeSelected_ =
      AddIcon(config_, IconEncoding::kGrey4, Bevel(32, 24, kBlack, kDarkGrey, kWhite, 1));
  tvIcon_ = AddIcon(config_, IconEncoding::kColour256Compressed,
                    Bands(32, 24, {kPaletteBlack, kPaletteRed, kPaletteYellow}));
}

// TV: a main panel with a frame of digits in every font size, a navigation
// panel of special jumps and a hidden service panel.
ScreensBuilder::TvPanelsMade ScreensBuilder::TvPanels(std::uint32_t tvDevice, std::uint32_t power) {
  // Makes the panels in reverse order, because each one is given the address of the next: Service
  // ends the chain, Navigate links to it, and Main links to Navigate. The TV's record must exist
  // already, since the jumps on Main name it.
  const std::uint32_t reset = Nec("Reset", 40);
  ButtonLook resetLook = Plain(2, 0);
  resetLook.idTag = "service";
  // The Reset button's list mixes action types: a beep and a delay come before the action of type
  // 1, which refers to the IR code.
  const std::uint32_t service = config_.Panel(
      "Service", {FrameChild(Title("Service"), 0, 0),
                  ButtonChild(Button("Reset",
                                     config_.Actions({{kActionTypeBeep, BeepCode(250, 1000, 50)},
                                                      {kActionTypeDelay, 500},
                                                      {1, reset}}),
                                     resetLook, 200, 40),
                              20, 90)});
  // The panel keeps its place at the end of the chain, and the Service button on Main still jumps
  // to it.
  config_.HidePanel(service);

  // Builds a button whose jump has a special value such as 0xBBBBBBBB where other jumps have a
  // panel's address, and names no device.
  auto special = [this](const std::string& name, std::uint32_t target, std::uint16_t x,
                        std::uint16_t y) {
    return ButtonChild(Button(name, config_.Actions({{kActionTypeJump, target}}), Plain(3, 0)), x,
                       y);
  };
  const std::uint32_t navigate =
      config_.Panel("Navigate",
                    {FrameChild(Title("Navigate"), 0, 0), special("Forward", 0xBBBBBBBB, 20, 40),
                     special("Back", 0xCCCCCCCC, 90, 40), special("Down", 0xDDDDDDDD, 160, 40),
                     special("Up", 0xEEEEEEEE, 20, 100), special("Mouse", 0xFFFFFFFF, 90, 100)},
                    service);

  std::vector<Child> digits;
  // The digit sets the label, the font size and the command, and places the button in rows of
  // three. Digit 5 gets font size 5, command 21, x = 4 % 3 * 70 = 70 and y = 4 / 3 * 45 = 45.
  for (std::uint8_t digit = 1; digit <= 6; ++digit) {
    const std::string name(1, static_cast<char>('0' + digit));
    const std::uint32_t code = Nec(name, static_cast<std::uint8_t>(16 + digit));
    digits.push_back(ButtonChild(Button(name, config_.IrActions({code}), Bevelled(digit)),
                                 static_cast<std::uint16_t>((digit - 1) % 3 * 70),
                                 static_cast<std::uint16_t>((digit - 1) / 3 * 45)));
  }
  FrameLook digitsLook;
  digitsLook.colours = Colours(kBlack, kLightGrey, kPaletteBlack, kPaletteSky);
  // Just holds the grid: the third column ends at 140 + 60 = 200 and the second row at 45 + 40 =
  // 85.
  const std::uint32_t digitFrame = config_.Frame(digits, 200, 85, digitsLook);
  FrameLook keysLook;
  keysLook.name = "Keys";
  keysLook.fontSize = 1;
  keysLook.textOptions = kTextAlignLeft;
  keysLook.colours = Colours(kWhite, kDarkGrey, kPaletteWhite, kPaletteBlue);
  // A frame inside a frame, so that nesting is covered. Placed at 10, 20, the inner one ends at
  // 210 and 105, within the 220 by 115 of the outer one.
  const std::uint32_t keys = config_.Frame({FrameChild(digitFrame, 10, 20)}, 220, 115, keysLook);

  ButtonLook powerLook = Bevelled(3);
  powerLook.idTag = "power";
  ButtonLook nextLook = Plain(2, kTextAlignRight);
  // The label is the single byte 0xA5, one that the reference walk writes as "Power Toggle". The
  // address is kept because the macro refers to this button.
  const std::uint32_t powerButton =
      Button(std::string(1, '\xA5'), config_.IrActions({power}), powerLook);
  // Made last because its buttons jump to Service and Navigate, whose addresses have to be known.
  // These jumps name the panel and also the device it belongs to.
  const std::uint32_t main = config_.Panel(
      "Main",
      {FrameChild(Title("Television"), 0, 0), ButtonChild(powerButton, 10, 30),
       ButtonChild(
           Button("Service", config_.Actions({{kActionTypeJump, service, tvDevice}}), Plain(1, 0)),
           90, 30),
       ButtonChild(
           Button("Next", config_.Actions({{kActionTypeJump, navigate, tvDevice}}), nextLook), 170,
           30),
       FrameChild(keys, 10, 90)},
      navigate);
  return {main, powerButton};
}

ConfigBuilder ScreensBuilder::Build() {
  config_.SetVersion("cfgshow screens");
  // Comes before any button, title or device, since those copy the icon addresses.
  MakeIcons();
  // Not the opposite of colour_: the Marantz layout with colour frames sets both.
  const bool marantz = layout_ == Layout::kMarantz || layout_ == Layout::kMarantzColourFrames;

  // The TV and the amplifier, each with hard keys and panels; the TV's
  // panels are made once its record's address is known.
  const std::uint32_t power = Nec("Power", 8);
  const std::uint32_t volumeUp = Nec("Vol+", 2);
  const std::uint32_t volumeDown = Nec("Vol-", 3);
  const std::uint32_t mute = Nec("Mute", 9);
  // Shares its name with the TV's Vol+ but is an RC5 code at another carrier frequency, so the two
  // can be told apart by more than their label.
  const std::uint32_t ampVolumeUp =
      config_.IrCodeRecord(LearnedCode("Vol+", 36.0, Rc5Frame(true, 16, 16)));
  const std::uint32_t tuner = config_.IrCodeRecord(
      LearnedCode("Tuner", 38.0, DenonFrame(8, 69, false), DenonFrame(8, 69, true)));
  // Sets an icon and colours for the active unselected state alone; the other three states keep
  // the defaults of ButtonLook.
  ButtonLook tunerLook;
  tunerLook.fontSize = 3;
  tunerLook.icons[kActiveUnselected] = blueButton_;
  tunerLook.colours[kActiveUnselected] = Colours(kWhite, kBlack, kPaletteWhite, kPaletteNavy);
  ButtonLook infoLook = Bevelled(2);  // no actions: inactive
  const std::uint32_t ampPanel = config_.Panel(
      "Amp", {FrameChild(Title("Amplifier"), 0, 0),
              ButtonChild(Button("Tuner", config_.IrActions({tuner}), tunerLook), 20, 40),
              ButtonChild(Button("Info", 0, infoLook), 90, 40)});
  // The amplifier is made before the TV because the TV's record links to it as the next device.
  Device amp{"Amp"};
  amp.volumeUp = config_.IrActions({ampVolumeUp});
  // The same code record as on the Tuner button, reached here from the device's own action list.
  amp.action = config_.IrActions({tuner});
  amp.firstPanel = ampPanel;
  const std::uint32_t ampDevice = config_.DeviceRecord(amp);

  Device tv{"TV", ampDevice};
  tv.volumeUp = config_.IrActions({volumeUp});
  tv.volumeDown = config_.IrActions({volumeDown});
  tv.mute = config_.IrActions({mute});
  tv.unselectedIcon = tvIcon_;
  // The record is written without a first panel, as the panels need its address first;
  // SetFirstPanel fills the link in afterwards.
  const std::uint32_t tvDevice = config_.DeviceRecord(tv);
  const TvPanelsMade tvPanels = TvPanels(tvDevice, power);
  const std::uint32_t tvMain = tvPanels.main;
  config_.SetFirstPanel(tvDevice, tvMain);

  // The macro: runs the TV's power button's code, waits, runs the
  // amplifier's own actions, beeps and starts a timer.
  const std::uint32_t morning = config_.Timer(
      {0, kSaturday, Clock(22, 0), 0, 0, {kActionTypeBeep, BeepCode(100, 2000, 25)}, {0}});
  // Links to the Saturday timer, so the chain is weekdays and then morning. It starts at 7:00
  // (420) with a jump to the TV's main panel and ends at 7:30 (450) with the power code.
  const std::uint32_t weekdays = config_.Timer({morning,
                                                kWeekdays,
                                                Clock(7, 0),
                                                kWeekdays,
                                                Clock(7, 30),
                                                {kActionTypeJump, tvMain, tvDevice},
                                                {1, power}});
  // Takes the head of the chain; the Saturday timer is reached through it.
  config_.SetTimers(weekdays);
  // Vol+ is the hard key of code 3 on grey and colour devices, 6 on Marantz ones.
  const std::uint32_t volumeUpKey = marantz ? 6 : 3;
  Device watch{"Watch TV"};
  // The aliases refer to a button, a device and a hard key of other records instead of repeating
  // their codes, so all of those, and the timer, have to be made before this list.
  watch.action = config_.Actions({{kActionTypeButtonAlias, tvPanels.powerButton, tvDevice},
                                  {kActionTypeDelay, 1500},
                                  {kActionTypeDeviceAlias, 0, ampDevice},
                                  {kActionTypeKeyAlias, volumeUpKey, ampDevice},
                                  {kActionTypeBeep, BeepCode(250, 1000, 50)},
                                  {kActionTypeTimer, weekdays}});
  const std::uint32_t macro = config_.DeviceRecord(watch);

  // Home: a welcome panel of jumps and aliases.
  const std::uint32_t welcome = config_.Panel(
      "Welcome",
      {FrameChild(Title("Welcome"), 0, 0),
       ButtonChild(
           Button("TV", config_.Actions({{kActionTypeJump, tvMain, tvDevice}}), Bevelled(3)), 20,
           40),
       ButtonChild(Button("Amp", config_.Actions({{kActionTypeMarantzJump, ampPanel, ampDevice}}),
                          Bevelled(3)),
                   90, 40),
       ButtonChild(
           Button("Watch\nTV", config_.Actions({{kActionTypeDeviceAlias, 0, macro}}), Plain(2, 0)),
           160, 40),
       ButtonChild(
           Button("Louder", config_.Actions({{kActionTypeKeyAlias, volumeUpKey, ampDevice}}),
                  Plain(1, kTextAlignLeft), 130, 30),
           20, 100)});
  // The home device comes after the others because its panel's jumps and aliases name the TV, the
  // amplifier and the macro. It is the one device here with a selected icon as well as an
  // unselected one.
  Device home{"Home"};
  home.firstPanel = welcome;
  home.unselectedIcon = homeIcon_;
  home.selectedIcon = homeSelected_;
  home.attributes = 0x01;  // read-only
  const std::uint32_t homeDevice = config_.DeviceRecord(home);

  // The panel passed along is a new one without children, which also covers an empty panel.
  config_.SetAttributes(kAttributeHomeReadOnly, config_.Panel("Macro", {}));
  // Each list is given by its first record, so the amplifier is not named here: it follows the TV
  // through the link in the TV's record.
  config_.SetLists(homeDevice, tvDevice, macro);
  // Stays the last change to the file, since a checksum stands for the bytes written before it.
  config_.AppendChecksum();
  return config_;
}

}  // namespace

// Each call starts from a new builder, so files of different layouts share no records.
ConfigBuilder BuildScreensConfig(Layout layout) { return ScreensBuilder(layout).Build(); }

}  // namespace cfgtest
