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

// An action entry. The second value is an IR code's address for type 1, and
// for other types what they name (a panel, a button, milliseconds...); the
// first value is the device of aliases and jumps.
struct Action {
  std::uint8_t type = 1;  // 1: IR code
  std::uint32_t irCode = 0;
  std::uint32_t firstValue = 0;
};

struct Child {
  std::uint8_t kind = 0;  // 0: frame, 1: button, other: another kind
  std::uint32_t record = 0;
  std::uint16_t firstValue = 0;
  std::uint16_t secondValue = 0;
};

// A child's first two values are its position within its panel or frame.
inline Child FrameChild(std::uint32_t frame, std::uint16_t x = 0, std::uint16_t y = 0) {
  return {0, frame, x, y};
}
inline Child ButtonChild(std::uint32_t button, std::uint16_t x = 0, std::uint16_t y = 0) {
  return {1, button, x, y};
}
inline Child OtherChild(std::uint8_t kind, std::uint32_t record, std::uint16_t first,
                        std::uint16_t second) {
  return {kind, record, first, second};
}

// Action list addresses of a device's keys, 0 for none; Left and Right (and
// Far Left and Far Right) also carry a name. Keys that the file's record
// layout does not have are not written.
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
  // Colour-screen devices.
  std::uint32_t farLeft = 0;
  std::uint32_t farRight = 0;
  std::string farLeftName = "Far Left";
  std::string farRightName = "Far Right";
  // Marantz devices.
  std::uint32_t m = 0;
  std::uint32_t back = 0;  // the Return key
  std::uint32_t ex = 0;
  std::uint32_t up = 0;
  std::uint32_t leftArrow = 0;
  std::uint32_t rightArrow = 0;
  std::uint32_t down = 0;
  // Every layout: the device's icons; the attribute byte (full-size records
  // only).
  std::uint32_t unselectedIcon = 0;
  std::uint32_t selectedIcon = 0;
  std::uint8_t attributes = 0;
};

// The record layouts a file can have, set in its header's capability word.
enum class Layout {
  kGrey,
  kColour,               // colour devices and frames
  kMarantz,              // Marantz devices, grey frames
  kMarantzColourFrames,  // Marantz devices, colour frames
};

// How large the header and the button records are. kShort is what the
// listing reads: a 64-byte header holding no more than the list heads and the
// capability word (and the identification strings and a date), and 12-byte
// buttons. kFull is what an editor writes: the whole header with its version
// label, timer list, attributes and macro panel, devices with their
// attribute byte, and frames and buttons with fonts, icons and colours.
enum class RecordSizes { kShort, kFull };

// What a frame shows (full-size records): its label, its background icon,
// the label's font size code, and its colours (a grey byte or a colour word,
// as the file's layout has them; see GreyColourByte, ColourWord).
struct FrameLook {
  std::string name;  // empty: no label
  std::uint32_t icon = 0;
  std::uint8_t fontSize = 0;
  std::uint8_t textOptions = 0;  // colour layouts only
  std::uint32_t colours = 0;
};

// What a button shows in each state, in the order inactive unselected,
// inactive selected, active unselected, active selected.
struct ButtonLook {
  std::string idTag;  // empty: none
  std::uint8_t fontSize = 0;
  std::uint8_t textOptions = 0;  // colour layouts only
  std::uint32_t icons[4] = {};
  std::uint32_t colours[4] = {};
};

// The grey colour byte as editors write it (the background level repeated
// in the top bits), and the colour word (the background index repeated).
std::uint8_t GreyColourByte(std::uint8_t foreground, std::uint8_t background);
std::uint32_t ColourWord(std::uint8_t foreground, std::uint8_t background);

// A timer record: its days (bit 0 Monday ... bit 6 Sunday, bit 7 weekly)
// and times (minutes after midnight), and its two actions stored in place.
struct TimerRecord {
  std::uint32_t next = 0;
  std::uint8_t startDays = 0;
  std::uint16_t startMinutes = 0;
  std::uint8_t endDays = 0;
  std::uint16_t endMinutes = 0;
  Action startAction{0};
  Action endAction{0};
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
  // The header (list heads at 48, 52 and 56, the capability word at 36)
  // takes the first 64 bytes, or all of it with full-size records; both hold
  // the identification strings and a date.
  explicit ConfigBuilder(Layout layout = Layout::kGrey, RecordSizes sizes = RecordSizes::kShort);

