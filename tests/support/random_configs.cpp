#include "tests/support/random_configs.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/long_frame_signals.h"
#include "tests/support/pulse_signals.h"
#include "tests/support/short_frame_signals.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {

namespace {

constexpr std::uint32_t kBit31 = 0x80000000u;
constexpr int kMaxFrameDepth = 3;
// The capability bits that choose the record layout; the others mean
// nothing to the listing.
constexpr std::uint32_t kLayoutCapabilities = kCapabilityColour | kCapabilityMarantz;
// Words of colour and Marantz device records that the listing does not read:
// the two icons, then one word of the colour record and two of the Marantz
// one.
constexpr std::uint32_t kDeviceIconFields[] = {8, 12};
constexpr std::uint32_t kColourDeviceUnreadWord = 56;
constexpr std::uint32_t kMarantzDeviceUnreadWords[] = {76, 80};

// The single bytes that the remote draws as a symbol.
constexpr std::uint8_t kGlyphs[] = {0xA5, 0x86, 0x85, 0x87, 0x89, 0xAB, 0xA2, 0xBE,
                                    0xBA, 0xAA, 0xA0, 0xB3, 0xA7, 0xAC, 0x95, 0x97};
constexpr char kLabelLetters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 +-./\"%()";

// Formats that are not analysed: such a record is listed as its dump alone.
constexpr std::uint16_t kDumpOnlyFormats[] = {0x7000, 0x5000, 0x0200, 0x9000};
constexpr int kInconsistentTotalAdjusts[] = {-4, -2, -1, 1, 2, 6};

// Numbers of a fixed sequence per seed. Every draw is a statement of its own
// or sequenced by the language (&&, ?:, braced lists), so that no compiler's
// order of evaluating arguments changes the file.
class Draws {
 public:
  explicit Draws(std::uint32_t seed) : engine_(seed) {}
  std::uint32_t Word32() { return static_cast<std::uint32_t>(engine_()); }
  // 0 to n - 1 (n > 0).
  std::uint32_t Below(std::uint32_t n) { return Word32() % n; }
  std::uint16_t Word16() { return static_cast<std::uint16_t>(Word32()); }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(Word32()); }
  bool Percent(std::uint32_t percent) { return Below(100) < percent; }
  template <typename T>
  T Pick(const std::vector<T>& items) {
    return items[Below(static_cast<std::uint32_t>(items.size()))];
  }
  template <typename T>
  T Pick(std::initializer_list<T> items) {
    return items.begin()[Below(static_cast<std::uint32_t>(items.size()))];
  }
  template <typename T, std::size_t N>
  T Pick(const T (&items)[N]) {
    return items[Below(static_cast<std::uint32_t>(N))];
  }

 private:
  std::mt19937 engine_;
};

std::uint32_t Read32(const std::vector<std::uint8_t>& bytes, std::uint32_t address) {
  std::uint32_t value = 0;
  for (std::uint32_t i = 0; i < 4; ++i) value = value << 8 | bytes[address + i];
  return value;
}

class Generator {
 public:
  Generator(std::uint32_t seed, const RandomConfigOptions& options)
      : draw_(seed),
        options_(options),
        config_(options.layout),
        colourFrames_(options.layout == Layout::kColour ||
                      options.layout == Layout::kMarantzColourFrames) {
    // An IR code whose size runs past its record dumps the bytes after it,
    // a count's copy among them: the golden listings have it 0.
    config_.SetCountCopies(false);
  }

  ConfigBuilder Build();

 private:
  bool Share(const std::vector<std::uint32_t>& made, std::uint32_t percent) {
    return options_.shareRecords && !made.empty() && draw_.Percent(percent);
  }
  bool Cycle(std::uint32_t percent) { return options_.allowCycles && draw_.Percent(percent); }
  // The address, sometimes with bit 31 set (which every reader ignores).
  std::uint32_t Tagged(std::uint32_t address) {
    return draw_.Percent(10) ? address | kBit31 : address;
  }

