/*
 * Lists a configuration file held in memory by following its records from the home, device and
 * macro list heads. The constructor picks the device and frame layouts from the capability word;
 * Listing then goes from devices to their keys and panels, and from panels through Children to
 * frames, buttons and unknown entries, with frames leading back into Children. All steps append to
 * one string, so the order of calls is the order of the text, error messages included. On the way
 * the walk tallies each record by address, and Figures turns the tallies into counts, so it is
 * asked after Listing.
 */
#include "tests/support/reference_walk.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>

#include "tests/support/listing_capture.h"

namespace cfgtest {

namespace {

// The file format, as offsets from a record's start. Every integer is
// big-endian; an address is 4 bytes whose bit 31 is ignored when it is used.
constexpr std::uint32_t kUsedAddressBits = 0x7FFFFFFF;
// Bytes of a larger file beyond this size are treated like bytes past the end and read as 0.
constexpr std::uint32_t kMostBytesLoaded = 512 * 1024;

// The capability word chooses the record layouts: bit 11 Marantz devices
// (whatever bit 8 says), else bit 8 colour devices; bit 8 colour frames.
constexpr std::uint32_t kCapabilityWord = 36;
constexpr std::uint32_t kColourBit = 1u << 8;
constexpr std::uint32_t kMarantzBit = 1u << 11;

constexpr std::uint32_t kHomeHead = 48;
constexpr std::uint32_t kDeviceHead = 52;
constexpr std::uint32_t kMacroHead = 56;

constexpr std::uint32_t kNextDevice = 0;
constexpr std::uint32_t kDeviceNameField = 4;

constexpr std::uint32_t kNextPanel = 0;
constexpr std::uint32_t kPanelNameField = 4;
// The count is one byte, so a panel has at most 255 children.
constexpr std::uint32_t kPanelCountByte = 8;
constexpr std::uint32_t kPanelFirstEntry = 10;

// Where a frame keeps its child count (a byte) and its first child entry.
struct FrameLayout {
  // Entry i starts at firstEntry + 9 * i from the frame's start, so a grey frame's entries lie at
  // 20, 29, 38 and so on.
  std::uint32_t countByte;
  std::uint32_t firstEntry;
};
constexpr FrameLayout kGreyFrame{18, 20};
constexpr FrameLayout kColourFrame{21, 23};

// An entry is x (2 bytes), y (2), the record's address (4) and the kind (1), packed without
// padding.
constexpr std::uint32_t kEntryBytes = 9;
constexpr std::uint32_t kEntryX = 0;
constexpr std::uint32_t kEntryY = 2;
constexpr std::uint32_t kEntryRecord = 4;
constexpr std::uint32_t kEntryKind = 8;

constexpr std::uint32_t kButtonActionsField = 4;
constexpr std::uint32_t kButtonNameField = 8;

// The list's count is its byte 0 and the actions start at byte 2. The second action is at 2 + 9 =
// 11, with its type in byte 11 and its code's address in bytes 16 to 19.
constexpr std::uint32_t kFirstAction = 2;
constexpr std::uint32_t kActionBytes = 9;
constexpr std::uint32_t kActionCodeField = 5;
constexpr std::uint32_t kIrCodeActionType = 1;

// A device's keys in listing order. Left and Right (and Far Left and Far
// Right) have labels of their own and are listed only in the lists with hard
// keys.
struct Key {
  // Offsets from the device's start. labelField has a meaning only where labelled is true and is 0
  // elsewhere.
  std::uint32_t actionsField;
  const char* heading;
  bool labelled;
  std::uint32_t labelField;
};
// The listings are compared byte for byte, so the uneven blanks after the names are part of the
// expected text and must stay as they are.
constexpr Key kGreyKeys[] = {
    {16, "\n\tAction ", false, 0}, {20, "\n\tLeft  ", true, 52}, {24, "\n\tRight  ", true, 56},
    {28, "\n\tVol-  ", false, 0},  {32, "\n\tVol+  ", false, 0}, {36, "\n\tChan- ", false, 0},
    {40, "\n\tChan+ ", false, 0},  {44, "\n\tMute ", false, 0},
};
// The two far keys add two action fields and two label fields, 16 bytes in all, which moves the
// first panel's field from 60 to 76.
constexpr Key kColourKeys[] = {
    {16, "\n\tAction ", false, 0},    {20, "\n\tLeft  ", true, 60},
    {24, "\n\tRight  ", true, 64},    {28, "\n\tVol-  ", false, 0},
    {32, "\n\tVol+  ", false, 0},     {36, "\n\tChan- ", false, 0},
    {40, "\n\tChan+ ", false, 0},     {44, "\n\tMute ", false, 0},
    {48, "\n\tFar Left  ", true, 68}, {52, "\n\tFar Right  ", true, 72},
};
// The grey headings in the grey order, though Mute, Chan-, Chan+, Vol- and
// Vol+ lie in that order in the record.
constexpr Key kMarantzKeys[] = {
    {16, "\n\tAction ", false, 0},     {20, "\n\tLeft  ", true, 84},
    {24, "\n\tRight  ", true, 88},     {40, "\n\tVol-  ", false, 0},
    {44, "\n\tVol+  ", false, 0},      {32, "\n\tChan- ", false, 0},
    {36, "\n\tChan+ ", false, 0},      {28, "\n\tMute ", false, 0},
    {48, "\n\tM ", false, 0},          {52, "\n\tReturn ", false, 0},
    {56, "\n\tEx ", false, 0},         {60, "\n\tUp ", false, 0},
    {64, "\n\tLeft arrow ", false, 0}, {68, "\n\tRight arrow ", false, 0},
    {72, "\n\tDown ", false, 0},
};

// A device record's keys and where it keeps its first panel.
struct DeviceLayout {
  // Points into one of the constant key tables, so copying a layout copies no keys. keyCount has
  // to be that table's size, hence std::size below.
  const Key* keys;
  std::size_t keyCount;
  std::uint32_t firstPanelField;
};
constexpr DeviceLayout kGreyDevice{kGreyKeys, std::size(kGreyKeys), 60};
constexpr DeviceLayout kColourDevice{kColourKeys, std::size(kColourKeys), 76};
constexpr DeviceLayout kMarantzDevice{kMarantzKeys, std::size(kMarantzKeys), 92};

// One-byte labels that the remote draws as a symbol, written by name.
struct Glyph {
  std::uint32_t byte;
  const char* name;
};
constexpr Glyph kGlyphs[] = {
    {0xA5, "Power Toggle"},   {0x86, "Stop"},       {0x85, "Pause"},        {0x87, "Play"},
    {0x89, "Reverse Play"},   {0xAB, "Eject"},      {0xA2, "Step Forward"}, {0xBE, "Step Back"},
    {0xBA, "Track Forwards"}, {0xAA, "Track Back"}, {0xA0, "Scan Back"},    {0xB3, "Scan Forward"},
    {0xA7, "Down Arrow"},     {0xAC, "Up Arrow"},   {0x95, "Left Arrow"},   {0x97, "Right Arrow"},
};

// Null means that the byte has no symbol, and Label then writes the byte itself.
const char* GlyphName(std::uint32_t byte) {
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.byte == byte) return glyph.name;
  }
  return nullptr;
}

