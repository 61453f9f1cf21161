/*
 * Builds a configuration file in one growing byte buffer, with 16-bit and 32-bit numbers stored
 * high byte first. Adding a record reserves zeroed room at the end, fills in its fields and
 * returns its address, which other records then take as their link to it. Records are therefore
 * easiest to add from the leaves up: codes, action lists, buttons, frames, panels, devices, and
 * then the list heads in the header. The layout and record sizes given to the constructor select
 * the offsets used by the later calls and stay fixed. The checksum has to come last, because it
 * covers all bytes before it.
 */
#include "tests/support/config_builder.h"

#include <stdexcept>

#include "config/screen_format.h"

namespace cfgtest {

namespace {

// Every count of a panel, frame or action list is stored twice, the copy
// right after it.
constexpr std::uint32_t kCountCopy = 1;

// The date in the header of every file made here.
constexpr std::uint16_t kYear = 2003;
constexpr std::uint8_t kMonth = 11;
constexpr std::uint8_t kDay = 8;
constexpr std::uint8_t kHour = 14;
constexpr std::uint8_t kMinute = 30;
constexpr std::uint8_t kSecond = 5;

// Attribute byte of full-size device records, past their last field.
constexpr std::uint32_t kGreyDeviceAttributes = 64;
constexpr std::uint32_t kColourDeviceAttributes = 80;
constexpr std::uint32_t kMarantzDeviceAttributes = 96;
// A full grey record ends with its attribute byte at 64; a full Marantz record has three more
// bytes after the one at 96, which stay 0. Colour device records have the same size in both modes.
constexpr std::uint32_t kFullGreyDeviceSize = 65;
constexpr std::uint32_t kFullMarantzDeviceSize = 100;

// Covers only the first length bytes and starts from 0. The padding takes part in the calculation
// but is not added to the buffer: the single byte 0x01 is treated as 01 00 and gives 0x3331.
std::uint16_t XmodemCrc(const std::vector<std::uint8_t>& bytes, std::size_t length) {
  // Shifts the message through a 16-bit register, dividing by x^16 + x^12 +
  // x^5 + 1 bit by bit; an odd length is padded with a 0 byte.
  std::uint32_t remainder = 0;
  const std::size_t padded = (length + 1) / 2 * 2;
  for (std::size_t i = 0; i < padded; ++i) {
    const std::uint8_t byte = i < length ? bytes[i] : 0;
    for (int bit = 7; bit >= 0; --bit) {
      const bool top = (remainder & 0x8000) != 0;
      remainder = (remainder << 1 & 0xFFFF);
      // Comparing the bit shifted out with the incoming message bit has the effect of 16 zero bits
      // appended to the message, so no extra rounds are needed after the loop.
      if (top != (((byte >> bit) & 1) != 0)) remainder ^= 0x1021;
    }
  }
  return static_cast<std::uint16_t>(remainder);
}

}  // namespace

// Levels run from 0 to 3; higher bits are dropped. Foreground 3 on background 1 gives 3 + 4 + 16 +
// 64 = 0x57.
std::uint8_t GreyColourByte(std::uint8_t foreground, std::uint8_t background) {
  const std::uint8_t back = background & 3;
  return static_cast<std::uint8_t>((foreground & 3) | back << 2 | back << 4 | back << 6);
}

// The multiplication copies the background into the three low bytes without carries: foreground
// 0x12 on background 0x34 gives 0x12343434.
std::uint32_t ColourWord(std::uint8_t foreground, std::uint8_t background) {
  return std::uint32_t{foreground} << 24 | std::uint32_t{background} * 0x010101u;
}

ConfigBuilder::ConfigBuilder(Layout layout, RecordSizes sizes)
    : layout_(layout), sizes_(sizes), bytes_(kHeaderSize, 0) {
  // Short records carry only the layout's bits; full ones a real model's
  // word: TSU2000, TSU6000, RC5200, RC9200.
  const std::uint32_t capabilities[] = {0, kCapabilityColour, kCapabilityMarantz,
                                        kCapabilityMarantz | kCapabilityColour};
  const std::uint32_t models[] = {0x00060001, 0x00060301, 0x00000A01, 0x00000B01};
  // Both tables are indexed by the enumerator's value, so their entries must keep the order of
  // Layout. A new layout needs an entry in each, and one in the table of SetFirstPanel.
  const int index = static_cast<int>(layout);
  Put32(kHeaderCapabilities, Full() ? models[index] : capabilities[index]);
  for (std::uint32_t i = 0; i < sizeof kIdentification1; ++i) {
    Put8(kHeaderIdentification1 + i, kIdentification1[i]);
  }
  for (std::uint32_t i = 0; i < sizeof kIdentification2; ++i) {
    Put8(kHeaderIdentification2 + i, kIdentification2[i]);
  }
  // The date is constant rather than taken from the clock, so the same calls produce the same
  // bytes on every run.
  Put16(kHeaderYear, kYear);
  Put8(kHeaderMonth, kMonth);
  Put8(kHeaderDay, kDay);
  Put8(kHeaderHour, kHour);
  Put8(kHeaderMinute, kMinute);
  Put8(kHeaderSecond, kSecond);
  if (Full()) {
    // Extends the buffer over the whole header before any record is added; otherwise the first
    // records would land on the header's later fields. The size follows the kind of frames, so
    // Marantz files with grey frames get the grey header.
    MoveTo(ColourFrames() ? kFullColourHeaderSize : kFullGreyHeaderSize);
    // Points to the place where SetAttributes writes, which holds zeros until that is called.
    Put32(kHeaderAttributesPosition, kAttributesAfterTimers);
  }
}

// Callers check this before they add a label or write a field, so a throw leaves the buffer as it
// was.
void ConfigBuilder::RequireFull(const char* what) const {
  if (!Full()) throw std::logic_error(std::string(what) + " needs full-size records");
}

// Decides the form of frames, buttons and the full header, not that of devices:
// kMarantzColourFrames has colour frames but Marantz device records.
bool ConfigBuilder::ColourFrames() const {
  return layout_ == Layout::kColour || layout_ == Layout::kMarantzColourFrames;
}

// Only ever lengthens the buffer. New bytes are 0, which is why fields that a record method does
// not write read as 0.
void ConfigBuilder::Grow(std::uint32_t end) {
  if (end > bytes_.size()) bytes_.resize(end, 0);
}

// Returns the old end of the buffer. Nothing is aligned, so after a label of odd length the next
// record starts at an odd address.
std::uint32_t ConfigBuilder::Reserve(std::size_t size) {
  const std::uint32_t address = Here();
  Grow(static_cast<std::uint32_t>(address + size));
  return address;
}

// The gap is filled with zeros. Moving to the current end is allowed and adds nothing.
void ConfigBuilder::MoveTo(std::uint32_t address) {
  if (address < Here()) throw std::logic_error("MoveTo would go backwards");
  Grow(address);
}

// Writing past the end is allowed and extends the file, which also moves the next free address.
// Put16 and Put32 inherit this.
void ConfigBuilder::Put8(std::uint32_t address, std::uint8_t value) {
  Grow(address + 1);
  bytes_[address] = value;
}

// Unlike the Put methods it does not extend the file: at() throws std::out_of_range when one of
// the four bytes lies past the end.
std::uint32_t ConfigBuilder::Get32(std::uint32_t address) const {
  std::uint32_t value = 0;
  for (std::uint32_t i = 0; i < 4; ++i) value = value << 8 | bytes_.at(address + i);
  return value;
}

void ConfigBuilder::Put16(std::uint32_t address, std::uint16_t value) {
  Put8(address, static_cast<std::uint8_t>(value >> 8));
  Put8(address + 1, static_cast<std::uint8_t>(value));
}

void ConfigBuilder::Put32(std::uint32_t address, std::uint32_t value) {
  Put16(address, static_cast<std::uint16_t>(value >> 16));
  Put16(address + 2, static_cast<std::uint16_t>(value));
}

// Links and header fields stay as they are, so those that point past the cut then lead outside the
// file. Records added later start at the new end.
void ConfigBuilder::Truncate(std::uint32_t size) {
  if (size < bytes_.size()) bytes_.resize(size);
}

// Writes plain addresses without looking at them, so it can be called before the records exist,
// and again to replace the heads.
void ConfigBuilder::SetLists(std::uint32_t home, std::uint32_t device, std::uint32_t macro) {
  Put32(kHeaderHomeList, home);
  Put32(kHeaderDeviceList, device);
  Put32(kHeaderMacroList, macro);
}

// Empty data adds nothing and returns the next free address, which the following record will then
// share.
std::uint32_t ConfigBuilder::RawBytes(const std::vector<std::uint8_t>& data) {
  const std::uint32_t address = Reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) bytes_[address + i] = data[i];
  return address;
}