  std::string LabelText();
  IrCode ProtocolCode(const std::string& name);
  Pairs NoiseFrame();
  std::uint32_t NewIrCode();
  std::uint32_t IrCodeRef();
  std::uint32_t NewActionList(bool irCodes);
  std::uint32_t ActionListRef();
  std::uint32_t ButtonRef();
  std::uint32_t FrameRef(int depth);
  std::vector<Child> Children(int depth);
  void PatchFrameCycle(std::uint32_t frame);
  std::uint32_t PanelChain();
  void HardKeys(const std::vector<std::uint32_t*>& keys);
  std::uint32_t NewDevice();
  void FillUnreadWords(std::uint32_t device);
  void OtherCapabilities();
  void DeviceLists();
  void Damage();

  Draws draw_;
  const RandomConfigOptions options_;
  ConfigBuilder config_;
  const bool colourFrames_;
  // The records made so far, for references to them.
  std::vector<std::uint32_t> irCodes_;
  std::vector<std::uint32_t> actionLists_;
  std::vector<std::uint32_t> buttons_;
  std::vector<std::uint32_t> frames_;
  std::vector<std::uint32_t> panels_;
};

std::string Generator::LabelText() {
  const std::uint32_t kind = draw_.Below(100);
  if (kind < 10) return "";
  if (kind < 25) return std::string(1, static_cast<char>(draw_.Pick(kGlyphs)));
  if (kind < 30) return std::string(1, static_cast<char>(0x80 + draw_.Below(128)));
  const std::uint32_t length = 1 + draw_.Below(12);
  std::string text;
  for (std::uint32_t i = 0; i < length; ++i) {
    text += draw_.Percent(85) ? kLabelLetters[draw_.Below(sizeof kLabelLetters - 1)]
                              : static_cast<char>(0x80 + draw_.Below(128));
  }
  return text;
}

// Pairs that no decoder is made for (one may still find something in them).
Pairs Generator::NoiseFrame() {
  const std::uint32_t count = 1 + draw_.Below(24);
  Pairs pairs;
  for (std::uint32_t i = 0; i < count; ++i) {
    const double markUs = 100 + draw_.Below(3000);
    const double spaceUs = 100 + draw_.Below(30000);
    pairs.push_back({markUs, spaceUs});
  }
  return pairs;
}