// The format must take exactly one unsigned value, and its text must fit in 15 characters. "%08X"
// pads 0x1A2B to 00001A2B, while "%X" gives 1A2B.
std::string Hex(std::uint32_t value, const char* format) {
  char text[16];
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
  return text;
}

// Listings of one record (by its used address bits).
using TimesListed = std::map<std::uint32_t, int>;

// Counts addresses, not repeats: a record listed five times adds one, as does one listed twice.
int ListedAgain(const TimesListed& listed) {
  return static_cast<int>(std::count_if(listed.begin(), listed.end(),
                                        [](const auto& record) { return record.second > 1; }));
}

// Meant for one call of Listing, since the text and the tallies are never reset. It keeps a
// reference to the bytes, so the vector must outlive the walk.
class ReferenceWalk {
 public:
  explicit ReferenceWalk(const std::vector<std::uint8_t>& bytes)
      : bytes_(bytes),
        loaded_(static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size(), kMostBytesLoaded))),
        codes_(bytes) {
    // Read silently: bytes past the end of a short file count as 0.
    const std::uint32_t capabilities = Byte(kCapabilityWord) << 24 |
                                       Byte(kCapabilityWord + 1) << 16 |
                                       Byte(kCapabilityWord + 2) << 8 | Byte(kCapabilityWord + 3);
    // The frame layout follows bit 8 alone, even on Marantz devices: 0x900 gives Marantz devices
    // with colour frames, 0x800 Marantz devices with grey ones, and 0x100 colour for both.
    const bool colour = (capabilities & kColourBit) != 0;
    if ((capabilities & kMarantzBit) != 0) {
      device_ = kMarantzDevice;
    } else {
      device_ = colour ? kColourDevice : kGreyDevice;
    }
    frame_ = colour ? kColourFrame : kGreyFrame;
  }

  std::string Listing();
  ReferenceFigures Figures() const;

 private:
  // A byte read silently: 0 past the loaded bytes.
  std::uint32_t Byte(std::uint32_t address) const {
    // Masking here lets callers add offsets to an address that still has bit 31 set.
    address &= kUsedAddressBits;
    return address < loaded_ ? bytes_[address] : 0;
  }
  std::uint32_t Checked(std::uint32_t address, int width);
  void Label(std::uint32_t address);
  // The field holds the label's address, not its text. If the field lies past the end, the error
  // text is followed by whatever label address 0 gives, because Checked returns 0.
  void LabelAt(std::uint32_t field) { Label(Checked(field, 4)); }
  // With bit 31 dropped, 0x80001000 and 0x1000 count as the same record.
  void Note(TimesListed& listed, std::uint32_t address) { ++listed[address & kUsedAddressBits]; }

  void DeviceList(const std::string& name, std::uint32_t head, bool hardKeys);
  void Keys(std::uint32_t device, bool hardKeys);
  void Panels(std::uint32_t first);
  void Children(std::uint32_t firstEntry, std::uint32_t count);
  void Frame(std::uint32_t frame);
  void Button(std::uint32_t button);
  void Unknown(std::uint32_t entry);
  bool HasIrCode(std::uint32_t actions) const;
  void Actions(std::uint32_t actions);

  const std::vector<std::uint8_t>& bytes_;
  const std::uint32_t loaded_;
  IrCodeLister codes_;
  DeviceLayout device_;
  FrameLayout frame_;
  std::string out_;
  // The frames from the outermost to the one being listed now, as masked addresses; Frame pushes
  // and pops them.
  std::vector<std::uint32_t> openFrames_;
  TimesListed devices_, panels_, frames_, buttons_, actionLists_, irCodes_;
  // The walk fills in the three cycle counts alone; Figures sets the other fields in a copy.
  ReferenceFigures cyclesCut_;
};