// One length byte, then the characters, with no terminator: "Left" takes five bytes, the first
// being 4. The limit of 255 comes from that byte. An empty text still takes one byte and has an
// address of its own.
std::uint32_t ConfigBuilder::Label(const std::string& text) {
  if (text.size() > 255) throw std::logic_error("a label holds at most 255 bytes");
  std::vector<std::uint8_t> data{static_cast<std::uint8_t>(text.size())};
  data.insert(data.end(), text.begin(), text.end());
  return RawBytes(data);
}

std::uint32_t ConfigBuilder::Words(const std::vector<std::uint16_t>& words) {
  const std::uint32_t address = Reserve(2 * words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    Put16(address + static_cast<std::uint32_t>(2 * i), words[i]);
  }
  return address;
}

// An empty vector still makes a record, with count 0, so its address differs from the 0 that means
// no list. The count is a single byte, which can express up to 255 entries.
std::uint32_t ConfigBuilder::Actions(const std::vector<Action>& actions) {
  const std::uint32_t address = Reserve(kActionEntries + kActionEntrySize * actions.size());
  PutCount(address + kActionCount, actions.size());
  for (std::size_t i = 0; i < actions.size(); ++i) {
    PutAction(address + kActionEntries + kActionEntrySize * static_cast<std::uint32_t>(i),
              actions[i]);
  }
  return address;
}

