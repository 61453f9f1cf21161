// The Flipper's frames as the export renders them, against the frames the
// firmware's own encoder tests publish and against the tests' own checker;
// and the rule that decides when a code plays as a parsed signal.
#include "export/flipper_timing.h"

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/export_fixtures.h"
#include "tests/support/export_readers.h"
#include "tests/support/flipper_checker.h"

namespace cfgtest {
namespace {

Durations Numbers(const std::string& text) {
  Durations numbers;
  std::istringstream in(text);
  for (std::uint32_t n; in >> n;) numbers.push_back(n);
  return numbers;
}

Durations CheckerDurations(const std::vector<AirDuration>& frame) {
  Durations durations;
  for (const AirDuration& d : frame) durations.push_back(d.us);
  return durations;
}

std::uint32_t Sum(const Durations& durations) {
  return std::accumulate(durations.begin(), durations.end(), 0u);
}

struct KnownFrame {
  const char* what;
  FlipperParsedSignal signal;
  bool toggle;
  const char* durations;
};

// The firmware's encoder tests: RC5 address 0x13, command 0x11 and RC6
// address 0x93, command 0xA0, both with toggle 0.
TEST(FlipperTiming, FramesAreThoseOfTheFirmwaresEncoderTests) {
  const KnownFrame cases[] = {
      {"RC5",
       {"RC5", 0x13, 0x11},
       false,
       "888 888 1776 1776 1776 888 888 1776 888 888 1776 1776 1776 888 888 888 888 1776 888"},
      {"RC6",
       {"RC6", 0x93, 0xA0},
       false,
       "2666 889 444 888 444 444 444 444 444 888 1332 888 444 444 888 888 444 444 888 444 444 444 "
       "444 888 888 888 444 444 444 444 444 444 444 444 444"},
  };
  for (const KnownFrame& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FlipperFirstFrame(c.signal, c.toggle).durationsUs, Numbers(c.durations));
    EXPECT_EQ(CheckerDurations(
                  FlipperAirFrame(c.signal.protocol, c.signal.address, c.signal.command, c.toggle)),
              Numbers(c.durations));
  }
}

// SIRC15 0x7D/0x53: frames start every 45 ms and the test shows 18.6 ms
// between them; Pioneer adds 26 ms of silence to its 33rd bit's 500 us space,
// and its decoder loses a frame followed by 25.6 ms.
TEST(FlipperTiming, FrameLengthsAndGapsAreThoseOfTheFirmwaresTests) {
  const FlipperParsedSignal sirc15{"SIRC15", 0x7D, 0x53};
  EXPECT_EQ(Sum(FlipperFirstFrame(sirc15, false).durationsUs), 45000u - 18600u);
  EXPECT_EQ(Sum(CheckerDurations(FlipperAirFrame("SIRC15", 0x7D, 0x53, false))), 45000u - 18600u);

  const FlipperParsedSignal pioneer{"Pioneer", 0xAF, 0x35};
  Durations sent = FlipperFirstFrame(pioneer, false).durationsUs;
  ASSERT_EQ(sent.size(), 67u);  // lead-in, 32 bits, and the 33rd bit's mark
  EXPECT_EQ(sent.back(), 500u);
  for (const auto& [gapUs, plays] : {std::pair{26500u, true}, std::pair{25600u, false}}) {
    SCOPED_TRACE(gapUs);
    Durations code = sent;
    code.push_back(gapUs);
    code.insert(code.end(), sent.begin(), sent.end());
    code.push_back(26500);
    EXPECT_EQ(FlipperPlaysAsCode(pioneer, Signal("Pioneer", 1, 40000, code)), plays);
    EXPECT_EQ(FlipperMismatch("Pioneer", 0xAF, 0x35, 40000, code).empty(), plays);
  }
}

// Every protocol's frame, for fields at their edges and between, equals the
// checker's, with the same lead-in: a wrong figure in either table shows.
TEST(FlipperTiming, EveryProtocolsFrameIsTheCheckersFrame) {
  for (const FlipperRange& row : FlipperRanges()) {
    for (const auto& [address, command] :
         {std::pair<std::uint32_t, std::uint32_t>{0, 0},
          {row.largestAddress, row.largestCommand},
          {0x2A5A5A5 & row.largestAddress, 0x35A & row.largestCommand},
          {0x15A5A5A & row.largestAddress, 0xA5 & row.largestCommand}}) {
      for (bool toggle : {false, true}) {
        SCOPED_TRACE(std::string(row.protocol) + " " + std::to_string(address) + " " +
                     std::to_string(command) + (toggle ? " toggle 1" : " toggle 0"));
        const FlipperFrame frame = FlipperFirstFrame({row.protocol, address, command}, toggle);
        const std::vector<AirDuration> expected =
            FlipperAirFrame(row.protocol, address, command, toggle);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(frame.durationsUs, CheckerDurations(expected));
        for (std::size_t i = 0; i < expected.size() && i < frame.durationsUs.size(); ++i) {
          EXPECT_EQ(i < frame.leadInDurations ? 200u : 120u, expected[i].windowUs) << i;
        }
      }
    }
    EXPECT_TRUE(
        FlipperFirstFrame({row.protocol, row.largestAddress + 1, 0}, false).durationsUs.empty());
    EXPECT_TRUE(
        FlipperFirstFrame({row.protocol, 0, row.largestCommand + 1}, false).durationsUs.empty());
  }
  EXPECT_TRUE(FlipperFirstFrame({"NEC2", 4, 8}, false).durationsUs.empty());
}

// An NEC code of address 4, command 8, with one duration or the carrier
// changed.
struct PlayCase {
  const char* what;
  std::size_t changed;  // the duration changed, or kCarrier
  std::uint32_t value;
  bool plays;
};
constexpr std::size_t kCarrier = 1000;

TEST(FlipperTiming, ACodePlaysWithinTheDecodersWindows) {
  const FlipperParsedSignal nec{"NEC", 4, 8};
  const PlayCase cases[] = {
      {"as sent", 0, 9000, true},
      {"lead-in mark inside its window", 0, 9199, true},
      {"lead-in mark at its window's edge", 0, 9200, false},
      {"lead-in space inside its window", 1, 4301, true},
      {"lead-in space at its window's edge", 1, 4300, false},
      {"bit mark inside its window", 2, 679, true},
      {"bit mark at its window's edge", 2, 680, false},
      {"one space inside its window", 3 + 2 * 2, 1571, true},
      {"one space at its window's edge", 3 + 2 * 2, 1570, false},
      {"stop mark at its window's edge", 66, 440, false},
      {"gap above the split time", 67, 4001, true},
      {"gap at the split time", 67, 4000, false},
      {"carrier 2 kHz off", kCarrier, 40000, true},
      {"carrier more than 2 kHz off", kCarrier, 40001, false},
      {"a Samsung-style lead-in", 0, 4500, false},
  };
  const Durations sent = FlipperFirstFrame(nec, false).durationsUs;
  for (const PlayCase& c : cases) {
    SCOPED_TRACE(c.what);
    Durations code = sent;
    code.push_back(40000);
    double carrierHz = 38000;
    if (c.changed == kCarrier) {
      carrierHz = c.value;
    } else {
      code.at(c.changed) = c.value;
    }
    EXPECT_EQ(FlipperPlaysAsCode(nec, Signal("NEC", 1, carrierHz, code)), c.plays);
    EXPECT_EQ(FlipperMismatch("NEC", 4, 8, carrierHz, code).empty(), c.plays);
  }
  // A code that ends with the frame's last mark is followed by silence.
  EXPECT_TRUE(FlipperPlaysAsCode(nec, Signal("NEC", 1, 38000, sent)));
  Durations shorter(sent.begin(), sent.end() - 1);
  EXPECT_FALSE(FlipperPlaysAsCode(nec, Signal("NEC", 1, 38000, shorter)));
}

// The code's own toggle bit is the one compared, whichever it is.
TEST(FlipperTiming, RcCodesPlayWithEitherToggle) {
  for (const FlipperParsedSignal& signal :
       {FlipperParsedSignal{"RC5", 5, 33}, FlipperParsedSignal{"RC5X", 5, 97},
        FlipperParsedSignal{"RC6", 4, 12}}) {
    for (bool toggle : {false, true}) {
      SCOPED_TRACE(signal.protocol + (toggle ? " toggle 1" : " toggle 0"));
      Durations code = FlipperFirstFrame(signal, toggle).durationsUs;
      code.push_back(90000);
      EXPECT_TRUE(FlipperPlaysAsCode(signal, Signal("RC", 1, 36000, code)));
      EXPECT_EQ(FlipperMismatch(signal.protocol, signal.address, signal.command, 36000, code), "");
    }
  }
}

}  // namespace
}  // namespace cfgtest
