#pragma once
// The timer list: timers that run an action at a start day and time and
// another at an end day and time. Its head is in the header (only when the
// header's attributes follow it, see HeaderFields).
#include <cstdint>
#include <string>
#include <vector>

#include "config/action_meaning.h"
#include "config/config_image.h"
#include "config/file_header.h"

struct Timer {
  std::uint32_t address = 0;  // as read from the head or the previous timer
  // Days: bit 0 Monday ... bit 6 Sunday (DayName), kTimerWeekly for every week.
  std::uint8_t startDays = 0;
  std::uint16_t startMinutes = 0;  // after midnight
  std::uint8_t endDays = 0;
  std::uint16_t endMinutes = 0;
  // Actions stored in the timer itself; type 0 for none.
  ActionValues startAction;
  ActionValues endAction;
};

struct TimerList {
  std::vector<Timer> timers;
  // A timer past the loaded bytes, or one met again, ends the list with an
  // error.
  std::vector<std::string> errors;
};

TimerList ReadTimers(const ConfigImage& image, const HeaderFields& header);

// "Monday" for day 0 ... "Sunday" for day 6.
const char* DayName(int day);