std::uint32_t ConfigBuilder::IrActions(const std::vector<std::uint32_t>& irCodes) {
  std::vector<Action> actions;
  for (std::uint32_t code : irCodes) actions.push_back({1, code});
  return Actions(actions);
}

std::uint32_t ConfigBuilder::IrCodeRecord(const IrCode& code) {
  const std::uint32_t name = Label(code.name);
  // The shifted layout moves the frequency, the two counts and the burst words; the total, the
  // name and the format stay in place. The record grows by the same amount.
  const std::uint32_t shift = code.shiftedLayout ? kIrCodeShift : 0;
  const std::size_t burstWords = code.onceWords.size() + code.repeatWords.size();
  const std::uint32_t total = static_cast<std::uint32_t>(kIrCodeOverhead + shift + 2 * burstWords);
  const std::uint32_t address = Reserve(total);
  // Only the stored total is adjusted. The room reserved is still the correct one, so a broken
  // total does not disturb the records that follow.
  Put16(address + kIrCodeTotal, static_cast<std::uint16_t>(total + code.totalAdjust));
  Put32(address + kIrCodeName, name);
  Put16(address + kIrCodeFormat, code.format);
  Put16(address + kIrCodeFrequency + shift, code.frequencyWord);
  // Counts are in pairs of mark and space, not in words: four once words are stored as 2.
  Put16(address + kIrCodeOnceCount + shift, static_cast<std::uint16_t>(code.onceWords.size() / 2));
  Put16(address + kIrCodeRepeatCount + shift,
        static_cast<std::uint16_t>(code.repeatWords.size() / 2));
  std::uint32_t at = address + kIrCodeBurstWords + shift;
  for (std::uint16_t word : code.onceWords) Put16(at, word), at += 2;
  // The repeat words follow the once words with no separator, so a reader finds their start from
  // the once count.
  for (std::uint16_t word : code.repeatWords) Put16(at, word), at += 2;
  return address;
}

void ConfigBuilder::PutCount(std::uint32_t field, std::size_t count) {
  Put8(field, static_cast<std::uint8_t>(count));
  // When copies are off, the byte is left as Reserve made it, which is 0.
  if (countCopies_) Put8(field + kCountCopy, static_cast<std::uint8_t>(count));
}

// Entries of action lists and the two actions inside a timer record have the same form, so both
// are written here.
void ConfigBuilder::PutAction(std::uint32_t entry, const Action& action) {
  Put8(entry + kActionType, action.type);
  Put32(entry + kActionFirstValue, action.firstValue);
  Put32(entry + kActionIrCode, action.irCode);
}

