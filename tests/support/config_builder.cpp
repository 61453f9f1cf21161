#include "tests/support/config_builder.h"

#include <stdexcept>

namespace cfgtest {

ConfigBuilder::ConfigBuilder(Layout layout) : layout_(layout), bytes_(kHeaderSize, 0) {
  const std::uint32_t capabilities[] = {0, kCapabilityColour, kCapabilityMarantz,
                                        kCapabilityMarantz | kCapabilityColour};
  Put32(kHeaderCapabilities, capabilities[static_cast<int>(layout)]);
}

bool ConfigBuilder::ColourFrames() const {
  return layout_ == Layout::kColour || layout_ == Layout::kMarantzColourFrames;
}

void ConfigBuilder::Grow(std::uint32_t end) {
  if (end > bytes_.size()) bytes_.resize(end, 0);
}

std::uint32_t ConfigBuilder::Reserve(std::size_t size) {
  const std::uint32_t address = Here();
  Grow(static_cast<std::uint32_t>(address + size));
  return address;
}

void ConfigBuilder::MoveTo(std::uint32_t address) {
  if (address < Here()) throw std::logic_error("MoveTo would go backwards");
  Grow(address);
}

void ConfigBuilder::Put8(std::uint32_t address, std::uint8_t value) {
  Grow(address + 1);
  bytes_[address] = value;
}

void ConfigBuilder::Put16(std::uint32_t address, std::uint16_t value) {
  Put8(address, static_cast<std::uint8_t>(value >> 8));
  Put8(address + 1, static_cast<std::uint8_t>(value));
}

void ConfigBuilder::Put32(std::uint32_t address, std::uint32_t value) {
  Put16(address, static_cast<std::uint16_t>(value >> 16));
  Put16(address + 2, static_cast<std::uint16_t>(value));
}

void ConfigBuilder::Truncate(std::uint32_t size) {
  if (size < bytes_.size()) bytes_.resize(size);
}

void ConfigBuilder::SetLists(std::uint32_t home, std::uint32_t device, std::uint32_t macro) {
  Put32(kHeaderHomeList, home);
  Put32(kHeaderDeviceList, device);
  Put32(kHeaderMacroList, macro);
}

std::uint32_t ConfigBuilder::RawBytes(const std::vector<std::uint8_t>& data) {
  const std::uint32_t address = Reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) bytes_[address + i] = data[i];
  return address;
}

std::uint32_t ConfigBuilder::Label(const std::string& text) {
  if (text.size() > 255) throw std::logic_error("a label holds at most 255 bytes");
  std::vector<std::uint8_t> data{static_cast<std::uint8_t>(text.size())};
  data.insert(data.end(), text.begin(), text.end());
  return RawBytes(data);
}

std::uint32_t ConfigBuilder::Words(const std::vector<std::uint16_t>& words) {
  const std::uint32_t address = Reserve(2 * words.size());
  for (std::size_t i = 0; i < words.size(); ++i) Put16(address + 2 * i, words[i]);
  return address;
}

std::uint32_t ConfigBuilder::Actions(const std::vector<Action>& actions) {
  const std::uint32_t address = Reserve(kActionEntries + kActionEntrySize * actions.size());
  Put8(address + kActionCount, static_cast<std::uint8_t>(actions.size()));
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const std::uint32_t entry =
        address + kActionEntries + kActionEntrySize * static_cast<std::uint32_t>(i);
    Put8(entry + kActionType, actions[i].type);
    Put32(entry + kActionIrCode, actions[i].irCode);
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
  const std::uint32_t shift = code.shiftedLayout ? kIrCodeShift : 0;
  const std::size_t burstWords = code.onceWords.size() + code.repeatWords.size();
  const std::uint32_t total = static_cast<std::uint32_t>(kIrCodeOverhead + shift + 2 * burstWords);
  const std::uint32_t address = Reserve(total);
  Put16(address + kIrCodeTotal, static_cast<std::uint16_t>(total + code.totalAdjust));
  Put32(address + kIrCodeName, name);
  Put16(address + kIrCodeFormat, code.format);
  Put16(address + kIrCodeFrequency + shift, code.frequencyWord);
  Put16(address + kIrCodeOnceCount + shift, static_cast<std::uint16_t>(code.onceWords.size() / 2));
  Put16(address + kIrCodeRepeatCount + shift,
        static_cast<std::uint16_t>(code.repeatWords.size() / 2));
  std::uint32_t at = address + kIrCodeBurstWords + shift;
  for (std::uint16_t word : code.onceWords) Put16(at, word), at += 2;
  for (std::uint16_t word : code.repeatWords) Put16(at, word), at += 2;
  return address;
}

