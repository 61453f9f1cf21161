/*
 * Builds configuration files in memory through ConfigBuilder, one realistic and the others extreme
 * in some dimension. Record calls return addresses, so everything is written from the leaves up:
 * IR code, action list, button, frame or panel, device, and at the end SetLists with the finished
 * addresses. Chains follow the same rule, each new record receiving the address of the one before
 * it. Several crafted files point at one record many times, so the work of an unbounded walk grows
 * with the number of paths rather than with the file's size. CraftedWorstCases picks the sizes for
 * the full set.
 */
#include "tests/support/crafted_configs.h"

#include <functional>

#include "tests/support/long_frame_signals.h"
#include "tests/support/pulse_signals.h"
#include "tests/support/short_frame_signals.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {

namespace {

// The builders below do not check the counts they are given, so callers have to keep child lists
// within this number themselves.
constexpr int kMaxChildren = 255;
constexpr int kMaxActions = 255;

// Copies are joined with nothing between them, so the gap that parts two frames has to be the last
// space of the frame itself. A count of zero or less gives an empty sequence.
Pairs Repeated(const Pairs& frame, int times) {
  Pairs pairs;
  for (int i = 0; i < times; ++i) pairs.insert(pairs.end(), frame.begin(), frame.end());
  return pairs;
}

}  // namespace

// The code depends on nothing but the index, which keeps the realistic file the same on every run.
// Cases 12 and 13 each split again on index % 28, so the full cycle of signal kinds takes 28
// indexes, not 14.
IrCode RealisticCode(int index) {
  const std::string name = "Key " + std::to_string(index);
  // The step of 37 is odd, so 256 successive indexes give 256 different bytes before they repeat.
  // The cast keeps the low eight bits: index 6 gives 233, index 7 gives 270 - 256 = 14.
  const auto byte = static_cast<std::uint8_t>(index * 37 + 11);
  // Runs from 1 to 31, so the five-bit masks below lose nothing. The four-bit mask of case 9 does
  // fold it: 17 becomes 1.
  const auto device = static_cast<std::uint8_t>(index % 31 + 1);
  switch (index % 14) {
    case 0:
      return LearnedCode(name, 38.0, NecFrame(device, 255 - device, byte, 255 - byte),
                         NecRepeatFrame());
    case 1:
      return LearnedCode(name, 38.0, NecFrame(device, 7, byte, 255 - byte),
                         NecFrame(device, 7, byte, 255 - byte));
    case 2:
      return LearnedCode(name, 40.0, SonyFrame(12, byte & 127u, device & 31u),
                         SonyFrame(12, byte & 127u, device & 31u));
    case 3:
      return LearnedCode(name, 40.0, SonyFrame(15, byte & 127u, device),
                         SonyFrame(15, byte & 127u, device));
    case 4:
      return LearnedCode(name, 40.0, SonyFrame(20, byte & 127u, device & 31u, byte),
                         Repeated(SonyFrame(20, byte & 127u, device & 31u, byte), 2));
    case 5:
      return LearnedCode(name, 36.0, Rc5Frame(index % 2 == 0, device & 31u, byte & 63u),
                         Repeated(Rc5Frame(index % 2 == 0, device & 31u, byte & 63u), 2));
    case 6: {
      // The last byte is the XOR of the three before it. Index 6 has d = 7 and c = 233, which
      // gives 7 ^ 0 ^ 233 = 238.
      const std::uint8_t d = device, s = 0, c = byte;
      return LearnedCode(name, 37.0,
                         PanasonicFrame({2, 32, d, s, c, static_cast<std::uint8_t>(d ^ s ^ c)}));
    }
    case 7:
      return LearnedCode(name, 38.0, JvcFrame(device, byte, true),
                         Repeated(JvcFrame(device, byte, false), 2));
    case 8:
      // The flag is false in the once part, then true and false in the repeat part, so it keeps
      // alternating from frame to frame even when the repeat part is sent several times.
      return LearnedCode(
          name, 38.0, DenonFrame(device & 31u, byte, false),
          Chained(DenonFrame(device & 31u, byte, true), DenonFrame(device & 31u, byte, false)));
    case 9:
      return LearnedCode(name, 58.0, RcaFrame(device & 15u, byte));
    case 10:
      return LearnedCode(name, 38.0, OldPanasonicFrame(device & 31u, byte & 63u),
                         OldPanasonicFrame(device & 31u, byte & 63u));
    case 11:
      return LearnedCode(name, 38.0, S42Frame(device, byte), S42Frame(device, byte));
    case 12:
      // Index 12 takes the first branch, index 26 the second, and so on in turn.
      return index % 28 == 12
                 ? LearnedCode(name, 0.0, JerroldFrame(byte & 31u), JerroldFrame(byte & 31u))
                 : LearnedCode(name, 38.0, Repeated(FurbyFrame((byte * 29u) & 0x1FFFu), 2));
    default:
      // Shifts bind tighter than |, so the word holds the device in bits 0 to 4, the byte in bits
      // 5 to 12 and a set bit 13. Index 13 has device 14 and byte 236: 14 + 7552 + 8192 = 15758.
      return index % 28 == 13
                 ? LearnedCode(name, 38.0, DenonWordFrame((device & 31u) | byte << 5 | 1u << 13))
                 : LearnedCode(name, 38.0, Repeated(X10Frame(byte & 31u, (byte >> 3) & 31u), 3));
  }
}

