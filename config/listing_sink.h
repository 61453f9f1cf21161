#pragma once
// What the walk of a configuration file hands out, in the order of the
// listing: a sink receives every device, key, panel, frame, button and IR
// code as it is met, and every error at the place where the listing shows it.
// A text sink writes the text listing from these; other sinks write other
// formats from the very same walk.
#include <cstddef>
#include <cstdint>

#include "config/ir_code_record.h"
#include "config/screen_records.h"
#include "protocols/decode.h"

struct DeviceEvent {
  const char* listName;   // "HOME", "DEVICE" or "MACRO"
  std::uint32_t address;  // as read from the list head or the previous device
  LabelRead name;
  DeviceScreen screen{};  // read only for a sink that wants details
};

struct HardKeyEvent {
  const char* heading;  // the key's heading in the text listing, "\n\tVol+  "
  const char* keyName;  // "Vol+"
  bool labelled;        // the key has a label of its own (Left, Right, ...)
  LabelRead label;      // read only for a labelled key
  std::uint32_t actionList;
};

struct PanelEvent {
  std::uint32_t address;
  LabelRead name;
  bool hidden = false;  // read only for a sink that wants details
};

// A child entry's position and its record's size, read without error
// reports (the text listing does not show them).
struct Placement {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
};

struct FrameEvent {
  std::uint32_t address;  // as read from the child entry
  Placement placement;
  FrameScreen screen{};  // read only for a sink that wants details
};

struct ButtonEvent {
  std::uint32_t address;
  Placement placement;
  // Buttons without an IR code action are not in the text listing; their
  // name is read without error reports.
  bool hasIrCode;
  LabelRead name;
  std::uint32_t actionList;
  ButtonScreen screen{};  // read only for a sink that wants details
};

struct UnknownChildEvent {
  int readErrors;  // failed reads of the entry's fields, reported before its line
  std::uint8_t kind;
  std::uint32_t record;
  std::uint32_t firstValue;
  std::uint32_t secondValue;
};

// An action of another type than an IR code, with its two raw values.
struct OtherActionEvent {
  std::uint8_t type;
  std::uint32_t firstValue;
  std::uint32_t secondValue;
};

struct IrCodeEvent {
  const IrCodeRecord& record;
  // The analysis of a consistent learned code, in listing order (the
  // extended set's last, where the sink wants them), or the decode of a
  // short Pronto form (source pronto, which the text listing does not
  // show); none for other records.
  const Decode* decodes;
  std::size_t decodeCount;
  // A short form that breaks its form: why; else nullptr.
  const char* shortFormError = nullptr;
};

// Where the walk found a link that comes back.
enum class CycleKind {
  kDeviceList,  // a device chain met a device of the same chain again
  kPanelList,   // a panel chain met a panel of the same chain again
  kFrame,       // a frame holds a frame that is open on the current path
};

enum class LimitKind { kWork, kListingSize };

class ListingSink {
 public:
  virtual ~ListingSink() = default;

  virtual void BeginList(const char* /*listName*/) {}
  virtual void EndList() {}
  virtual void BeginDevice(const DeviceEvent& device) = 0;
  virtual void EndDevice() {}
  virtual void BeginHardKey(const HardKeyEvent& key) = 0;
  virtual void EndHardKey() {}
  virtual void BeginPanel(const PanelEvent& panel) = 0;
  virtual void EndPanel() {}
  virtual void BeginFrame(const FrameEvent& /*frame*/) {}
  virtual void EndFrame() {}
  virtual void BeginButton(const ButtonEvent& button) = 0;
  virtual void EndButton() {}
  virtual void UnknownChild(const UnknownChildEvent& child) = 0;
  virtual void OtherAction(const OtherActionEvent& /*action*/) {}
  virtual void IrCode(const IrCodeEvent& code) = 0;
  // A checked read past the loaded bytes ("Error in address").
  virtual void ReadError() = 0;
  virtual void CycleFound(CycleKind kind, const char* listName, std::uint32_t address) = 0;
  virtual void LimitReached(LimitKind kind) = 0;
  virtual void EndListing() = 0;

  // Whether the walk should read what only other formats than the text show
  // (buttons without IR code, other actions, positions and sizes, and what
  // the screen shows: icons, fonts, colours, hidden panels).
  virtual bool WantsDetails() const { return false; }
  // Whether the codes' decodes should include the extended decoder set's
  // (after the others; the text listing without them does not show them).
  virtual bool WantsExtendedDecodes() const { return false; }
  // The bytes a format writes besides the text listing (the JSON document):
  // bounded too, as frames and buttons without codes add to it and not to
  // the text.
  virtual std::uint64_t OwnBytes() const { return 0; }
};

// What the walk lists into: a sink that also knows the bytes of the text
// listing of the events so far, on which the walk's size limit rests
// whatever the format written (the tee of output/ counts them).
class MeasuredListing : public ListingSink {
 public:
  virtual std::uint64_t TextBytes() const = 0;
};