std::uint32_t ConfigBuilder::Button(const std::string& name, std::uint32_t actionList,
                                    std::uint16_t width, std::uint16_t height) {
  const std::uint32_t label = Label(name);
  const std::uint32_t address = Reserve(kButtonRecordSize);
  Put16(address + kButtonWidth, width);
  Put16(address + kButtonHeight, height);
  Put32(address + kButtonActions, actionList);
  Put32(address + kButtonName, label);
  return address;
}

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
  const std::uint32_t count = ColourFrames() ? kColourFrameChildCount : kFrameChildCount;
  const std::uint32_t first = ColourFrames() ? kColourFrameChildren : kFrameChildren;
  const std::uint32_t address = Reserve(first + kChildEntrySize * children.size());
  Put16(address + kFrameWidth, width);
  Put16(address + kFrameHeight, height);
  if (ColourFrames()) Put32(address + 17, 0x00C0FFEE);  // the frame's colour, not read
  Put8(address + count, static_cast<std::uint8_t>(children.size()));
  PutChildren(address + first, children);
  return address;
}

std::uint32_t ConfigBuilder::Panel(const std::string& name, const std::vector<Child>& children,
                                   std::uint32_t next) {
  const std::uint32_t label = Label(name);
  const std::uint32_t address = Reserve(kPanelChildren + kChildEntrySize * children.size());
  Put32(address + kPanelNext, next);
  Put32(address + kPanelName, label);
  Put8(address + kPanelChildCount, static_cast<std::uint8_t>(children.size()));
  PutChildren(address + kPanelChildren, children);
  return address;
}

std::uint32_t ConfigBuilder::DeviceRecord(const Device& device) {
  const std::uint32_t name = Label(device.name);
  const std::uint32_t leftName = Label(device.leftName);
  const std::uint32_t rightName = Label(device.rightName);
  std::uint32_t address = 0;
  if (layout_ == Layout::kGrey) {
    address = Reserve(kDeviceRecordSize);
    Put32(address + kDeviceLeftKeyName, leftName);
    Put32(address + kDeviceRightKeyName, rightName);
    Put32(address + kDeviceFirstPanel, device.firstPanel);
  } else if (layout_ == Layout::kColour) {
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
  } else {
    address = Reserve(kMarantzDeviceRecordSize);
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
  if (layout_ == Layout::kGrey || layout_ == Layout::kColour) {
    // The grey and colour records hold these five keys at the same places.
    Put32(address + kDeviceVolumeDownKey, device.volumeDown);
    Put32(address + kDeviceVolumeUpKey, device.volumeUp);
    Put32(address + kDeviceChannelDownKey, device.channelDown);
    Put32(address + kDeviceChannelUpKey, device.channelUp);
    Put32(address + kDeviceMuteKey, device.mute);
  }
  Put32(address + kDeviceNext, device.next);
  Put32(address + kDeviceName, name);
  Put32(address + kDeviceActionKey, device.action);
  Put32(address + kDeviceLeftKey, device.left);
  Put32(address + kDeviceRightKey, device.right);
  return address;
}

}  // namespace cfgtest