std::uint32_t ConfigBuilder::Button(const std::string& name, std::uint32_t actionList,
                                    std::uint16_t width, std::uint16_t height) {
  // Lets callers that do not care about looks use the same call with either record size; in a
  // full-size file the button gets empty icons and zero colours.
  if (Full()) return Button(name, actionList, width, height, ButtonLook{});
  const std::uint32_t label = Label(name);
  const std::uint32_t address = Reserve(kButtonRecordSize);
  Put16(address + kButtonWidth, width);
  Put16(address + kButtonHeight, height);
  Put32(address + kButtonActions, actionList);
  Put32(address + kButtonName, label);
  return address;
}

std::uint32_t ConfigBuilder::Button(const std::string& name, std::uint32_t actionList,
                                    std::uint16_t width, std::uint16_t height,
                                    const ButtonLook& look) {
  RequireFull("a button's look");
  const std::uint32_t label = Label(name);
  // A missing tag is stored as address 0, not as the address of an empty label.
  const std::uint32_t idTag = look.idTag.empty() ? 0 : Label(look.idTag);
  const bool colour = ColourFrames();
  const std::uint32_t address = Reserve(colour ? kColourButtonRecordSize : kGreyButtonRecordSize);
  Put16(address + kButtonWidth, width);
  Put16(address + kButtonHeight, height);
  Put32(address + kButtonActions, actionList);
  Put32(address + kButtonName, label);
  Put32(address + kButtonIdTag, idTag);
  Put8(address + kButtonFontSize, look.fontSize);
  if (colour) Put8(address + kColourButtonTextOptions, look.textOptions);
  // Icons take four bytes per state in every layout, but colours take four only in colour layouts
  // and one in grey ones. The colour of state 2 is thus at offset 8 or offset 2 from the first.
  for (std::uint32_t state = 0; state < kButtonStates; ++state) {
    Put32(address + kButtonIcons + 4 * state, look.icons[state]);
    if (colour) {
      Put32(address + kButtonColours + 4 * state, look.colours[state]);
    } else {
      Put8(address + kButtonColours + state, static_cast<std::uint8_t>(look.colours[state]));
    }
  }
  return address;
}

// The caller must have reserved room for all entries. Panels and frames share this entry form and
// differ only in where the first entry lies.
void ConfigBuilder::PutChildren(std::uint32_t firstEntry, const std::vector<Child>& children) {
  for (std::size_t i = 0; i < children.size(); ++i) {
    const std::uint32_t entry = firstEntry + kChildEntrySize * static_cast<std::uint32_t>(i);
    Put16(entry + kChildX, children[i].firstValue);
    Put16(entry + kChildY, children[i].secondValue);
    Put32(entry + kChildRecord, children[i].record);
    Put8(entry + kChildKind, children[i].kind);
  }
}

std::uint32_t ConfigBuilder::Frame(const std::vector<Child>& children, std::uint16_t width,
                                   std::uint16_t height) {
  if (Full()) return Frame(children, width, height, FrameLook{});
  const std::uint32_t address = FrameRecord(children, width, height);
  if (ColourFrames()) Put32(address + kFrameColours, 0x00C0FFEE);  // not read by the listing
  return address;
}

std::uint32_t ConfigBuilder::Frame(const std::vector<Child>& children, std::uint16_t width,
                                   std::uint16_t height, const FrameLook& look) {
  RequireFull("a frame's look");
  const std::uint32_t name = look.name.empty() ? 0 : Label(look.name);
  const std::uint32_t address = FrameRecord(children, width, height);
  Put32(address + kFrameName, name);
  Put32(address + kFrameIcon, look.icon);
  Put8(address + kFrameFontSize, look.fontSize);
  if (ColourFrames()) {
    Put8(address + kColourFrameTextOptions, look.textOptions);
    Put32(address + kFrameColours, look.colours);
  } else {
    // The grey layout has one byte for colours, so only the low byte of the value is kept;
    // GreyColourByte makes a fitting one.
    Put8(address + kFrameColours, static_cast<std::uint8_t>(look.colours));
  }
  return address;
}