Pairs Chained(const Pairs& first, const Pairs& second) {
  Pairs pairs = first;
  pairs.insert(pairs.end(), second.begin(), second.end());
  return pairs;
}

// One running code index is shared by all buttons and keys, so no two of them get the same index.
// Each device takes 41 codes (36 for buttons, 5 for keys); as 41 is no multiple of 14, the same
// key has another protocol on the next device.
ConfigBuilder BuildRealisticConfig(std::size_t targetBytes) {
  ConfigBuilder config;
  int codeIndex = 0;
  auto button = [&](const std::string& label) {
    const std::uint32_t code = config.IrCodeRecord(RealisticCode(codeIndex++));
    return ButtonChild(config.Button(label, config.IrActions({code})));
  };
  auto buttons = [&](int count) {
    std::vector<Child> children;
    for (int i = 0; i < count; ++i) children.push_back(button("Button " + std::to_string(i)));
    return children;
  };
  // One device: five hard keys, three panels of twelve buttons, four of them
  // in a frame and four in a frame inside that one. About 10 KiB.
  constexpr std::size_t kDeviceBytes = 12 * 1024;
  Device homeDevice{"Home"};
  homeDevice.firstPanel = config.Panel("Welcome", buttons(2));
  const std::uint32_t home = config.DeviceRecord(homeDevice);
  std::uint32_t previous = 0;
  // Room for a whole device is required before one is begun, so the file ends below the target as
  // long as a device fits in kDeviceBytes. The sum stands on the left because targetBytes -
  // kDeviceBytes would wrap around for a small target; such a target just gets no device besides
  // Home.
  for (int deviceIndex = 0; config.Here() + kDeviceBytes < targetBytes; ++deviceIndex) {
    std::uint32_t nextPanel = 0;
    for (int panelIndex = 0; panelIndex < 3; ++panelIndex) {
      const std::uint32_t inner = config.Frame(buttons(4));
      std::vector<Child> outerChildren = buttons(4);
      outerChildren.push_back(FrameChild(inner));
      const std::uint32_t outer = config.Frame(outerChildren);
      std::vector<Child> panelChildren = buttons(4);
      panelChildren.push_back(FrameChild(outer));
      panelChildren.push_back(OtherChild(3, 0x1F40, 120, 48));
      // Each panel links to the one made before it, so the device starts at "Panel 2" and the
      // chain ends at "Panel 0", whose link is 0.
      nextPanel = config.Panel("Panel " + std::to_string(panelIndex), panelChildren, nextPanel);
    }
    Device device{"Device " + std::to_string(deviceIndex), previous};
    auto key = [&]() {
      return config.IrActions({config.IrCodeRecord(RealisticCode(codeIndex++))});
    };
    device.volumeDown = key();
    device.volumeUp = key();
    device.channelDown = key();
    device.channelUp = key();
    // The mute key is the one list with a second action ahead of its IR code, so a reader of key
    // lists also meets a mixed list.
    device.mute = config.Actions({{2, 0}, {1, config.IrCodeRecord(RealisticCode(codeIndex++))}});
    device.firstPanel = nextPanel;
    previous = config.DeviceRecord(device);
  }
  config.SetLists(home, previous, 0);
  return config;
}

IrCode AlternatingSpacesCode(const std::string& name, int pairs, bool peakInTheMiddle) {
  IrCode code;
  code.name = name;
  code.frequencyWord = FrequencyWordFor(38.0);
  // Spaces of 10 and 100 units: 100 > 8 x 10 makes an end, 100 <= 20 x 10
  // never stops a frame, and 100 >= 8 x 10 starts the next frame. The peak of
  // 1000 follows a long space (1000 <= 20 x 100) and outgrows every other
  // space more than twice.
  for (int i = 0; i < pairs; ++i) {
    // Clearing the lowest bit makes the index even, so the peak replaces a short space and has a
    // long one before it: 10 pairs give 5 & ~1 = 4. It adds no words, so peaked and plain codes
    // have the same size.
    const bool peak = peakInTheMiddle && i == (pairs / 2 & ~1);
    code.onceWords.push_back(10);
    code.onceWords.push_back(peak ? 1000 : i % 2 == 0 ? 10 : 100);
  }
  return code;
}