// A code of one of the protocol families, fields drawn at random; check
// fields are sometimes wrong, and carriers sometimes pick the family's
// other member.
IrCode Generator::ProtocolCode(const std::string& name) {
  switch (draw_.Below(17)) {
    case 0: {  // NEC with its repeat frame, NEC2 without
      const std::uint8_t device = draw_.Byte();
      const std::uint8_t subdevice = draw_.Byte();
      const std::uint8_t command = draw_.Byte();
      const std::uint8_t check = draw_.Percent(85) ? 255 - command : draw_.Byte();
      const Pairs repeat = draw_.Percent(60) ? NecRepeatFrame() : Pairs{};
      return LearnedCode(name, 38.0, NecFrame(device, subdevice, command, check), repeat);
    }
    case 1: {
      const std::uint8_t a = draw_.Byte();
      const std::uint8_t b = draw_.Byte();
      const std::uint8_t c = draw_.Byte();
      const std::uint8_t check = draw_.Percent(85) ? a ^ b ^ c : draw_.Byte();
      return LearnedCode(name, 37.0, PanasonicFrame({2, 32, a, b, c, check}));
    }
    case 2: {
      const std::uint8_t device = draw_.Byte() & 31;
      const std::uint8_t function = draw_.Byte() & 63;
      return LearnedCode(name, 38.0, OldPanasonicFrame(device, function));
    }
    case 3: {
      const std::uint16_t device = draw_.Word16() & 0x1FFF;
      const std::uint8_t command = draw_.Byte();
      return LearnedCode(name, 38.0, S42Frame(device, command));
    }
    case 4: {
      const std::uint8_t device = draw_.Byte() & 15;
      const std::uint8_t command = draw_.Byte();
      const Pairs frame = S24Frame(device, command);
      return LearnedCode(name, 38.0, frame, draw_.Percent(50) ? frame : Pairs{});
    }
    case 5: {  // RCA above 50 kHz, Emerson below
      const std::uint8_t device = draw_.Byte() & 15;
      const std::uint8_t command = draw_.Byte();
      const double carrierKHz = draw_.Pick({58.0, 38.0, 0.0});
      return LearnedCode(name, carrierKHz, RcaFrame(device, command));
    }
    case 6: {  // JVC1, s16 without carrier
      const std::uint8_t device = draw_.Byte();
      const std::uint8_t command = draw_.Byte();
      const double carrierKHz = draw_.Pick({38.0, 36.0, 0.0});
      return LearnedCode(name, carrierKHz, JvcFrame(device, command, true),
                         JvcFrame(device, command, false));
    }
    case 7: {  // JVC2, JVC-A above 50 kHz, s16a without carrier
      const std::uint8_t device = draw_.Byte();
      const std::uint8_t command = draw_.Byte();
      const double carrierKHz = draw_.Pick({56.0, 38.0, 0.0});
      return LearnedCode(name, carrierKHz, JvcFrame(device, command, false));
    }
    case 8: {
      const std::uint8_t b0 = draw_.Byte();
      const std::uint8_t b1 = draw_.Byte();
      return LearnedCode(name, draw_.Pick({38.0, 0.0}), TwoByteFrame(kS16bTiming, b0, b1));
    }
    case 9: {  // Denon, its back half, Sharp
      const std::uint8_t device = draw_.Byte() & 31;
      const std::uint8_t command = draw_.Byte();
      if (draw_.Percent(30)) return LearnedCode(name, 38.0, DenonWordFrame(draw_.Below(1 << 15)));
      return LearnedCode(name, 38.0, DenonFrame(device, command, false),
                         DenonFrame(device, command, true));
    }
    case 10:
      return LearnedCode(name, 0.0, JerroldFrame(draw_.Below(32)));
    case 11: {
      const std::uint32_t last = draw_.Below(32);
      const std::uint32_t first = draw_.Percent(80) ? (~last & 31) : draw_.Below(32);
      return LearnedCode(name, 40.0, X10Frame(first, last));
    }
    case 12: {
      const int bitCount = draw_.Pick({12, 15, 20});
      const std::uint32_t command = draw_.Below(128);
      const std::uint32_t device = draw_.Below(bitCount == 15 ? 256 : 32);
      const std::uint32_t extension = draw_.Byte();
      const Pairs frame = SonyFrame(bitCount, command, device, extension);
      return LearnedCode(name, 40.0, frame, frame);
    }
    case 13: {
      const bool toggle = draw_.Percent(50);
      const std::uint8_t system = draw_.Byte() & 31;
      const std::uint8_t command = draw_.Byte() & 63;
      return LearnedCode(name, 36.0, Rc5Frame(toggle, system, command));
    }
    case 14: {
      const int bitCount = 5 + static_cast<int>(draw_.Below(36));
      const std::uint32_t high = draw_.Word32();
      const std::uint32_t low = draw_.Word32();
      const std::uint64_t value = std::uint64_t{high} << 32 | low;
      return LearnedCode(name, 36.0, PhaseCode(LsbFirst(value, bitCount)));
    }
    case 15:
      return LearnedCode(name, 38.0, FurbyFrame(draw_.Word16() & 0x1FFF));
    default: {
      const double carrierKHz = draw_.Percent(20) ? 0.0 : 30.0 + draw_.Below(31);
      const Pairs once = NoiseFrame();
      return LearnedCode(name, carrierKHz, once, draw_.Percent(30) ? NoiseFrame() : Pairs{});
    }
  }
}

