#pragma once
// What an action other than an IR code does, resolved from its two values:
// the device and panel a jump goes to (or its special target), the device
// and button or hard key an alias runs, a delay's and a beep's figures.
#include <cstdint>

#include "config/config_image.h"
#include "config/record_layout.h"

// An action entry's three fields, as a list holds them or a timer in place.
struct ActionValues {
  std::uint8_t type = 0;
  std::uint32_t firstValue = 0;
  std::uint32_t secondValue = 0;
};

// Jumps that go to no panel of the file.
enum class SpecialJump { kNone, kForward, kBack, kScrollDown, kScrollUp, kMouseMode };

// "forward", "back", "scroll down", "scroll up", "mouse mode"; "" for kNone.
const char* SpecialJumpName(SpecialJump jump);

// A device, panel or button record that an action names.
struct ActionTarget {
  std::uint32_t address = 0;  // as stored
  // Not 0, and the record starts within the loaded bytes: then its name is
  // read.
  bool inFile = false;
  Label name;
};

struct Beep {
  std::uint32_t milliseconds = 0;  // in steps of 10 ms
  std::uint32_t frequencyHz = 0;
  std::uint32_t dutyPercent = 0;  // 0..100 in a sound file
};

struct ActionMeaning {
  ActionValues values;
  // Aliases and jumps: the device that holds the target (types 2, 3, 5, 6, 9).
  ActionTarget device;
  // A button alias's button (type 2), a jump's panel (types 3 and 9) unless
  // the jump is special.
  ActionTarget target;
  SpecialJump special = SpecialJump::kNone;
  // A hard-key alias (type 5): the key's code and its name in the file's
  // model family (nullptr for a code the family does not have).
  std::uint32_t keyCode = 0;
  const char* keyName = nullptr;
  std::uint32_t delayMilliseconds = 0;  // type 4
  Beep beep;                            // type 8
  // The IR code record (type 1) or the timer record (type 7), as stored.
  std::uint32_t record = 0;
};

ActionMeaning DescribeAction(const ConfigImage& image, const RecordLayout& layout,
                             const ActionValues& action);

// The name of a hard key by its code in an alias, in the family of the
// layout's device records; nullptr for none.
const char* HardKeyCodeName(const RecordLayout& layout, std::uint32_t code);