// Writes what short and full frames have in common. The entries begin right after the fixed part,
// whose length depends on the frame layout, so the offsets of the count and of the first entry
// must be chosen together.
std::uint32_t ConfigBuilder::FrameRecord(const std::vector<Child>& children, std::uint16_t width,
                                         std::uint16_t height) {
  const std::uint32_t count = ColourFrames() ? kColourFrameChildCount : kFrameChildCount;
  const std::uint32_t first = ColourFrames() ? kColourFrameChildren : kFrameChildren;
  const std::uint32_t address = Reserve(first + kChildEntrySize * children.size());
  Put16(address + kFrameWidth, width);
  Put16(address + kFrameHeight, height);
  PutCount(address + count, children.size());
  PutChildren(address + first, children);
  return address;
}

std::uint32_t ConfigBuilder::Icon(std::uint16_t type, std::uint16_t width, std::uint16_t height,
                                  const std::vector<std::uint8_t>& data, int sizeAdjust) {
  const std::uint32_t address = Reserve(kIconData + data.size());
  // The stored size covers the icon's fixed part as well as its data. sizeAdjust changes this
  // field alone, not the room reserved, and the data is not compared with width and height.
  Put16(address + kIconSize, static_cast<std::uint16_t>(kIconData + data.size() + sizeAdjust));
  Put16(address + kIconWidth, width);
  Put16(address + kIconHeight, height);
  Put16(address + kIconType, type);
  for (std::size_t i = 0; i < data.size(); ++i) bytes_[address + kIconData + i] = data[i];
  return address;
}

// Unlike a key, a timer does not point to an action list: its two actions lie inside the record.
std::uint32_t ConfigBuilder::Timer(const TimerRecord& timer) {
  const std::uint32_t address = Reserve(kTimerRecordSize);
  Put32(address + kTimerNext, timer.next);
  Put8(address + kTimerStartDays, timer.startDays);
  Put16(address + kTimerStartTime, timer.startMinutes);
  Put8(address + kTimerEndDays, timer.endDays);
  Put16(address + kTimerEndTime, timer.endMinutes);
  PutAction(address + kTimerStartAction, timer.startAction);
  PutAction(address + kTimerEndAction, timer.endAction);
  return address;
}

void ConfigBuilder::SetVersion(const std::string& text) {
  RequireFull("the version label");
  // Label runs first and adds the text at the next free address; the header receives only the
  // link.
  Put32(kHeaderVersionLabel, Label(text));
}

void ConfigBuilder::SetTimers(std::uint32_t head) {
  RequireFull("the timer list");
  Put32(kHeaderTimerList, head);
}

void ConfigBuilder::SetAttributes(std::uint32_t attributes, std::uint32_t macroPanel) {
  RequireFull("the header's attributes");
  Put32(kAttributesAfterTimers, attributes);
  Put32(kAttributesAfterTimers + 4, macroPanel);
}

void ConfigBuilder::AppendChecksum() {
  const std::uint32_t position = Here();
  // Both position fields lie in the header and are covered by the CRC, so they have to be written
  // before it is calculated. A byte changed after this call makes the stored CRC wrong.
  Put32(kHeaderCrcPosition, position);
  Put32(kHeaderCrcPositionAgain, position);
  Put16(position, XmodemCrc(bytes_, position));
}

// Adding the panels of a device from last to first lets each call pass the address of its
// successor as next.
std::uint32_t ConfigBuilder::Panel(const std::string& name, const std::vector<Child>& children,
                                   std::uint32_t next) {
  const std::uint32_t label = Label(name);
  const std::uint32_t address = Reserve(kPanelChildren + kChildEntrySize * children.size());
  Put32(address + kPanelNext, next);
  Put32(address + kPanelName, label);
  PutCount(address + kPanelChildCount, children.size());
  PutChildren(address + kPanelChildren, children);
  return address;
}

void ConfigBuilder::SetFirstPanel(std::uint32_t device, std::uint32_t panel) {
  // Indexed by Layout like the constructor's tables; both Marantz layouts use the same offset, as
  // their devices do not depend on the kind of frames.
  const std::uint32_t fields[] = {kDeviceFirstPanel, kColourDeviceFirstPanel,
                                  kMarantzDeviceFirstPanel, kMarantzDeviceFirstPanel};
  Put32(device + fields[static_cast<int>(layout_)], panel);
}

void ConfigBuilder::HidePanel(std::uint32_t panel) {
  // The flag shares a word with the address of the name, so it is added to the existing value;
  // overwriting the word would lose the name. A second call changes nothing.
  Put32(panel + kPanelName, Get32(panel + kPanelName) | kPanelHiddenFlag);
}

