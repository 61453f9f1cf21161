/*
 * Follows the chain of timer records from the head in the header, copying each into a Timer. The
 * chain ends at a zero address, at a record that doesn't fit in the loaded bytes or at one already
 * visited. The last two add an error, and the timers read before it are kept.
 */
#include "config/timer_list.h"

#include <unordered_set>

#include "config/file_format.h"
#include "config/screen_format.h"
#include "ircode/number_text.h"

namespace {

// Reads an action held within the timer record, not through an address.
ActionValues InlineAction(const ConfigImage& image, std::uint32_t entry) {
  return {image.Peek(entry + kActionType), image.Value(entry + kActionFirstValue, 4),
          image.Value(entry + kActionIrCode, 4)};
}

std::string TimerListError(std::uint32_t address, const char* what) {
  std::string text = "Error in timer list: ";
  AppendHex(text, address, 8);
  text += what;
  return text;
}

}  // namespace

const char* DayName(int day) {
  static const char* const kDays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                      "Friday", "Saturday", "Sunday"};
  return day >= 0 && day < 7 ? kDays[day] : "";
}

TimerList ReadTimers(const ConfigImage& image, const HeaderFields& header) {
  TimerList list;
  std::unordered_set<std::uint32_t> listed;
  for (std::uint32_t timer = header.timerList; (timer & kAddressMask) != 0;) {
    const std::uint32_t at = timer & kAddressMask;
    // The whole 30-byte record must fit: with 1000 bytes loaded, 970 is the last address accepted.
    // Testing first matters, since missing bytes read as 0 and would pass for a timer at midnight.
    if (std::uint64_t{at} + kTimerRecordSize > image.LoadedByteCount()) {
      list.errors.push_back(TimerListError(timer, " past the end of the file"));
      break;
    }
    // Compares masked addresses, so links differing only in the masked-off bits count as the same
    // timer. Without this a circular chain would never end.
    if (!listed.insert(at).second) {
      list.errors.push_back(TimerListError(timer, " listed already"));
      break;
    }
    Timer& read = list.timers.emplace_back();
    read.address = timer;
    read.startDays = image.Peek(at + kTimerStartDays);
    // Minutes are kept as stored, with no range check: 450 stands for 7:30.
    read.startMinutes = static_cast<std::uint16_t>(image.Value(at + kTimerStartTime, 2));
    read.endDays = image.Peek(at + kTimerEndDays);
    read.endMinutes = static_cast<std::uint16_t>(image.Value(at + kTimerEndTime, 2));
    read.startAction = InlineAction(image, at + kTimerStartAction);
    read.endAction = InlineAction(image, at + kTimerEndAction);
    timer = image.Value(at + kTimerNext, 4);
  }
  return list;
}
