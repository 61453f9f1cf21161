#pragma once
// Lays out configuration files for tests and examples: each record is added
// with a call that names its fields, at the next free address or at one the
// caller chooses, and links are plain addresses that can be patched later
// (for cycles and forward links).
#include <cstdint>
#include <string>
#include <vector>

#include "config/file_format.h"

namespace cfgtest {

struct Action {
  std::uint8_t type = 1;  // 1: IR code
  std::uint32_t irCode = 0;
};

struct Child {
  std::uint8_t kind = 0;  // 0: frame, 1: button, other: another kind
  std::uint32_t record = 0;
  std::uint16_t firstValue = 0;
  std::uint16_t secondValue = 0;
};

inline Child FrameChild(std::uint32_t frame) { return {0, frame, 0, 0}; }
inline Child ButtonChild(std::uint32_t button) { return {1, button, 0, 0}; }
inline Child OtherChild(std::uint8_t kind, std::uint32_t record, std::uint16_t first,
                        std::uint16_t second) {
  return {kind, record, first, second};
}

// Action list addresses of a device's keys, 0 for none; Left and Right also
// carry a name.
struct Device {
  std::string name;
  std::uint32_t next = 0;
  std::uint32_t action = 0;
  std::uint32_t left = 0;
  std::uint32_t right = 0;
  std::uint32_t volumeDown = 0;
  std::uint32_t volumeUp = 0;
  std::uint32_t channelDown = 0;
  std::uint32_t channelUp = 0;
  std::uint32_t mute = 0;
  std::string leftName = "Left";
  std::string rightName = "Right";
  std::uint32_t firstPanel = 0;
};

// A learned IR code record. Burst words are mark, space, mark, space...
struct IrCode {
  std::string name;
  std::uint16_t format = 0x0000;  // 0x0000 with carrier, 0x0100 without
  std::uint16_t frequencyWord = 0;
  std::vector<std::uint16_t> onceWords;
  std::vector<std::uint16_t> repeatWords;
  bool shiftedLayout = false;
  int totalAdjust = 0;  // added to the correct total, to break the record
};

class ConfigBuilder {
 public:
  // The header (list heads at 48, 52 and 56) takes the first 64 bytes.
  ConfigBuilder();

  // Next free address; Reserve moves it on.
  std::uint32_t Here() const { return static_cast<std::uint32_t>(bytes_.size()); }
  std::uint32_t Reserve(std::size_t size);
  // Moves the next free address to the given one (never backwards).
  void MoveTo(std::uint32_t address);

  void SetLists(std::uint32_t home, std::uint32_t device, std::uint32_t macro);

  std::uint32_t Label(const std::string& text);
  std::uint32_t RawBytes(const std::vector<std::uint8_t>& bytes);
  std::uint32_t Words(const std::vector<std::uint16_t>& words);
  std::uint32_t Actions(const std::vector<Action>& actions);
  std::uint32_t IrCodeRecord(const IrCode& code);
  std::uint32_t Button(const std::string& name, std::uint32_t actionList);
  std::uint32_t Frame(const std::vector<Child>& children);
  std::uint32_t Panel(const std::string& name, const std::vector<Child>& children,
                      std::uint32_t next = 0);
  std::uint32_t DeviceRecord(const Device& device);

  // Action list holding one IR code action per code.
  std::uint32_t IrActions(const std::vector<std::uint32_t>& irCodes);

  void Put8(std::uint32_t address, std::uint8_t value);
  void Put16(std::uint32_t address, std::uint16_t value);
  void Put32(std::uint32_t address, std::uint32_t value);
  // Cuts the file to its first size bytes (a larger size changes nothing).
  void Truncate(std::uint32_t size);

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  void Grow(std::uint32_t end);
  void PutChildren(std::uint32_t firstEntry, const std::vector<Child>& children);
  std::vector<std::uint8_t> bytes_;
};

}  // namespace cfgtest