std::uint32_t Generator::NewIrCode() {
  IrCode code = ProtocolCode(LabelText());
  const std::uint32_t variant = draw_.Below(100);
  if (variant < 8) {
    code.format = draw_.Pick(kDumpOnlyFormats);
  } else if (variant < 14) {
    code.totalAdjust = draw_.Pick(kInconsistentTotalAdjusts);
  }
  code.shiftedLayout = draw_.Percent(12);
  const std::uint32_t address = config_.IrCodeRecord(code);
  irCodes_.push_back(address);
  return address;
}

std::uint32_t Generator::IrCodeRef() {
  if (Share(irCodes_, 25)) return Tagged(draw_.Pick(irCodes_));
  return Tagged(NewIrCode());
}

// Entries of IR code actions (only when irCodes) and of other types 2 to 8.
// Every entry's first value is random, and so is the second one of an entry
// of another type: the text listing reads neither.
std::uint32_t Generator::NewActionList(bool irCodes) {
  const std::uint32_t count = draw_.Percent(10) ? 0 : 1 + draw_.Below(3);
  std::vector<Action> actions;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (irCodes && draw_.Percent(65)) {
      actions.push_back({kActionTypeIrCode, IrCodeRef()});
    } else {
      const std::uint8_t type = static_cast<std::uint8_t>(2 + draw_.Below(7));
      actions.push_back({type, draw_.Word32()});
    }
  }
  const std::uint32_t list = config_.Actions(actions);
  for (std::uint32_t i = 0; i < count; ++i) {
    config_.Put32(list + kActionEntries + kActionEntrySize * i + kActionFirstValue, draw_.Word32());
  }
  actionLists_.push_back(list);
  return list;
}

std::uint32_t Generator::ActionListRef() {
  if (Share(actionLists_, 20)) return draw_.Pick(actionLists_);
  return NewActionList(true);
}

// A new button, or one made before. A button may have no action list (0,
// or 0 with bit 31), or one without IR code.
std::uint32_t Generator::ButtonRef() {
  if (Share(buttons_, 20)) return Tagged(draw_.Pick(buttons_));
  const std::string name = LabelText();
  const std::uint32_t kind = draw_.Below(100);
  std::uint32_t actions = 0;
  if (kind >= 4 && kind < 8) {
    actions = kBit31;
  } else if (kind >= 8 && kind < 18) {
    actions = NewActionList(false);
  } else if (kind >= 18) {
    actions = Tagged(ActionListRef());
  }
  const std::uint32_t button = config_.Button(name, actions);
  config_.Put16(button + kButtonWidth, draw_.Word16());
  config_.Put16(button + kButtonHeight, draw_.Word16());
  buttons_.push_back(button);
  return Tagged(button);
}

std::uint32_t Generator::FrameRef(int depth) {
  if (Share(frames_, 25)) return Tagged(draw_.Pick(frames_));
  const std::vector<Child> children = Children(depth);
  const std::uint32_t frame = config_.Frame(children);
  config_.Put16(frame + kFrameWidth, draw_.Word16());
  config_.Put16(frame + kFrameHeight, draw_.Word16());
  if (Cycle(20)) PatchFrameCycle(frame);
  frames_.push_back(frame);
  return Tagged(frame);
}

// The children of a panel (depth 0) or of a frame at the depth.
std::vector<Child> Generator::Children(int depth) {
  const std::uint32_t count = draw_.Below(depth == 0 ? 6 : 4);
  std::vector<Child> children;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t what = draw_.Below(100);
    Child child;
    if (what < 54 || (what < 74 && depth == kMaxFrameDepth)) {
      child = ButtonChild(ButtonRef());
    } else if (what < 58) {
      child = ButtonChild(draw_.Pick({0u, kBit31}));  // no button
    } else if (what < 74) {
      child = FrameChild(FrameRef(depth + 1));
    } else if (what < 77) {
      child = FrameChild(0);  // no frame
    } else {
      const std::uint8_t kind = static_cast<std::uint8_t>(2 + draw_.Below(254));
      const std::uint32_t record = draw_.Word32();
      child = OtherChild(kind, record, 0, 0);
    }
    // The position, or another kind's two values.
    child.firstValue = draw_.Word16();
    child.secondValue = draw_.Word16();
    children.push_back(child);
  }
  return children;
}

