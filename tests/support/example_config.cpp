/*
 * Builds a small living-room setup in a ConfigBuilder and returns that builder. The records are
 * made from the bottom up: the number returned for a code goes into an action, the action into a
 * button, the button into a panel and the panel into a device. A record must therefore exist
 * before the one that refers to it, which sets the order of the statements. The layout changes the
 * builder and some keys of the TV; the other devices are the same in each layout.
 */
#include "tests/support/example_config.h"

#include "tests/support/signal_builder.h"

namespace cfgtest {

namespace {

std::uint32_t Code(ConfigBuilder& config, const IrCode& code) { return config.IrCodeRecord(code); }

std::uint32_t NecCode(ConfigBuilder& config, const std::string& name, std::uint8_t command) {
  // The second and fourth bytes are complements of the first and third: 4 + 251 = 255, and command
  // 8 for Power gives the bytes 4, 251, 8, 247. A new command needs just its own number.
  return Code(config,
              LearnedCode(name, 38.0, NecFrame(4, 251, command, 255 - command), NecRepeatFrame()));
}

// Buttons and frames are laid out on the grey screen's 240 x 220 points.
std::uint32_t IrButton(ConfigBuilder& config, const std::string& name, std::uint32_t code,
                       std::uint16_t width = 100, std::uint16_t height = 40) {
  // The button gets an action list of its own holding this single code, so two buttons may share a
  // code record, as tvInput and tvPower do below.
  return config.Button(name, config.IrActions({code}), width, height);
}

}  // namespace

ConfigBuilder BuildExampleConfig(Layout layout) {
  ConfigBuilder config(layout);
  // Count and character make a string of exactly one byte, 0xA5, which lies outside ASCII.
  const std::string powerGlyph(1, '\xA5');

  // TV: NEC, device 4.
  const std::uint32_t tvPower = NecCode(config, "Power", 8);
  const std::uint32_t tvVolumeDown = NecCode(config, "Vol-", 3);
  const std::uint32_t tvVolumeUp = NecCode(config, "Vol+", 2);
  const std::uint32_t tvChannelDown = NecCode(config, "Ch-", 1);
  const std::uint32_t tvChannelUp = NecCode(config, "Ch+", 0);
  const std::uint32_t tvMute = NecCode(config, "Mute", 9);
  const std::uint32_t tvInput = NecCode(config, "Input", 11);
  // Two buttons 60 wide at x 0 and 70 leave a gap of 10 and end at 130, the width given to the
  // frame.
  const std::uint32_t tvDigits =
      config.Frame({ButtonChild(IrButton(config, "1", NecCode(config, "1", 17), 60, 40), 0, 0),
                    ButtonChild(IrButton(config, "2", NecCode(config, "2", 18), 60, 40), 70, 0)},
                   130, 40);
  // A frame within a frame: the digits cover x 10 to 140, and the Input button starts at 150 and
  // ends at 210, inside the width of 220. The third child is neither a button nor a frame.
  const std::uint32_t tvKeypad =
      config.Frame({FrameChild(tvDigits, 10, 10),
                    ButtonChild(IrButton(config, "Input", tvInput, 60, 40), 150, 10),
                    OtherChild(3, 0x1F40, 120, 48)},
                   220, 110);
  // Made before the main panel, which takes this panel's number as its last argument. Its button
  // has an action that refers to no code.
  const std::uint32_t tvMenuPanel = config.Panel(
      "Menu", {ButtonChild(config.Button("Back", config.Actions({{2, 0}}), 80, 40), 80, 90)});
  // The keypad, 220 x 110 at 10, 90, reaches 230 and 200 and so stays within the 240 x 220 screen.
  const std::uint32_t tvMainPanel =
      config.Panel("Main",
                   {ButtonChild(IrButton(config, powerGlyph, tvPower, 60, 40), 90, 20),
                    FrameChild(tvKeypad, 10, 90)},
                   tvMenuPanel);

  // VCR and amplifier: Sony 12 and 20 bit, RC5, Denon.
  const std::uint32_t vcrPlay =
      Code(config, LearnedCode("Play", 40.0, SonyFrame(12, 26, 11), SonyFrame(12, 26, 11)));
  // The 20-bit frame takes a third number, 73. The same frame is passed twice, the second time
  // where NecCode passes its repeat frame.
  const std::uint32_t vcrStop =
      Code(config, LearnedCode("Stop", 40.0, SonyFrame(20, 24, 26, 73), SonyFrame(20, 24, 26, 73)));
  const std::uint32_t ampVolumeUp = Code(config, LearnedCode("Vol+", 36.0, Rc5Frame(true, 16, 16)));
  const std::uint32_t ampTuner =
      Code(config, LearnedCode("Tuner", 38.0, DenonFrame(8, 69, false), DenonFrame(8, 69, true)));
  const std::uint32_t vcrPanel = config.Panel(
      "Transport", {ButtonChild(IrButton(config, std::string(1, '\x87'), vcrPlay, 90, 50), 20, 85),
                    ButtonChild(IrButton(config, "Stop", vcrStop, 90, 50), 130, 85)});
  // The second button has an empty action list, the case of a button that sends nothing.
  const std::uint32_t ampPanel = config.Panel(
      "Amp", {ButtonChild(IrButton(config, "Tuner", ampTuner, 200, 40), 20, 40),
              ButtonChild(config.Button("No code", config.Actions({}), 200, 40), 20, 130)});

  // Satellite, DVD, cable box and an old box without carrier.
  const std::uint32_t satGuide =
      Code(config, LearnedCode("Guide", 38.0, JvcFrame(3, 21, true), JvcFrame(3, 21, false)));
  const std::uint32_t dvdOpen =
      Code(config, LearnedCode("Open", 37.0, PanasonicFrame({2, 32, 176, 0, 1, 177})));
  const std::uint32_t cableGuide = Code(config, LearnedCode("Guide", 58.0, RcaFrame(5, 48)));
  const std::uint32_t oldBoxUp =
      Code(config,
           LearnedCode(
               "Up", 0.0,
               {{300, 12000}, {300, 6000}, {300, 12000}, {300, 6000}, {300, 12000}, {300, 60000}}));

  // Devices are chained through their second value, the number of the next one, so they are made
  // last to first. Satellite ends the chain with 0, and from the TV it reads TV, VCR, Amplifier,
  // Cable, DVD, Satellite.
  const std::uint32_t sat = config.DeviceRecord(
      {"Satellite", 0, 0, 0, 0, 0, 0, 0, 0, 0, "Left", "Right",
       config.Panel("Sat", {ButtonChild(IrButton(config, "Guide", satGuide), 70, 90)})});
  const std::uint32_t dvd = config.DeviceRecord(
      {"DVD", sat, 0, 0, 0, 0, 0, 0, 0, 0, "Left", "Right",
       config.Panel("Disc",
                    {ButtonChild(IrButton(config, std::string(1, '\xAB'), dvdOpen), 70, 90)})});
  const std::uint32_t cable = config.DeviceRecord(
      {"Cable", dvd, 0, 0, 0, 0, 0, 0, 0, 0, "Left", "Right",
       config.Panel("Cable", {ButtonChild(IrButton(config, "Guide", cableGuide, 105, 40), 10, 20),
                              ButtonChild(IrButton(config, "Up", oldBoxUp, 105, 40), 125, 20)})});
  Device amplifier{"Amplifier", cable};
  amplifier.volumeUp = config.IrActions({ampVolumeUp});
  amplifier.firstPanel = ampPanel;
  const std::uint32_t amp = config.DeviceRecord(amplifier);
  const std::uint32_t vcr =
      config.DeviceRecord({"VCR", amp, 0, 0, 0, 0, 0, 0, 0, 0, "Left", "Right", vcrPanel});
  Device tv{"TV", vcr};
  tv.left = config.IrActions({tvChannelDown});
  tv.leftName = "Prog-";
  tv.right = config.IrActions({tvChannelUp});
  tv.rightName = "Prog+";
  tv.volumeDown = config.IrActions({tvVolumeDown});
  tv.volumeUp = config.IrActions({tvVolumeUp});
  tv.channelDown = config.IrActions({tvChannelDown});
  tv.channelUp = config.IrActions({tvChannelUp});
  // Two actions in a row. The first is the one behind the Back button of the menu panel, the
  // second names the mute code, so the list is spelled out instead of coming from IrActions.
  tv.mute = config.Actions({{2, 0}, {1, tvMute}});
  tv.firstPanel = tvMainPanel;
  // Three cases: the colour layout gains the far left and far right keys, the grey one gains
  // nothing, and any other gains m, back, up and down.
  if (layout == Layout::kColour) {
    tv.farLeft = config.IrActions({tvInput});
    tv.farLeftName = "Input";
    tv.farRight = config.IrActions({tvPower});
  } else if (layout != Layout::kGrey) {
    tv.m = config.IrActions({tvMute});
    tv.back = config.Actions({{3, 0}});
    tv.up = config.IrActions({tvChannelUp});
    tv.down = config.IrActions({tvChannelDown});
  }
  // Made after the branches above, so that the record includes the keys they set.
  const std::uint32_t tvDevice = config.DeviceRecord(tv);

  // Home: a welcome panel; macro: switches everything on, its Left and Right
  // keys are not listed.
  const std::uint32_t home = config.DeviceRecord(
      {"Home", 0, config.Actions({{3, 0}}), 0, 0, 0, 0, 0, 0, 0, "Left", "Right",
       config.Panel("Welcome",
                    {ButtonChild(IrButton(config, "TV on", tvPower, 120, 40), 60, 90)})});
  Device watch{"Watch TV"};
  // One key with two codes, sent from the records already made for the TV and satellite buttons.
  watch.action = config.IrActions({tvPower, satGuide});
  watch.left = config.IrActions({tvChannelDown});
  watch.mute = config.IrActions({tvMute});
  const std::uint32_t macro = config.DeviceRecord(watch);

  // Three separate chains: home has 0 as its next device, while the TV leads on to the five
  // devices made before it.
  config.SetLists(home, tvDevice, macro);
  return config;
}

}  // namespace cfgtest
