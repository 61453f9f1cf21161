// The timer list: each timer's days, times and actions, and lists that end
// past the file or come back.
#include "config/timer_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/screen_format.h"
#include "tests/support/config_builder.h"
#include "tests/support/screen_capture.h"
#include "tests/support/screens_config.h"

namespace cfgtest {
namespace {

// The header fields are read first because they tell ReadTimers whether and where a list starts.
TimerList TimersOf(const ConfigBuilder& config) {
  const auto image = ImageOf(config.Bytes());
  return ReadTimers(*image, ReadHeaderFields(*image));
}

TEST(TimerList, ReadsEachTimersDaysTimesAndActions) {
  const TimerList list = TimersOf(BuildScreensConfig());
  EXPECT_TRUE(list.errors.empty());
  ASSERT_EQ(list.timers.size(), 2u);
  const Timer& weekdays = list.timers[0];
  // Bit n is the day that DayName(n) names, so 0x1F is Monday to Friday and the 0x20 below is
  // Saturday, there without the weekly flag.
  EXPECT_EQ(weekdays.startDays, 0x1F | kTimerWeekly);
  // Times are minutes after midnight: 7 * 60 is 07:00.
  EXPECT_EQ(weekdays.startMinutes, 7 * 60);
  EXPECT_EQ(weekdays.endDays, 0x1F | kTimerWeekly);
  EXPECT_EQ(weekdays.endMinutes, 7 * 60 + 30);
  EXPECT_EQ(weekdays.startAction.type, kActionTypeJump);
  EXPECT_NE(weekdays.startAction.firstValue, 0u);
  EXPECT_EQ(weekdays.endAction.type, kActionTypeIrCode);
  const Timer& saturday = list.timers[1];
  // The list follows the links and not the file order: the second timer lies one record before the
  // first.
  EXPECT_EQ(saturday.address, weekdays.address - kTimerRecordSize);
  EXPECT_EQ(saturday.startDays, 0x20);
  EXPECT_EQ(saturday.startMinutes, 22 * 60);
  EXPECT_EQ(saturday.startAction.type, kActionTypeBeep);
  EXPECT_EQ(saturday.startAction.secondValue, 0x0A07D019u);
  EXPECT_EQ(saturday.endAction.type, kActionTypeNothing);
  EXPECT_STREQ(DayName(0), "Monday");
  EXPECT_STREQ(DayName(5), "Saturday");
  EXPECT_STREQ(DayName(6), "Sunday");
}

TEST(TimerList, EndsWithAnErrorAtATimerPastTheEndOrMetAgain) {
  struct Case {
    const char* what;
    bool cycle;
    std::uint32_t cutBytes;  // 0: none
    std::size_t timers;
    const char* error;
  };
  // A timer needs 30 bytes: with 29 left it is dropped and reported, with exactly 30 it is read
  // without an error. A timer that links to itself is kept once, and the error is for the second
  // meeting.
  const Case cases[] = {
      {"a timer whose next is itself", true, 0, 1, " listed already"},
      {"a timer cut by the file's end", false, 29, 0, " past the end of the file"},
      {"a timer that ends at the file's end", false, 30, 1, nullptr},
  };
  for (const Case& c : cases) {
    ConfigBuilder config(Layout::kGrey, RecordSizes::kFull);
    const std::uint32_t timer = config.Timer({0, 1, 60, 1, 120, {8, 0x1903E832}, {0}});
    // The link carries bit 31, yet must still be recognised as the address already listed.
    if (c.cycle) config.Put32(timer + kTimerNext, timer | 0x80000000u);
    config.SetTimers(timer);
    // The cut comes last, after everything that writes into the file, and is counted from the
    // start of the timer.
    if (c.cutBytes != 0) config.Truncate(timer + c.cutBytes);
    const TimerList list = TimersOf(config);
    EXPECT_EQ(list.timers.size(), c.timers) << c.what;
    if (c.error == nullptr) {
      EXPECT_TRUE(list.errors.empty()) << c.what;
      continue;
    }
    // The message quotes the link as it is stored, so the cycle is reported with bit 31 set.
    const std::uint32_t reported = c.cycle ? timer | 0x80000000u : timer;
    char place[64];
    std::snprintf(place, sizeof place, "Error in timer list: %08X", reported);
    ASSERT_EQ(list.errors.size(), 1u) << c.what;
    EXPECT_EQ(list.errors[0], place + std::string(c.error)) << c.what;
  }
}

TEST(TimerList, IsReadOnlyWhenTheHeaderHasOne) {
  ConfigBuilder config;
  config.Put32(kHeaderTimerList, 100);  // attributes not after it: no timer list
  // A list that is absent is not an error, so both the timers and the errors stay empty.
  EXPECT_TRUE(TimersOf(config).timers.empty());
  EXPECT_TRUE(TimersOf(config).errors.empty());
}

}  // namespace
}  // namespace cfgtest
