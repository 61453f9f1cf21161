/*
 * Turns the two raw values of an action entry into an ActionMeaning. DescribeAction switches on
 * the entry's type and fills just the fields which that type uses; the rest keep their defaults.
 * Record addresses go through TargetAt, which reads a name only for a record that starts in the
 * loaded bytes, and hard-key codes go through HardKeyCodeName, which searches the layout's key
 * table. Nothing is kept between calls.
 */
#include "config/action_meaning.h"

#include <cstring>
#include <iterator>

#include "config/file_format.h"
#include "config/screen_format.h"

namespace {

// Jump targets whose bits 27-24 are kFirstSpecialJump or more go to no
// panel; the editors write them as 0xBBBBBBBB ... 0xFFFFFFFF.
constexpr std::uint32_t kFirstSpecialJump = 0xB;
// Indexed by the jump's kind less kFirstSpecialJump, so the order matters: 0xB is forward and 0xF
// mouse mode. Five entries cover every kind that four bits can hold from 0xB up.
constexpr SpecialJump kSpecialJumps[] = {SpecialJump::kForward, SpecialJump::kBack,
                                         SpecialJump::kScrollDown, SpecialJump::kScrollUp,
                                         SpecialJump::kMouseMode};

// Hard-key codes follow the device record's key slots from the Left key on;
// Marantz devices have four more keys beyond their slots.
constexpr std::uint32_t kFirstKeySlot = kDeviceLeftKey;
constexpr const char* kMarantzKeysBeyondSlots[] = {"Home", "Light", "Back", "Ahead"};
// Slots are 4 bytes apart and both ends count, hence the + 1. The result is also the first code
// beyond the slots.
constexpr std::uint32_t kMarantzKeySlots = (kMarantzDeviceDownKey - kFirstKeySlot) / 4 + 1;

// The address is kept as stored; only the range check and the read use the masked one. The check
// covers the record's first byte, so a name field past the loaded bytes reads as 0.
ActionTarget TargetAt(const ConfigImage& image, std::uint32_t address, std::uint32_t nameField) {
  ActionTarget target;
  target.address = address;
  const std::uint32_t masked = address & kAddressMask;
  target.inFile = masked != 0 && masked < image.LoadedByteCount();
  if (target.inFile) target.name = image.LabelAt(image.Value(masked + nameField, 4));
  return target;
}

}  // namespace

const char* SpecialJumpName(SpecialJump jump) {
  switch (jump) {
    case SpecialJump::kNone:
      break;
    case SpecialJump::kForward:
      return "forward";
    case SpecialJump::kBack:
      return "back";
    case SpecialJump::kScrollDown:
      return "scroll down";
    case SpecialJump::kScrollUp:
      return "scroll up";
    case SpecialJump::kMouseMode:
      return "mouse mode";
  }
  return "";
}

const char* HardKeyCodeName(const RecordLayout& layout, std::uint32_t code) {
  // The bound keeps 4 * code from wrapping: code 0x40000000 would otherwise land on the Left key's
  // slot again.
  if (code < (kMarantzDeviceRecordSize - kFirstKeySlot) / 4) {
    const std::uint32_t slot = kFirstKeySlot + 4 * code;
    for (std::size_t i = 0; i < layout.keyCount; ++i) {
      if (layout.keys[i].actions == slot) return layout.keys[i].name;
    }
  }
  const bool marantz = std::strcmp(layout.deviceLayout, "marantz") == 0;
  // Reached when no key of the layout has the code's slot. kMarantzKeySlots itself gives "Home",
  // and three more gives "Ahead".
  if (marantz && code >= kMarantzKeySlots &&
      code - kMarantzKeySlots < std::size(kMarantzKeysBeyondSlots)) {
    return kMarantzKeysBeyondSlots[code - kMarantzKeySlots];
  }
  return nullptr;
}

ActionMeaning DescribeAction(const ConfigImage& image, const RecordLayout& layout,
                             const ActionValues& action) {
  ActionMeaning meaning;
  meaning.values = action;
  const std::uint32_t second = action.secondValue;
  switch (action.type) {
    case kActionTypeIrCode:
    case kActionTypeTimer:
      meaning.record = second;
      break;
    case kActionTypeButtonAlias:
      meaning.device = TargetAt(image, action.firstValue, kDeviceName);
      meaning.target = TargetAt(image, second, kButtonName);
      break;
    case kActionTypeJump:
    case kActionTypeMarantzJump: {
      meaning.device = TargetAt(image, action.firstValue, kDeviceName);
      // Bits 31-28 are dropped: 0xBBBBBBBB gives 0xB, so index 0, and 0xFFFFFFFF gives 0xF, so
      // index 4.
      const std::uint32_t kind = (second >> 24) & 0xF;
      if (kind >= kFirstSpecialJump) {
        meaning.special = kSpecialJumps[kind - kFirstSpecialJump];
        // Just the stored value is kept; inFile stays false and the name empty, as there is no
        // record to read.
        meaning.target.address = second;
      } else {
        meaning.target = TargetAt(image, second, kPanelName);
      }
      break;
    }
    case kActionTypeDelay:
      meaning.delayMilliseconds = second;
      break;
    case kActionTypeKeyAlias:
      meaning.device = TargetAt(image, action.firstValue, kDeviceName);
      meaning.keyCode = second;
      meaning.keyName = HardKeyCodeName(layout, second);
      break;
    case kActionTypeDeviceAlias:
      meaning.device = TargetAt(image, action.firstValue, kDeviceName);
      break;
    case kActionTypeBeep:
      // For example, 0x0A03E832 is 10 * 10 = 100 ms, 0x03E8 = 1000 Hz and 0x32 = 50 percent.
      meaning.beep.milliseconds = (second >> 24) * 10;
      meaning.beep.frequencyHz = (second >> 8) & 0xFFFF;
      meaning.beep.dutyPercent = second & 0xFF;
      break;
    default:
      break;
  }
  return meaning;
}
