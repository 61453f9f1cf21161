// What actions other than IR codes do: the devices, panels, buttons and keys
// they name, special jumps, delays and beeps.
#include "config/action_meaning.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/screen_format.h"
#include "tests/support/config_builder.h"
#include "tests/support/screen_capture.h"

namespace cfgtest {
namespace {

// The label is built from its pointer and length, without relying on a closing zero byte.
std::string NameOf(const ActionTarget& target) {
  if (!target.inFile) return "(past the end)";
  return std::string(reinterpret_cast<const char*>(target.name.text), target.name.length);
}

// The meaning in a few words: "device TV panel Main", "beep 250 ms ...".
std::string Summary(const ActionMeaning& meaning) {
  // Parts are joined in a fixed order, and a part that does not apply leaves no trace, so an empty
  // string means that the action resolved to nothing. A device or target address of 0 counts as
  // not given.
  std::string text;
  auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
  if (meaning.device.address != 0) add("device " + NameOf(meaning.device));
  if (meaning.special != SpecialJump::kNone)
    add(std::string("special ") + SpecialJumpName(meaning.special));
  // A special jump is shown instead of a target, so its value is not also reported as an address.
  if (meaning.target.address != 0 && meaning.special == SpecialJump::kNone) {
    add("target " + NameOf(meaning.target));
  }
  if (meaning.values.type == kActionTypeKeyAlias) {
    add(std::string("key ") + (meaning.keyName != nullptr ? meaning.keyName : "(none)"));
  }
  if (meaning.values.type == kActionTypeDelay) {
    add("delay " + std::to_string(meaning.delayMilliseconds) + " ms");
  }
  if (meaning.values.type == kActionTypeBeep) {
    add("beep " + std::to_string(meaning.beep.milliseconds) + " ms " +
        std::to_string(meaning.beep.frequencyHz) + " Hz " +
        std::to_string(meaning.beep.dutyPercent) + " %");
  }
  if (meaning.record != 0) add("record " + std::to_string(meaning.record));
  return text;
}

TEST(ActionMeaning, ResolvesEachTypeOfAction) {
  ConfigBuilder config;
  // The records are built from the inside out, because the panel needs the button's address and
  // the device needs the panel's.
  const std::uint32_t power = config.Button("Power", 0);
  Device tv{"TV"};
  tv.firstPanel = config.Panel("Main", {ButtonChild(power)});
  const std::uint32_t device = config.DeviceRecord(tv);
  const std::uint32_t panel = tv.firstPanel;
  const auto image = ImageOf(config.Bytes());
  // An address equal to the loaded byte count still passes as inside the file, so one more is
  // needed to be past it.
  const std::uint32_t pastTheEnd = config.Here() + 1;

  struct Case {
    ActionValues action;
    std::string summary;
  };
  // Bit 31 of an address is ignored, as the type 9 case with both addresses marked shows. A beep
  // packs three numbers into its second value: 0x1903E832 holds 0x19 = 25 units of 10 ms, 0x03E8 =
  // 1000 Hz and 0x32 = 50 %. Types 0 and 12 resolve to nothing, even with values set.
  const Case cases[] = {
      {{1, 0, 0x1234}, "record 4660"},
      {{2, device, power}, "device TV target Power"},
      {{3, device, panel}, "device TV target Main"},
      {{9, device | 0x80000000u, panel | 0x80000000u}, "device TV target Main"},
      {{3, 0, 0xBBBBBBBB}, "special forward"},
      {{3, 0, 0xCCCCCCCC}, "special back"},
      {{3, 0, 0xDDDDDDDD}, "special scroll down"},
      {{3, 0, 0xEEEEEEEE}, "special scroll up"},
      {{9, 0, 0xFFFFFFFF}, "special mouse mode"},
      // Bits 27-24 decide; below 0xB the value is a panel's address.
      {{3, 0, 0x0B000000}, "special forward"},
      {{3, 0, 0x0A000000}, "target (past the end)"},
      {{4, 0, 1500}, "delay 1500 ms"},
      {{5, device, 3}, "device TV key Vol+"},
      {{5, device, 7}, "device TV key (none)"},
      {{6, device, 0}, "device TV"},
      {{6, pastTheEnd, 0}, "device (past the end)"},
      {{7, 0, 0x40}, "record 64"},
      {{8, 0, 0x1903E832}, "beep 250 ms 1000 Hz 50 %"},
      {{8, 0, 0xFFFFFF64}, "beep 2550 ms 65535 Hz 100 %"},
      {{0, 7, 8}, ""},
      {{12, 7, 8}, ""},
  };
  const RecordLayout& layout = LayoutFor(image->Capabilities());
  for (const Case& c : cases) {
    EXPECT_EQ(Summary(DescribeAction(*image, layout, c.action)), c.summary)
        << int{c.action.type} << " " << c.action.firstValue << " " << c.action.secondValue;
  }
}

TEST(ActionMeaning, NamesHardKeysByTheModelFamily) {
  struct Case {
    std::uint32_t capabilities;
    std::uint32_t code;
    const char* name;  // nullptr: the family has no such key
  };
  // The same code names different keys by family: code 2 is "Vol-" for 0x00060001 but "Mute" for
  // 0x00000A01. For three of the families the list has both the last code with a name and the
  // first without one, such as 17 and 18 for 0x00000B01.
  const Case cases[] = {
      {0x00060001, 0, "Left"},   {0x00060001, 2, "Vol-"},           {0x00060001, 6, "Mute"},
      {0x00060001, 7, nullptr},  {0x00060301, 7, "Far Left"},       {0x00060301, 8, "Far Right"},
      {0x00060301, 9, nullptr},  {0x00000A01, 2, "Mute"},           {0x00000A01, 5, "Vol-"},
      {0x00000B01, 7, "M"},      {0x00000B01, 8, "Return"},         {0x00000B01, 9, "Ex"},
      {0x00000B01, 13, "Down"},  {0x00000B01, 14, "Home"},          {0x00000B01, 17, "Ahead"},
      {0x00000B01, 18, nullptr}, {0x00000B01, 0xFFFFFFFF, nullptr},
  };
  for (const Case& c : cases) {
    const char* name = HardKeyCodeName(LayoutFor(c.capabilities), c.code);
    // A null name is turned into text on both sides, since a std::string must not be built from a
    // null pointer and the names are to be compared by content.
    EXPECT_EQ(name == nullptr ? "(none)" : std::string(name), c.name == nullptr ? "(none)" : c.name)
        << std::hex << c.capabilities << " " << std::dec << c.code;
  }
}

}  // namespace
}  // namespace cfgtest