// Points one child entry of the frame, or of a frame it holds at any depth,
// back at the frame.
void Generator::PatchFrameCycle(std::uint32_t frame) {
  const std::vector<std::uint8_t>& bytes = config_.Bytes();
  std::vector<std::uint32_t> entries;
  std::set<std::uint32_t> seen;
  std::vector<std::uint32_t> open{frame};
  while (!open.empty()) {
    const std::uint32_t at = open.back();
    open.pop_back();
    if (!seen.insert(at).second) continue;
    const std::uint32_t count =
        bytes[at + (colourFrames_ ? kColourFrameChildCount : kFrameChildCount)];
    const std::uint32_t firstEntry = at + (colourFrames_ ? kColourFrameChildren : kFrameChildren);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t entry = firstEntry + kChildEntrySize * i;
      entries.push_back(entry);
      const std::uint32_t child = Read32(bytes, entry + kChildRecord) & kAddressMask;
      if (bytes[entry + kChildKind] == kChildFrame && child != 0) open.push_back(child);
    }
  }
  if (entries.empty()) return;
  const std::uint32_t entry = draw_.Pick(entries);
  config_.Put8(entry + kChildKind, kChildFrame);
  config_.Put32(entry + kChildRecord, Tagged(frame));
}

// A device's first panel: 0, a panel of a chain made before, or a new chain
// that may go on into a chain made before.
std::uint32_t Generator::PanelChain() {
  if (Share(panels_, 25)) return Tagged(draw_.Pick(panels_));
  const std::uint32_t count = draw_.Below(4);
  if (count == 0) return 0;
  std::vector<std::uint32_t> chain;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string name = LabelText();
    const std::vector<Child> children = Children(0);
    chain.push_back(config_.Panel(name, children));
  }
  for (std::uint32_t i = 0; i + 1 < count; ++i) {
    config_.Put32(chain[i] + kPanelNext, Tagged(chain[i + 1]));
  }
  if (Share(panels_, 20)) config_.Put32(chain.back() + kPanelNext, Tagged(draw_.Pick(panels_)));
  if (Cycle(25)) config_.Put32(chain.back() + kPanelNext, Tagged(draw_.Pick(chain)));
  panels_.insert(panels_.end(), chain.begin(), chain.end());
  return Tagged(chain.front());
}

// Each key gets no action list, 0 with bit 31 (which reads the count at
// address 0) or an action list.
void Generator::HardKeys(const std::vector<std::uint32_t*>& keys) {
  for (std::uint32_t* key : keys) {
    const std::uint32_t what = draw_.Below(100);
    if (what < 3) {
      *key = kBit31;
    } else if (what < 35) {
      *key = Tagged(ActionListRef());
    }
  }
}

// The keys of every layout, then the layout's own; a grey device draws
// nothing more.
std::uint32_t Generator::NewDevice() {
  Device device;
  device.name = LabelText();
  HardKeys({&device.action, &device.left, &device.right, &device.volumeDown, &device.volumeUp,
            &device.channelDown, &device.channelUp, &device.mute});
  if (options_.layout == Layout::kColour) {
    HardKeys({&device.farLeft, &device.farRight});
  } else if (options_.layout != Layout::kGrey) {
    HardKeys({&device.m, &device.back, &device.ex, &device.up, &device.leftArrow,
              &device.rightArrow, &device.down});
  }
  device.leftName = LabelText();
  device.rightName = LabelText();
  if (options_.layout == Layout::kColour) {
    device.farLeftName = LabelText();
    device.farRightName = LabelText();
  }
  device.firstPanel = PanelChain();
  const std::uint32_t address = config_.DeviceRecord(device);
  if (options_.layout != Layout::kGrey) FillUnreadWords(address);
  return address;
}