// A checked read fails for an address past the loaded bytes; one at their
// end still reads (0).
std::uint32_t ReferenceWalk::Checked(std::uint32_t address, int width) {
  // The width is at most 4 bytes. A read that starts inside the file and runs over its end gets 0
  // for the missing bytes: with 12 34 as the last two, a 4-byte read gives 0x12340000.
  address &= kUsedAddressBits;
  if (address > loaded_) {
    // No line end is added, so the message lands in the middle of whatever line is being written.
    out_ += "Error in address";
    return 0;
  }
  std::uint32_t value = 0;
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(width); ++i) {
    value = value << 8 | Byte(address + i);
  }
  return value;
}

// A label is a length byte followed by that many characters. An address past the end gives a
// message without quotes, and a length of 0 gives an empty pair of quotes.
void ReferenceWalk::Label(std::uint32_t address) {
  address &= kUsedAddressBits;
  if (address > loaded_) {
    out_ += "Error in string address 0x" + Hex(address, "%X");
    return;
  }
  const std::uint32_t length = Byte(address);
  // The symbol names apply to labels of exactly one character; the same byte inside a longer label
  // is copied as it is.
  const char* glyph = length == 1 ? GlyphName(Byte(address + 1)) : nullptr;
  out_ += '"';
  if (glyph != nullptr) {
    out_ += glyph;
  } else {
    for (std::uint32_t i = 0; i < length; ++i) out_ += static_cast<char>(Byte(address + 1 + i));
  }
  out_ += '"';
}