  // Next free address; Reserve moves it on.
  std::uint32_t Here() const { return static_cast<std::uint32_t>(bytes_.size()); }
  std::uint32_t Reserve(std::size_t size);
  // Moves the next free address to the given one (never backwards).
  void MoveTo(std::uint32_t address);

  void SetLists(std::uint32_t home, std::uint32_t device, std::uint32_t macro);
  // Counts are stored twice, as editors write them, unless this is turned
  // off: then the copy is 0, as in files whose listings were fixed before.
  void SetCountCopies(bool written) { countCopies_ = written; }

  std::uint32_t Label(const std::string& text);
  std::uint32_t RawBytes(const std::vector<std::uint8_t>& bytes);
  std::uint32_t Words(const std::vector<std::uint16_t>& words);
  std::uint32_t Actions(const std::vector<Action>& actions);
  std::uint32_t IrCodeRecord(const IrCode& code);
  std::uint32_t Button(const std::string& name, std::uint32_t actionList, std::uint16_t width = 0,
                       std::uint16_t height = 0);
  // A full-size button (full-size records only).
  std::uint32_t Button(const std::string& name, std::uint32_t actionList, std::uint16_t width,
                       std::uint16_t height, const ButtonLook& look);
  // A frame of the file's layout; width and height are its first two values.
  std::uint32_t Frame(const std::vector<Child>& children, std::uint16_t width = 0,
                      std::uint16_t height = 0);
  // A frame with its label, icon, font and colours (full-size records only).
  std::uint32_t Frame(const std::vector<Child>& children, std::uint16_t width, std::uint16_t height,
                      const FrameLook& look);
  // An icon record: its type word, size and data (see icon_pictures.h);
  // sizeAdjust is added to the record's correct size, to break it.
  std::uint32_t Icon(std::uint16_t type, std::uint16_t width, std::uint16_t height,
                     const std::vector<std::uint8_t>& data, int sizeAdjust = 0);
  std::uint32_t Timer(const TimerRecord& timer);

  // Header fields of full-size records: the version label, the timer list's
  // head, the attributes word and the macro panel.
  void SetVersion(const std::string& text);
  void SetTimers(std::uint32_t head);
  void SetAttributes(std::uint32_t attributes, std::uint32_t macroPanel);
  // Ends the file with its CRC and notes the CRC's place in the header; no
  // record may be added after it.
  void AppendChecksum();
  std::uint32_t Panel(const std::string& name, const std::vector<Child>& children,
                      std::uint32_t next = 0);
  std::uint32_t DeviceRecord(const Device& device);

  // Action list holding one IR code action per code.
  std::uint32_t IrActions(const std::vector<std::uint32_t>& irCodes);

  // A device's first panel, for a device made before its panels.
  void SetFirstPanel(std::uint32_t device, std::uint32_t panel);
  void HidePanel(std::uint32_t panel);

  std::uint32_t Get32(std::uint32_t address) const;
  void Put8(std::uint32_t address, std::uint8_t value);
  void Put16(std::uint32_t address, std::uint16_t value);
  void Put32(std::uint32_t address, std::uint32_t value);
  // Cuts the file to its first size bytes (a larger size changes nothing).
  void Truncate(std::uint32_t size);

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  bool ColourFrames() const;
  bool Full() const { return sizes_ == RecordSizes::kFull; }
  void RequireFull(const char* what) const;

  void Grow(std::uint32_t end);
  void PutAction(std::uint32_t entry, const Action& action);
  void PutCount(std::uint32_t field, std::size_t count);
  std::uint32_t FrameRecord(const std::vector<Child>& children, std::uint16_t width,
                            std::uint16_t height);
  void PutChildren(std::uint32_t firstEntry, const std::vector<Child>& children);
  Layout layout_;
  RecordSizes sizes_;
  bool countCopies_ = true;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace cfgtest