// Random words where a colour or Marantz device record holds nothing listed.
void Generator::FillUnreadWords(std::uint32_t device) {
  std::vector<std::uint32_t> fields(std::begin(kDeviceIconFields), std::end(kDeviceIconFields));
  if (options_.layout == Layout::kColour) {
    fields.push_back(kColourDeviceUnreadWord);
  } else {
    fields.insert(fields.end(), std::begin(kMarantzDeviceUnreadWords),
                  std::end(kMarantzDeviceUnreadWords));
  }
  for (std::uint32_t field : fields) config_.Put32(device + field, draw_.Word32());
}

// The lists are made in a random order; a list may go on into the devices of
// a list made before it, which never closes a cycle.
void Generator::DeviceLists() {
  std::uint32_t order[] = {0, 1, 2};
  for (std::uint32_t i = 2; i > 0; --i) std::swap(order[i], order[draw_.Below(i + 1)]);
  std::uint32_t heads[3] = {};
  std::vector<std::uint32_t> madeBefore;
  for (std::uint32_t list : order) {
    const std::uint32_t count = draw_.Below(4);
    std::vector<std::uint32_t> own;
    for (std::uint32_t i = 0; i < count; ++i) own.push_back(NewDevice());
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
      config_.Put32(own[i] + kDeviceNext, Tagged(own[i + 1]));
    }
    const std::uint32_t goesOn = Share(madeBefore, 35) ? Tagged(draw_.Pick(madeBefore)) : 0;
    if (own.empty()) {
      heads[list] = goesOn;
    } else {
      config_.Put32(own.back() + kDeviceNext, goesOn);
      if (Cycle(30)) config_.Put32(own.back() + kDeviceNext, Tagged(draw_.Pick(own)));
      heads[list] = Tagged(own.front());
    }
    madeBefore.insert(madeBefore.end(), own.begin(), own.end());
  }
  config_.SetLists(heads[0], heads[1], heads[2]);
}

// Half the colour and Marantz files set some of the other capability bits.
void Generator::OtherCapabilities() {
  if (options_.layout == Layout::kGrey || draw_.Percent(50)) return;
  const std::uint32_t capabilities = Read32(config_.Bytes(), kHeaderCapabilities);
  config_.Put32(kHeaderCapabilities, capabilities | (draw_.Word32() & ~kLayoutCapabilities));
}

void Generator::Damage() {
  const std::uint32_t size = config_.Here();
  const std::uint32_t how = draw_.Below(3);  // 0: flips, 1: a cut, 2: both
  if (how != 1) {
    const std::uint32_t flips = 1 + draw_.Below(8);
    for (std::uint32_t i = 0; i < flips; ++i) {
      const std::uint32_t at = draw_.Below(size);
      const std::uint32_t mask = 1 + draw_.Below(255);
      config_.Put8(at, static_cast<std::uint8_t>(config_.Bytes()[at] ^ mask));
    }
  }
  if (how != 0) config_.Truncate(draw_.Below(size + 1));
}

ConfigBuilder Generator::Build() {
  OtherCapabilities();
  DeviceLists();
  if (options_.damage) Damage();
  return config_;
}

}  // namespace

ConfigBuilder RandomConfig(std::uint32_t seed, const RandomConfigOptions& options) {
  return Generator(seed, options).Build();
}

std::vector<NamedConfig> GeneratedFiles(std::uint32_t count) {
  constexpr Layout kLayouts[] = {Layout::kGrey, Layout::kColour, Layout::kMarantz,
                                 Layout::kMarantzColourFrames};
  std::vector<NamedConfig> files;
  for (std::uint32_t seed = 1; seed <= count; ++seed) {
    RandomConfigOptions options;
    options.layout = kLayouts[seed % 4];
    options.shareRecords = true;
    options.allowCycles = seed % 3 == 0;
    options.damage = seed % 5 == 0;
    files.push_back({"generated_" + std::to_string(seed), RandomConfig(seed, options)});
  }
  return files;
}

}  // namespace cfgtest