// A head of 0 leaves its list out, so a file with three zero heads gives a single line end. The
// heads are tested with bit 31 included: 0x80000000 is not 0 and is walked as address 0.
std::string ReferenceWalk::Listing() {
  const std::uint32_t home = Checked(kHomeHead, 4);
  if (home != 0) DeviceList("HOME", home, true);
  const std::uint32_t device = Checked(kDeviceHead, 4);
  if (device != 0) DeviceList("DEVICE", device, true);
  const std::uint32_t macro = Checked(kMacroHead, 4);
  if (macro != 0) DeviceList("MACRO", macro, false);
  out_ += '\n';
  return out_;
}

// Follows the next-device links from head. The set of met devices belongs to this call, so a
// device on both the HOME and the DEVICE list is written twice and counts as listed again, while a
// chain A, B, A writes A and B and then the error.
void ReferenceWalk::DeviceList(const std::string& name, std::uint32_t head, bool hardKeys) {
  std::set<std::uint32_t> met;
  for (std::uint32_t device = head; device != 0; device = Checked(device + kNextDevice, 4)) {
    if (!met.insert(device & kUsedAddressBits).second) {
      out_ += "\n\nError in " + name + " list: " + Hex(device, "%08X") + " listed already";
      ++cyclesCut_.deviceCycles;
      return;
    }
    Note(devices_, device);
    // Writes the address as the file has it, bit 31 included, though the tallies and the cycle
    // test ignore that bit.
    out_ += "\n\n" + name + "(" + Hex(device, "%08X") + ") ";
    LabelAt(device + kDeviceNameField);
    Keys(device, hardKeys);
    const std::uint32_t panel = Checked(device + device_.firstPanelField, 4);
    if (panel != 0) Panels(panel);
  }
}

void ReferenceWalk::Keys(std::uint32_t device, bool hardKeys) {
  for (std::size_t i = 0; i < device_.keyCount; ++i) {
    const Key& key = device_.keys[i];
    if (key.labelled && !hardKeys) continue;
    const std::uint32_t actions = Checked(device + key.actionsField, 4);
    // A key without a list, or with a list of no actions, gets no heading. One whose list holds
    // other actions but no IR code still gets its heading, unlike a button.
    if (actions == 0 || Byte(actions) == 0) continue;
    out_ += key.heading;
    if (key.labelled) LabelAt(device + key.labelField);
    Actions(actions);
  }
}

// A panel met again on one device's chain ends the chain.
void ReferenceWalk::Panels(std::uint32_t first) {
  // Made anew for each device, so a panel shared by two devices is listed under both.
  std::set<std::uint32_t> met;
  for (std::uint32_t panel = first; panel != 0; panel = Checked(panel + kNextPanel, 4)) {
    if (!met.insert(panel & kUsedAddressBits).second) {
      out_ += "\nError in panel list: " + Hex(panel, "%08X") + " listed already";
      ++cyclesCut_.panelCycles;
      return;
    }
    Note(panels_, panel);
    out_ += "\npanel ";
    LabelAt(panel + kPanelNameField);
    const std::uint32_t count = Checked(panel + kPanelCountByte, 1);
    Children(panel + kPanelFirstEntry, count);
  }
}

// Serves panels and frames alike. For a panel at 0x1000 the entries start at 0x100A, and the
// second is at 0x1013.
void ReferenceWalk::Children(std::uint32_t firstEntry, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t entry = firstEntry + kEntryBytes * i;
    // Read without an error message: an entry past the end has kind 0 and goes the way of a frame,
    // where the checked read of its record may report it.
    const std::uint32_t kind = Byte(entry + kEntryKind);
    if (kind == 0) {
      // 0 means no record, bit 31 ignored as everywhere.
      const std::uint32_t frame = Checked(entry + kEntryRecord, 4);
      if ((frame & kUsedAddressBits) != 0) Frame(frame);
    } else if (kind == 1) {
      const std::uint32_t button = Checked(entry + kEntryRecord, 4);
      if ((button & kUsedAddressBits) != 0) Button(button);
    } else {
      Unknown(entry);
    }
  }
}