IrCode ZeroSpacesCode(const std::string& name, int pairs) {
  IrCode code;
  code.name = name;
  code.frequencyWord = FrequencyWordFor(38.0);
  for (int i = 0; i < pairs; ++i) {
    code.onceWords.push_back(i % 2 == 0 ? 10 : 20);
    code.onceWords.push_back(0);
  }
  return code;
}

// Each level is a single frame whose children all hold the same address, so the file grows by one
// frame per level while the paths multiply: 2 children and depth 3 give three linked frames but 4
// paths to the bottom one.
ConfigBuilder BuildFrameFanOut(int childCount, int depth, bool buttonAtTheBottom) {
  ConfigBuilder config;
  std::uint32_t frame = config.Frame({});
  if (buttonAtTheBottom) {
    const std::uint32_t code =
        config.IrCodeRecord(LearnedCode("Power", 38.0, NecFrame(4, 251, 8, 247), NecRepeatFrame()));
    frame = config.Frame({ButtonChild(config.Button("Power", config.IrActions({code})))});
  }
  // Starts at 1 because the bottom frame already counts as a level.
  for (int level = 1; level < depth; ++level) {
    frame =
        config.Frame(std::vector<Child>(static_cast<std::size_t>(childCount), FrameChild(frame)));
  }
  const std::uint32_t panel = config.Panel("Fan", {FrameChild(frame)});
  Device device{"Fan out"};
  device.firstPanel = panel;
  config.SetLists(config.DeviceRecord(device), 0, 0);
  return config;
}

// The chain is written once and shared. With 3,000 devices and 24,000 panels, a walk that follows
// it anew for each device visits 72 million panels.
ConfigBuilder BuildSharedPanelChain(int deviceCount, int panelCount) {
  ConfigBuilder config;
  std::uint32_t panel = 0;
  for (int i = 0; i < panelCount; ++i) panel = config.Panel("P", {}, panel);
  std::uint32_t device = 0;
  for (int i = 0; i < deviceCount; ++i) {
    Device record{"D", device};
    record.leftName = "L";
    record.rightName = "R";
    record.firstPanel = panel;
    device = config.DeviceRecord(record);
  }
  config.SetLists(0, device, 0);
  return config;
}

ConfigBuilder BuildCodesReferencedOnce(const std::vector<IrCode>& codes) {
  ConfigBuilder config;
  std::vector<Child> children;
  for (const IrCode& code : codes) {
    children.push_back(
        ButtonChild(config.Button(code.name, config.IrActions({config.IrCodeRecord(code)}))));
  }
  Device device{"Codes"};
  device.firstPanel = config.Panel("Codes", children);
  config.SetLists(0, config.DeviceRecord(device), 0);
  return config;
}

ConfigBuilder BuildRepeatedCode(const IrCode& code, int listCount) {
  ConfigBuilder config;
  const std::uint32_t address = config.IrCodeRecord(code);
  // Parentheses matter here: braces would make a list of two elements, the count and the address.
  const std::vector<std::uint32_t> references(kMaxActions, address);
  std::vector<Child> children;
  for (int i = 0; i < listCount; ++i) {
    children.push_back(ButtonChild(config.Button("B", config.IrActions(references))));
  }
  Device device{"Repeats"};
  device.firstPanel = config.Panel("Repeats", children);
  config.SetLists(0, config.DeviceRecord(device), 0);
  return config;
}

ConfigBuilder BuildSharedActionList(const IrCode& code, int buttonCount) {
  ConfigBuilder config;
  // Made once, before the loop. Creating it per button would turn this into the layout of
  // BuildRepeatedCode, where every button has a list of its own.
  const std::uint32_t actions =
      config.IrActions(std::vector<std::uint32_t>(kMaxActions, config.IrCodeRecord(code)));
  std::vector<Child> children;
  for (int i = 0; i < buttonCount; ++i)
    children.push_back(ButtonChild(config.Button("B", actions)));
  Device device{"Repeats"};
  device.firstPanel = config.Panel("Repeats", children);
  config.SetLists(0, config.DeviceRecord(device), 0);
  return config;
}