// Each branch reserves a record of its layout's size and writes the fields whose places are
// particular to it; the shared fields follow at the end. Empty key names still get a label, so
// their links are not 0.
std::uint32_t ConfigBuilder::DeviceRecord(const Device& device) {
  const std::uint32_t name = Label(device.name);
  const std::uint32_t leftName = Label(device.leftName);
  const std::uint32_t rightName = Label(device.rightName);
  std::uint32_t address = 0;
  if (layout_ == Layout::kGrey) {
    address = Reserve(Full() ? kFullGreyDeviceSize : kDeviceRecordSize);
    if (Full()) Put8(address + kGreyDeviceAttributes, device.attributes);
    Put32(address + kDeviceLeftKeyName, leftName);
    Put32(address + kDeviceRightKeyName, rightName);
    Put32(address + kDeviceFirstPanel, device.firstPanel);
  } else if (layout_ == Layout::kColour) {
    // These labels are added only for the layout that has the keys, so other files carry no unused
    // text.
    const std::uint32_t farLeftName = Label(device.farLeftName);
    const std::uint32_t farRightName = Label(device.farRightName);
    address = Reserve(kColourDeviceRecordSize);
    Put32(address + kColourDeviceFarLeftKey, device.farLeft);
    Put32(address + kColourDeviceFarRightKey, device.farRight);
    Put32(address + kColourDeviceLeftKeyName, leftName);
    Put32(address + kColourDeviceRightKeyName, rightName);
    Put32(address + kColourDeviceFarLeftKeyName, farLeftName);
    Put32(address + kColourDeviceFarRightKeyName, farRightName);
    Put32(address + kColourDeviceFirstPanel, device.firstPanel);
    if (Full()) Put8(address + kColourDeviceAttributes, device.attributes);
  } else {
    address = Reserve(Full() ? kFullMarantzDeviceSize : kMarantzDeviceRecordSize);
    if (Full()) Put8(address + kMarantzDeviceAttributes, device.attributes);
    Put32(address + kMarantzDeviceMuteKey, device.mute);
    Put32(address + kMarantzDeviceChannelDownKey, device.channelDown);
    Put32(address + kMarantzDeviceChannelUpKey, device.channelUp);
    Put32(address + kMarantzDeviceVolumeDownKey, device.volumeDown);
    Put32(address + kMarantzDeviceVolumeUpKey, device.volumeUp);
    Put32(address + kMarantzDeviceMKey, device.m);
    Put32(address + kMarantzDeviceReturnKey, device.back);
    Put32(address + kMarantzDeviceExKey, device.ex);
    Put32(address + kMarantzDeviceUpKey, device.up);
    Put32(address + kMarantzDeviceLeftArrowKey, device.leftArrow);
    Put32(address + kMarantzDeviceRightArrowKey, device.rightArrow);
    Put32(address + kMarantzDeviceDownKey, device.down);
    Put32(address + kMarantzDeviceLeftKeyName, leftName);
    Put32(address + kMarantzDeviceRightKeyName, rightName);
    Put32(address + kMarantzDeviceFirstPanel, device.firstPanel);
  }
  // Marantz records keep these keys elsewhere and have already written them in their own branch;
  // using the offsets below would overwrite other fields of the record.
  if (layout_ == Layout::kGrey || layout_ == Layout::kColour) {
    // The grey and colour records hold these five keys at the same places.
    Put32(address + kDeviceVolumeDownKey, device.volumeDown);
    Put32(address + kDeviceVolumeUpKey, device.volumeUp);
    Put32(address + kDeviceChannelDownKey, device.channelDown);
    Put32(address + kDeviceChannelUpKey, device.channelUp);
    Put32(address + kDeviceMuteKey, device.mute);
  }
  // From here on the offsets are the same in all layouts.
  Put32(address + kDeviceNext, device.next);
  Put32(address + kDeviceName, name);
  Put32(address + kDeviceUnselectedIcon, device.unselectedIcon);
  Put32(address + kDeviceSelectedIcon, device.selectedIcon);
  Put32(address + kDeviceActionKey, device.action);
  Put32(address + kDeviceLeftKey, device.left);
  Put32(address + kDeviceRightKey, device.right);
  return address;
}

}  // namespace cfgtest