// A frame lists its children; one that is open on the current nesting path
// is not entered again.
void ReferenceWalk::Frame(std::uint32_t frame) {
  // Just the path of open frames is searched, so a frame placed twice side by side is listed in
  // full both times. Because no frame can be open twice, the recursion ends even when frames refer
  // to each other.
  const std::uint32_t address = frame & kUsedAddressBits;
  if (std::find(openFrames_.begin(), openFrames_.end(), address) != openFrames_.end()) {
    out_ += "\n\tError in frame: " + Hex(frame, "%08X") + " contains itself";
    ++cyclesCut_.frameCycles;
    return;
  }
  Note(frames_, frame);
  openFrames_.push_back(address);
  const std::uint32_t count = Checked(frame + frame_.countByte, 1);
  Children(frame + frame_.firstEntry, count);
  // Pairs with the push above. Without it, a later use of this frame elsewhere would be taken for
  // a cycle.
  openFrames_.pop_back();
}

void ReferenceWalk::Button(std::uint32_t button) {
  const std::uint32_t actions = Checked(button + kButtonActionsField, 4);
  // Tested before anything is written or tallied, so a button that only jumps or beeps leaves no
  // trace in the listing or the figures.
  if ((actions & kUsedAddressBits) == 0 || !HasIrCode(actions)) return;
  Note(buttons_, button);
  out_ += "\n\t";
  LabelAt(button + kButtonNameField);
  Actions(actions);
}

void ReferenceWalk::Unknown(std::uint32_t entry) {
  // All three reads come before the line is written, so their error messages stand ahead of
  // "Unknown" and in a fixed order.
  const std::uint32_t record = Checked(entry + kEntryRecord, 4);
  const std::uint32_t x = Checked(entry + kEntryX, 2);
  const std::uint32_t y = Checked(entry + kEntryY, 2);
  out_ += "\n\tUnknown(" + Hex(record, "%08X") + ")=" + std::to_string(x) + "," + std::to_string(y);
}

// Uses silent reads, so asking adds no error text to the listing.
bool ReferenceWalk::HasIrCode(std::uint32_t actions) const {
  const std::uint32_t count = Byte(actions);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (Byte(actions + kFirstAction + kActionBytes * i) == kIrCodeActionType) return true;
  }
  return false;
}

// The IR code actions in order; actions of other types are passed over.
void ReferenceWalk::Actions(std::uint32_t actions) {
  Note(actionLists_, actions);
  const std::uint32_t count = Byte(actions);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t action = actions + kFirstAction + kActionBytes * i;
    if (Byte(action) != kIrCodeActionType) continue;
    const std::uint32_t code = Checked(action + kActionCodeField, 4);
    Note(irCodes_, code);
    // At gets the address with bit 31 as the file has it; just the tally drops the bit.
    out_ += codes_.At(code);
  }
}

ReferenceFigures ReferenceWalk::Figures() const {
  // Starts from the cycle counts and overwrites the six fields for repeated records.
  ReferenceFigures figures = cyclesCut_;
  figures.devicesListedAgain = ListedAgain(devices_);
  figures.panelsListedAgain = ListedAgain(panels_);
  figures.framesEnteredAgain = ListedAgain(frames_);
  figures.buttonsListedAgain = ListedAgain(buttons_);
  figures.actionListsListedAgain = ListedAgain(actionLists_);
  figures.irCodesListedAgain = ListedAgain(irCodes_);
  return figures;
}

}  // namespace

std::string ReferenceListing(const std::vector<std::uint8_t>& bytes, ReferenceFigures* figures) {
  ReferenceWalk walk(bytes);
  // The walk has to run before Figures, whose tallies are empty until then.
  std::string listing = walk.Listing();
  if (figures != nullptr) *figures = walk.Figures();
  return listing;
}

}  // namespace cfgtest