ConfigBuilder BuildDeepFrameChain(int depth) {
  ConfigBuilder config;
  const std::uint32_t code =
      config.IrCodeRecord(LearnedCode("Deep", 40.0, SonyFrame(12, 21, 1), SonyFrame(12, 21, 1)));
  std::uint32_t frame =
      config.Frame({ButtonChild(config.Button("Deep", config.IrActions({code})))});
  // Every frame has one child, so there is a single path and the strain is on nesting depth alone,
  // as for a walk that recurses once per frame.
  for (int level = 1; level < depth; ++level) frame = config.Frame({FrameChild(frame)});
  Device device{"Deep"};
  device.firstPanel = config.Panel("Deep", {FrameChild(frame)});
  config.SetLists(config.DeviceRecord(device), 0, 0);
  return config;
}

ConfigBuilder BuildManyNamedDevices(int deviceCount, int buttonCount) {
  constexpr std::size_t kLongestLabel = 255;
  ConfigBuilder config;
  std::vector<Child> buttons;
  for (int i = 0; i < buttonCount; ++i) {
    // One mark and space each, each of its own frequency word (64 and up:
    // 65 kHz and down).
    IrCode code = LearnedCode("C", 38.0, Pairs{{560, 560}});
    // Replaces the word for 38 kHz. 250 buttons use 64 to 313, all different, so codes cannot be
    // grouped under a shared carrier.
    code.frequencyWord = static_cast<std::uint16_t>(64 + i);
    buttons.push_back(ButtonChild(
        config.Button("B" + std::to_string(i), config.IrActions({config.IrCodeRecord(code)}))));
  }
  const std::uint32_t panel = config.Panel("Shared", buttons);
  const std::uint32_t name = config.Label(std::string(kLongestLabel, 'D'));
  std::uint32_t device = 0;
  for (int i = 0; i < deviceCount; ++i) {
    Device record{"", device};
    record.firstPanel = panel;
    device = config.DeviceRecord(record);
    // Has to follow DeviceRecord, which writes the record this overwrites a field of. Pointing all
    // devices at one label keeps the file small: 3,000 copies of 255 characters would take 765,000
    // bytes, more than the 524,288 allowed.
    config.Put32(device + kDeviceName, name);
  }
  config.SetLists(0, device, 0);
  return config;
}

std::vector<NamedConfig> CraftedWorstCases() {
  // Sizes chosen to fill but not pass 512 KiB.
  std::vector<NamedConfig> cases;
  cases.push_back({"frame_fan_out", BuildFrameFanOut(kMaxChildren, 225)});
  cases.push_back({"empty_frame_fan_out", BuildFrameFanOut(kMaxChildren, 225, false)});
  cases.push_back({"shared_panel_chain", BuildSharedPanelChain(3000, 24000)});
  std::vector<IrCode> alternating;
  std::vector<IrCode> peaked;
  for (int i = 0; i < 8; ++i) {
    // Eight codes of 16,000 pairs make 256,000 words, or 512,000 bytes at two bytes a word.
    // Raising either number needs that sum checked again.
    alternating.push_back(AlternatingSpacesCode("A" + std::to_string(i), 16000, false));
    peaked.push_back(AlternatingSpacesCode("P" + std::to_string(i), 16000, true));
  }
  cases.push_back({"alternating_spaces_codes", BuildCodesReferencedOnce(alternating)});
  cases.push_back({"peaked_spaces_codes", BuildCodesReferencedOnce(peaked)});
  cases.push_back(
      {"repeated_crafted_code", BuildRepeatedCode(AlternatingSpacesCode("R", 15000, false), 196)});
  cases.push_back(
      {"repeated_peaked_code", BuildRepeatedCode(AlternatingSpacesCode("R", 15000, true), 196)});
  cases.push_back({"deep_frame_chain", BuildDeepFrameChain(17000)});
  std::vector<IrCode> zeroSpaces;
  for (int i = 0; i < 8; ++i) zeroSpaces.push_back(ZeroSpacesCode("Z" + std::to_string(i), 16000));
  cases.push_back({"zero_spaces_codes", BuildCodesReferencedOnce(zeroSpaces)});
  // 40 buttons x 255 actions reach the one code 10,200 times, so analysing it again at each
  // reference would go over 163 million pairs.
  cases.push_back(
      {"repeated_zero_spaces_code", BuildSharedActionList(ZeroSpacesCode("Z", 16000), 40)});
  cases.push_back({"many_named_devices", BuildManyNamedDevices(3000, 250)});
  return cases;
}

}  // namespace cfgtest
