// Known answers for every tier-1 protocol of the extended set (and the most
// common built-in ones): the durations of a press written out from each
// protocol's description in microseconds (lead-in, bit timings, bit order,
// fields, gaps and frame periods), not from its row. The tests' encoder must
// send exactly them from the row, and the decoder must name them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/extended_fixture.h"
#include "tests/support/irp_encoder.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {
namespace {

// A symbol as its durations: + a mark, - a space, in microseconds.
using Symbol = std::vector<double>;

// A part of a press built as its description reads.
class Timeline {
 public:
  Timeline& Mark(double us) { return Push(us); }
  Timeline& Space(double us) { return Push(-us); }
  // A frame starts: frame periods count from here.
  Timeline& Frame() {
    frameStart_ = now_;
    return *this;
  }
  // A space that pads the frame to its period.
  Timeline& PadTo(double us) {
    Space(us - (now_ - frameStart_));
    frameStart_ = now_;
    return *this;
  }
  // Bits in the order sent, each as the symbol of its value.
  Timeline& Send(const Bits& bits, const Symbol& zero, const Symbol& one) {
    for (bool bit : bits)
      for (double d : bit ? one : zero) Push(d);
    return *this;
  }
  // Bits taken two at a time, the first the higher: symbols 00, 01, 10, 11.
  Timeline& SendPairs(const Bits& bits, const std::vector<Symbol>& symbols) {
    for (std::size_t i = 0; i + 1 < bits.size(); i += 2)
      for (double d : symbols[(bits[i] ? 2 : 0) + (bits[i + 1] ? 1 : 0)]) Push(d);
    return *this;
  }
  // Another part sent after this one.
  Timeline& Then(const Timeline& next) {
    for (double d : next.durations_) Push(d);
    return *this;
  }
  const SignedDurations& Durations() const { return durations_; }

 private:
  Timeline& Push(double d) {
    now_ += std::abs(d);
    if (!durations_.empty() && (durations_.back() > 0) == (d > 0)) {
      durations_.back() += d;
    } else {
      durations_.push_back(d);
    }
    return *this;
  }
  SignedDurations durations_;
  double now_ = 0;
  double frameStart_ = 0;
};

Bits operator+(Bits a, const Bits& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bits Lsb(std::uint64_t value, int width) { return LsbFirst(value, width); }
Bits Msb(std::uint64_t value, int width) { return MsbFirst(value, width); }

// NEC timing: 564 us unit, 0 = 564/564, 1 = 564/1692, least significant
// bit first, a stop mark, frames of 108 ms.
const Symbol kNecZero{564, -564};
const Symbol kNecOne{564, -1692};

Timeline NecFrameOf(double leadMark, const Bits& bits) {
  Timeline t;
  t.Frame().Mark(leadMark).Space(4512).Send(bits, kNecZero, kNecOne).Mark(564).PadTo(108000);
  return t;
}
Bits NecBytes(std::uint8_t d, std::uint8_t s, std::uint8_t f, std::uint8_t e) {
  return Lsb(d, 8) + Lsb(s, 8) + Lsb(f, 8) + Lsb(e, 8);
}
Timeline NecDitto() {
  Timeline t;
  t.Frame().Mark(9024).Space(2256).Mark(564).PadTo(108000);
  return t;
}
// The 4.5 ms lead-in's short repeat: one bit, the complement of D's bit 0.
Timeline NecxRepeat(std::uint8_t d) {
  Timeline t;
  t.Frame().Mark(4512).Space(4512).Send({(d & 1) == 0}, kNecZero, kNecOne).Mark(564).PadTo(108000);
  return t;
}

// RC6: 444 us half bits, a 1 is mark then space; leader 2664/888, start bit
// 1, three mode bits, a trailer bit of double length, most significant bit
// first.
const Symbol kRc6Zero{-444, 444};
const Symbol kRc6One{444, -444};
Timeline Rc6Frame(int mode, bool trailer, const Bits& payload, double period, bool extent) {
  Timeline t;
  t.Frame().Mark(2664).Space(888).Send({true}, kRc6Zero, kRc6One);
  t.Send(Msb(static_cast<std::uint64_t>(mode), 3), kRc6Zero, kRc6One);
  t.Send({trailer}, {-888, 888}, {888, -888}).Send(payload, kRc6Zero, kRc6One);
  return extent ? t.PadTo(period) : t.Space(period);
}

// Kaseikyo: 432 us unit, lead-in 3456/1728, 0 = 432/432, 1 = 432/1296,
// bytes least significant bit first, a stop mark and a fixed space.
Timeline KaseikyoFrame(const Bits& bits, double gap = 173 * 432.0) {
  Timeline t;
  t.Mark(3456).Space(1728).Send(bits, {432, -432}, {432, -1296}).Mark(432).Space(gap);
  return t;
}

// RC5: 889 us half bits, a 1 is space then mark, most significant bit
// first, frames of 114 ms. The first start bit's leading half is not sent:
// a frame opens with its 889 us mark.
const Symbol kRc5Zero{889, -889};
const Symbol kRc5One{-889, 889};

// Sony: 600 us unit, lead-in 2400/600, 0 = 600/600, 1 = 1200/600, least
// significant bit first, frames of 45 ms.
Timeline SonyFrame(const Bits& bits) {
  Timeline t;
  t.Frame().Mark(2400).Space(600).Send(bits, {600, -600}, {1200, -600}).PadTo(45000);
  return t;
}

// Denon and Sharp halves: 264 us unit, 0 = 264/792, 1 = 264/1848, least
// significant bit first, a stop mark and a 165-unit gap.
Timeline DenonHalf(const Bits& bits) {
  Timeline t;
  t.Send(bits, {264, -792}, {264, -1848}).Mark(264).Space(165 * 264.0);
  return t;
}

// RCA at 38.7 kHz: 460 us unit, 0 = 460/920, 1 = 460/1840, most
// significant bit first.
Timeline RcaFrame(double leadMark, const Bits& bits, double stopMark) {
  Timeline t;
  t.Mark(leadMark).Space(3680).Send(bits, {460, -920}, {460, -1840}).Mark(stopMark).Space(7360);
  return t;
}

// Nokia (RCMM): carrier periods of 1/36 kHz, two bits per symbol: a 6-period
// mark and a space of 10, 16, 22 or 28 periods; lead-in 15/10 periods.
constexpr double kNokiaPeriod = 1e6 / 36000;
Timeline NokiaFrame(const Bits& bits) {
  const double p = kNokiaPeriod;
  Timeline t;
  t.Frame().Mark(15 * p).Space(10 * p);
  t.SendPairs(bits, {{6 * p, -10 * p}, {6 * p, -16 * p}, {6 * p, -22 * p}, {6 * p, -28 * p}});
  return t.Mark(6 * p).PadTo(100000);
}

struct KnownAnswer {
  const char* name;
  IrpValues values;
  SignedDurations intro;
  SignedDurations repeat;
  SignedDurations ending;
  // The decode named first when another protocol sends the same signal
  // and is preferred (empty: this one).
  const char* namedFirst = "";
};

std::vector<KnownAnswer> KnownAnswers() {
  std::vector<KnownAnswer> answers;
  auto add = [&answers](const char* name, IrpValues values, const Timeline& intro,
                        const Timeline& repeat, const char* namedFirst = "",
                        const Timeline& ending = Timeline()) {
    answers.push_back(
        {name, values, intro.Durations(), repeat.Durations(), ending.Durations(), namedFirst});
  };
  const Timeline none;

  // Built-in protocols under their database names.
  add("NEC1", {{"D", 4}, {"S", 251}, {"F", 8}}, NecFrameOf(9024, NecBytes(4, 251, 8, 247)),
      NecDitto());
  add("NEC2", {{"D", 4}, {"S", 7}, {"F", 8}}, none, NecFrameOf(9024, NecBytes(4, 7, 8, 247)));
  add("RC5", {{"D", 5}, {"F", 100}, {"T", 1}}, none,
      Timeline()
          .Frame()
          .Mark(889)
          .Send(Bits{false, true} + Msb(5, 5) + Msb(100 & 63, 6), kRc5Zero, kRc5One)
          .PadTo(114000));
  add("Sony12", {{"D", 1}, {"F", 21}}, none, SonyFrame(Lsb(21, 7) + Lsb(1, 5)));
  add("Panasonic", {{"D", 128}, {"S", 5}, {"F", 61}}, none,
      KaseikyoFrame(Lsb(2, 8) + Lsb(32, 8) + Lsb(128, 8) + Lsb(5, 8) + Lsb(61, 8) + Lsb(184, 8)));

  // 1. The 4.5 ms lead-in mark.
  add("NECx1", {{"D", 7}, {"S", 7}, {"F", 2}}, NecFrameOf(4512, NecBytes(7, 7, 2, 253)),
      NecxRepeat(7));
  add("NECx2", {{"D", 7}, {"S", 7}, {"F", 2}}, none, NecFrameOf(4512, NecBytes(7, 7, 2, 253)));
  add("NECx", {{"D", 7}, {"S", 7}, {"F", 2}}, NecFrameOf(4512, NecBytes(7, 7, 2, 253)), none);
  add("NECx3", {{"D", 7}, {"S", 7}, {"F", 2}}, NecFrameOf(4512, NecBytes(7, 7, 2, 253)),
      Timeline().Mark(316).Space(952).Mark(316).Space(316).Mark(316).Space(583).Mark(316).Space(
          177821));

  // 2. RC6: mode 0, mode 6, MCE.
  add("RC6", {{"D", 4}, {"F", 12}, {"T", 1}}, none,
      Rc6Frame(0, true, Msb(4, 8) + Msb(12, 8), 107000, true));
  add("RC6-M-16", {{"M", 3}, {"D", 4}, {"F", 12}, {"T", 0}}, none,
      Rc6Frame(3, false, Msb(4, 8) + Msb(12, 8), 107000, true));
  add("RC6-6-20", {{"D", 4}, {"S", 9}, {"F", 12}, {"T", 1}}, none,
      Rc6Frame(6, true, Msb(4, 8) + Msb(9, 4) + Msb(12, 8), 100000, false));
  add("Replay", {{"D", 4}, {"S", 9}, {"F", 12}, {"T", 0}}, none,
      Rc6Frame(6, false, Msb(4, 8) + Msb(9, 8) + Msb(12, 8), 100000, false));
  add("RC6-M-24", {{"M", 2}, {"D", 4}, {"S", 9}, {"F", 12}, {"T", 0}}, none,
      Rc6Frame(2, false, Msb(4, 8) + Msb(9, 8) + Msb(12, 8), 105000, true));
  add("RC6-M-28", {{"M", 5}, {"D", 4}, {"S", 0x9A3}, {"F", 12}, {"T", 1}}, none,
      Rc6Frame(5, true, Msb(4, 8) + Msb(0x9A3, 12) + Msb(12, 8), 100000, false));
  add("RC6-M-32", {{"M", 1}, {"OEM1", 0x80}, {"OEM2", 0x0F}, {"D", 4}, {"F", 12}, {"T", 0}}, none,
      Rc6Frame(1, false, Msb(0x80, 8) + Msb(0x0F, 8) + Msb(4, 8) + Msb(12, 8), 107000, true));
  add("MCE", {{"D", 0x25}, {"S", 0x0F}, {"F", 0x0D}, {"T", 1}}, none,
      Rc6Frame(6, false, Msb(128, 8) + Msb(0x0F, 8) + Bits{true} + Msb(0x25, 7) + Msb(0x0D, 8),
               107000, true));

  // 3. Kaseikyo: maker bytes first, 48 or 56 bits.
  add("Kaseikyo", {{"M", 0x12}, {"N", 0x34}, {"D", 5}, {"S", 0x5A}, {"F", 0x3C}, {"E", 9}}, none,
      KaseikyoFrame(Lsb(0x12, 8) + Lsb(0x34, 8) + Lsb(0x54, 8) + Lsb(0x5A, 8) + Lsb(0x3C, 8) +
                    Lsb(0xC9, 8)));
  add("Panasonic2", {{"D", 1}, {"S", 2}, {"X", 3}, {"F", 4}}, none,
      KaseikyoFrame(Lsb(2, 8) + Lsb(32, 8) + Lsb(1, 8) + Lsb(2, 8) + Lsb(3, 8) + Lsb(4, 8) +
                    Lsb(4, 8)));
  add("Denon-K", {{"D", 3}, {"S", 5}, {"F", 0x2A7}}, none,
      KaseikyoFrame(Lsb(84, 8) + Lsb(50, 8) + Lsb(0x30, 8) + Lsb(0x75, 8) + Lsb(0x2A, 8) +
                    Lsb(0x6F, 8)));
  add("JVC-48", {{"D", 0x10}, {"S", 0x20}, {"F", 0x33}}, none,
      KaseikyoFrame(Lsb(3, 8) + Lsb(1, 8) + Lsb(0x10, 8) + Lsb(0x20, 8) + Lsb(0x33, 8) +
                    Lsb(0x03, 8)));
  add("Mitsubishi-K", {{"D", 0x81}, {"S", 0x12}, {"F", 0x34}}, none,
      KaseikyoFrame(Lsb(35, 8) + Lsb(203, 8) + Lsb(6, 4) + Lsb(0x81, 8) + Lsb(0x12, 8) +
                        Lsb(0x34, 8) + Lsb(5, 4),
                    100 * 432.0));
  {
    Timeline sharp;
    sharp.Mark(3200).Space(1600);
    sharp.Send(Lsb(170, 8) + Lsb(90, 8) + Lsb(15, 4) + Lsb(5, 4) + Lsb(0x12, 8) + Lsb(0x34, 8) +
                   Lsb(1, 4) + Lsb(0, 4),
               {400, -400}, {400, -1200});
    sharp.Mark(400).Space(48 * 400.0);
    add("SharpDVD", {{"D", 5}, {"S", 0x12}, {"F", 0x34}, {"E", 1}}, none, sharp);
  }
  add("Fujitsu", {{"D", 0x21}, {"S", 0x21}, {"F", 0x43}, {"E", 0}}, none,
      KaseikyoFrame(Lsb(20, 8) + Lsb(99, 8) + Lsb(0, 4) + Lsb(0, 4) + Lsb(0x21, 8) + Lsb(0x21, 8) +
                        Lsb(0x43, 8),
                    110 * 432.0));
  add("Fujitsu-56", {{"D", 1}, {"S", 2}, {"X", 3}, {"F", 4}, {"E", 5}}, none,
      KaseikyoFrame(Lsb(20, 8) + Lsb(99, 8) + Lsb(0, 4) + Lsb(5, 4) + Lsb(1, 8) + Lsb(2, 8) +
                        Lsb(3, 8) + Lsb(4, 8),
                    110 * 432.0));
  add("Teac-K", {{"X", 1}, {"D", 2}, {"S", 0x12}, {"F", 0x34}},
      KaseikyoFrame(Lsb(67, 8) + Lsb(83, 8) + Lsb(1, 4) + Lsb(2, 4) + Lsb(0x12, 8) + Lsb(0x34, 8) +
                        Lsb(12, 8),
                    100 * 432.0),
      Timeline().Mark(3456).Space(3456).Mark(432).Space(43200));
  add("Kaseikyo56", {{"M", 0x12}, {"N", 0x34}, {"D", 5}, {"S", 6}, {"E", 7}, {"F", 8}, {"G", 9}},
      none,
      KaseikyoFrame(Lsb(0x12, 8) + Lsb(0x34, 8) + Lsb(4, 4) + Lsb(5, 4) + Lsb(6, 8) + Lsb(7, 8) +
                    Lsb(8, 8) + Lsb(9, 8)));
  add("JVC-56", {{"D", 1}, {"S", 2}, {"X", 4}, {"F", 8}}, none,
      KaseikyoFrame(Lsb(3, 8) + Lsb(1, 8) + Lsb(1, 8) + Lsb(2, 8) + Lsb(4, 8) + Lsb(8, 8) +
                    Lsb(15, 8)));

  // 4. A free fourth byte.
  add("NEC1-f16", {{"D", 4}, {"S", 251}, {"F", 8}, {"E", 0x55}},
      NecFrameOf(9024, NecBytes(4, 251, 8, 0x55)), NecDitto());
  add("NEC2-f16", {{"D", 4}, {"S", 251}, {"F", 8}, {"E", 0x55}}, none,
      NecFrameOf(9024, NecBytes(4, 251, 8, 0x55)));
  add("NEC-f16", {{"D", 4}, {"S", 251}, {"F", 8}, {"E", 0x55}},
      NecFrameOf(9024, NecBytes(4, 251, 8, 0x55)), none);
  add("NECx-f16", {{"D", 7}, {"S", 7}, {"F", 2}, {"E", 0x55}},
      NecFrameOf(4512, NecBytes(7, 7, 2, 0x55)), none);
  add("NECx1-f16", {{"D", 7}, {"S", 7}, {"F", 2}, {"E", 0x55}},
      NecFrameOf(4512, NecBytes(7, 7, 2, 0x55)), NecxRepeat(7));
  add("NECx2-f16", {{"D", 7}, {"S", 7}, {"F", 2}, {"E", 0x55}}, none,
      NecFrameOf(4512, NecBytes(7, 7, 2, 0x55)));

  // 5. RC5 extensions.
  add("RC5x", {{"D", 5}, {"S", 0x45}, {"F", 0x2A}, {"T", 0}}, none,
      Timeline()
          .Frame()
          .Mark(889)
          .Send(Bits{false, false} + Msb(5, 5), kRc5Zero, kRc5One)
          .Space(3556)
          .Send(Msb(0x45 & 63, 6) + Msb(0x2A, 6), kRc5Zero, kRc5One)
          .PadTo(114000));
  const Timeline rc57f =
      Timeline()
          .Frame()
          .Mark(889)
          .Send(Bits{false, true} + Msb(0x25 & 31, 5) + Msb(0x55, 7), kRc5Zero, kRc5One)
          .PadTo(114000);
  add("RC5-7F", {{"D", 0x25}, {"F", 0x55}, {"T", 1}}, none, rc57f);
  add("RC5-7F-57", {{"D", 0x25}, {"F", 0x55}, {"T", 1}}, none, rc57f);
  // The same 15 bits split as D:6 and F:6 (the second start bit ~F's bit 6).
  const Timeline streamZap =
      Timeline()
          .Frame()
          .Mark(889)
          .Send(Bits{false, true} + Msb(0x25, 6) + Msb(0x55 & 63, 6), kRc5Zero, kRc5One)
          .PadTo(114000);
  add("StreamZap", {{"D", 0x25}, {"F", 0x55}, {"T", 1}}, none, streamZap, "RC5-7F");
  add("StreamZap-57", {{"D", 0x25}, {"F", 0x55}, {"T", 1}}, none, streamZap, "RC5-7F-57");

  // 6. Other rules for NEC1's fourth byte.
  add("NEC1-rnc", {{"D", 4}, {"S", 251}, {"F", 0x12}},
      NecFrameOf(9024, NecBytes(4, 251, 0x12, 0xDE)), NecDitto());
  add("NEC1-Yamaha", {{"D", 4}, {"S", 251}, {"F", 0x8B}, {"Y", 1}},
      NecFrameOf(9024, NecBytes(4, 251, 0x8B, 0xF4)), NecDitto());
  // A single frame is also NEC1-Yamaha's (no repeat needed), which is preferred.
  add("NEC-Yamaha", {{"D", 4}, {"S", 251}, {"F", 0x8B}, {"Y", 2}},
      NecFrameOf(9024, NecBytes(4, 251, 0x8B, 0x75)), none, "NEC1-Yamaha");

  // 7. NEC2 frames at 40 kHz.
  add("Pioneer", {{"D", 0xA5}, {"S", 0x5A}, {"F", 0x1B}}, none,
      NecFrameOf(9024, NecBytes(0xA5, 0x5A, 0x1B, 0xE4)));
  {
    auto part = [](std::uint8_t d, std::uint8_t f) {
      Timeline t;
      t.Frame().Mark(9024).Space(4512).Send(NecBytes(d, ~d & 255, f, ~f & 255), kNecZero, kNecOne);
      return t.Mark(564).PadTo(90000);
    };
    Timeline intro = part(0xA5, 0x1B);
    intro.Frame().Mark(9024).Space(4512).Send(NecBytes(0xA6, 0x59, 0x2C, 0xD3), kNecZero, kNecOne);
    intro.Mark(564).PadTo(90000);
    add("Pioneer-2Part", {{"D0", 0xA5}, {"F0", 0x1B}, {"D", 0xA6}, {"F", 0x2C}}, intro,
        part(0xA6, 0x2C));
  }

  // 8. Apple: S = 135, a parity bit, a pairing ID.
  add("Apple", {{"D", 238}, {"F", 0x15}, {"PairID", 0x4B}},
      NecFrameOf(9024, Lsb(238, 8) + Lsb(135, 8) + Bits{false} + Lsb(0x15, 7) + Lsb(0x4B, 8)),
      NecDitto());

  // 9. Roku: the repeats send F + 128.
  add("Roku", {{"D", 0x10}, {"S", 0xEF}, {"F", 0x12}},
      NecFrameOf(9024, Lsb(0x10, 8) + Lsb(0xEF, 8) + Lsb(0x12, 7) + Bits{false} + Lsb(0x6D, 7) +
                           Bits{true}),
      NecFrameOf(9024, Lsb(0x10, 8) + Lsb(0xEF, 8) + Lsb(0x12, 7) + Bits{true} + Lsb(0x6D, 7) +
                           Bits{false}));
  add("Roku-8bit", {{"D", 0x10}, {"S", 0xEF}, {"F", 0x92}},
      NecFrameOf(9024, NecBytes(0x10, 0xEF, 0x92, 0x6D)),
      NecFrameOf(9024, NecBytes(0x10, 0xEF, 0x12, 0xED)));

  // 10. Samsung36 and Samsung20.
  {
    Timeline t;
    t.Frame().Mark(4500).Space(4500).Send(Lsb(7, 8) + Lsb(7, 8), {560, -560}, {560, -1680});
    t.Mark(560).Space(5040).Send(Lsb(0xA, 4) + Lsb(0x15, 8) + Lsb(0xEA, 8), {560, -560},
                                 {560, -1680});
    add("Samsung36", {{"D", 7}, {"S", 7}, {"E", 0xA}, {"F", 0x15}}, none,
        t.Mark(560).PadTo(108000));
  }
  add("Samsung20", {{"D", 5}, {"S", 9}, {"F", 0x3C}}, none,
      Timeline()
          .Frame()
          .Mark(4512)
          .Space(4512)
          .Send(Lsb(5, 6) + Lsb(9, 6) + Lsb(0x3C, 8), kNecZero, kNecOne)
          .Mark(564)
          .PadTo(100000));

  // 11. Denon and Sharp halves: D:5, F or ~F, two extra bits.
  add("Denon{1}", {{"D", 3}, {"F", 0x45}}, none, DenonHalf(Lsb(3, 5) + Lsb(0x45, 8) + Lsb(0, 2)));
  add("Denon{2}", {{"D", 3}, {"F", 0x45}}, none, DenonHalf(Lsb(3, 5) + Lsb(0xBA, 8) + Lsb(3, 2)));
  add("Sharp{1}", {{"D", 3}, {"F", 0x45}}, none,
      DenonHalf(Lsb(3, 5) + Lsb(0x45, 8) + Bits{true, false}));
  add("Sharp{2}", {{"D", 3}, {"F", 0x45}}, none,
      DenonHalf(Lsb(3, 5) + Lsb(0xBA, 8) + Bits{false, true}));

  // 12. RCA at 38.7 kHz.
  const Bits rca = Msb(0xA, 4) + Msb(0x5C, 8) + Msb(0x5, 4) + Msb(0xA3, 8);
  add("RCA-38", {{"D", 0xA}, {"F", 0x5C}}, none, RcaFrame(3680, rca, 460));
  add("RCA-38(Old)", {{"D", 0xA}, {"F", 0x5C}}, RcaFrame(18400, rca, 920),
      RcaFrame(3680, rca, 920));

  // 13. Mitsubishi: 300 us unit, spaces of 3 and 7 units.
  add("Mitsubishi", {{"D", 0x47}, {"F", 0xA3}}, none,
      Timeline()
          .Send(Lsb(0x47, 8) + Lsb(0xA3, 8), {300, -900}, {300, -2100})
          .Mark(300)
          .Space(24000));

  // 14. Thomson: 500 us unit, 0 = 500/2000, 1 = 500/4500, 80 ms frames.
  add("Thomson", {{"D", 0x13}, {"T", 1}, {"F", 0x2D}}, none,
      Timeline()
          .Frame()
          .Send(Lsb(3, 4) + Bits{true, true} + Lsb(0x2D, 6), {500, -2000}, {500, -4500})
          .Mark(500)
          .PadTo(80000),
      "Thomson7");
  add("Thomson7", {{"D", 5}, {"T", 0}, {"F", 0x51}}, none,
      Timeline()
          .Frame()
          .Send(Lsb(5, 4) + Bits{false} + Lsb(0x51, 7), {500, -2000}, {500, -4500})
          .Mark(500)
          .PadTo(80000));

  // 15. Grundig16: two bits per symbol after an 806/2960/1346 us lead-in.
  const std::vector<Symbol> grundig{
      {-2312, 1156}, {-1734, 578, -578, 578}, {-1156, 578, -1156, 578}, {-578, 578, -1734, 578}};
  auto grundigFrame = [&grundig](bool t, std::uint8_t f, std::uint8_t d) {
    Timeline frame;
    frame.Mark(806).Space(2960).Mark(1346).SendPairs(Bits{t} + Msb(f, 8) + Msb(d, 7), grundig);
    return frame.Space(57800);
  };
  add("Grundig16", {{"T", 1}, {"F", 0x5A}, {"D", 0x33}}, none, grundigFrame(true, 0x5A, 0x33));
  add("Grundig16-30", {{"T", 0}, {"F", 0xA5}, {"D", 0x4C}}, none, grundigFrame(false, 0xA5, 0x4C));

  // 16. Blaupunkt: 512 us half bits, a 1 is mark then space, frames that
  // start with a 512 us mark and a 2560 us space.
  {
    auto frame = [](const Bits& bits, double gap) {
      Timeline t;
      t.Mark(512).Space(2560).Send(bits, {-512, 512}, {512, -512});
      return t.Space(gap);
    };
    const Bits command = Bits{true} + Lsb(0x15, 6) + Lsb(5, 3);
    Timeline intro = frame(Lsb(1023, 10), 22528);
    intro.Then(frame(command, 120832));
    add("Blaupunkt", {{"F", 0x15}, {"D", 5}}, intro, frame(command, 120832), "",
        frame(Lsb(1023, 10), 22528));
  }

  // 17. Bose: 500 us unit, lead-in 1000/1500, most significant bit first.
  add("Bose", {{"F", 0x3C}}, none,
      Timeline()
          .Mark(1000)
          .Space(1500)
          .Send(Msb(0x3C, 8) + Msb(0xC3, 8), {500, -500}, {500, -1500})
          .Mark(500)
          .Space(50000));

  // 18. Nokia (RCMM).
  add("Nokia32", {{"D", 0x12}, {"S", 0x34}, {"T", 1}, {"X", 0x56}, {"F", 0x78}}, none,
      NokiaFrame(Msb(0x12, 8) + Msb(0x34, 8) + Bits{true} + Msb(0x56, 7) + Msb(0x78, 8)));
  add("Nokia", {{"D", 0x12}, {"S", 0x34}, {"F", 0x56}}, none,
      NokiaFrame(Msb(0x12, 8) + Msb(0x34, 8) + Msb(0x56, 8)));
  add("Nokia12", {{"D", 5}, {"F", 0xA7}}, none, NokiaFrame(Msb(5, 4) + Msb(0xA7, 8)));

  // 19. Metz19: 106 us unit, 0 = 424/954, 1 = 424/1696.
  add("Metz19", {{"T", 1}, {"D", 5}, {"F", 0x2A}}, none,
      Timeline()
          .Mark(848)
          .Space(2332)
          .Send(Bits{true} + Msb(5, 3) + Msb(2, 3) + Msb(0x2A, 6) + Msb(0x15, 6), {424, -954},
                {424, -1696})
          .Mark(424)
          .Space(125000));

  // 20. SonyDSP: a fixed sequence of Sony frames around F.
  {
    Timeline all;
    for (int i = 0; i < 3; ++i) all.Then(SonyFrame(Lsb(96, 8) + Lsb(18, 7)));
    all.Then(SonyFrame(Lsb(195, 8))).Then(SonyFrame(Lsb(81, 8))).Then(SonyFrame(Lsb(0x33, 8)));
    Timeline relaxed = all;
    all.Then(SonyFrame(Lsb(0x33 ^ 145, 8) + Lsb(11, 7)));
    add("SonyDSP", {{"F", 0x33}}, all, none);
    relaxed.Mark(2400).Space(600).Send(Lsb(0x33 ^ 145, 8) + Lsb(11, 6), {600, -600}, {1200, -600});
    add("SonyDSP_relaxed", {{"F", 0x33}}, relaxed, none);
  }
  return answers;
}

bool Same(const SignedDurations& a, const SignedDurations& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i] - b[i]) > 0.5) return false;
  return true;
}

std::string Text(const SignedDurations& durations) {
  std::string text;
  for (double d : durations) text += (d > 0 ? " +" : " ") + std::to_string(std::lround(d));
  return text;
}

TEST(ExtendedKnownAnswers, TheEncoderSendsTheDescribedDurations) {
  for (const KnownAnswer& answer : KnownAnswers()) {
    const ExtendedProtocol& protocol = ExtendedRow(answer.name);
    RenderedPress press;
    std::string why;
    ASSERT_TRUE(RenderIrp(protocol.irp, answer.values, answer.repeat.empty() ? 0 : 1, press, why))
        << answer.name << ": " << why;
    EXPECT_TRUE(Same(press.intro, answer.intro))
        << answer.name << " intro\n  sent" << Text(press.intro) << "\n  described"
        << Text(answer.intro);
    EXPECT_TRUE(Same(press.repeat, answer.repeat))
        << answer.name << " repeat\n  sent" << Text(press.repeat) << "\n  described"
        << Text(answer.repeat);
    EXPECT_TRUE(Same(press.ending, answer.ending))
        << answer.name << " ending\n  sent" << Text(press.ending) << "\n  described"
        << Text(answer.ending);
  }
}

TEST(ExtendedKnownAnswers, TheDecoderNamesTheDescribedDurations) {
  for (const KnownAnswer& answer : KnownAnswers()) {
    const ExtendedProtocol& protocol = ExtendedRow(answer.name);
    // The durations as a generator lays them out, or, for a press with an
    // ending, as a learning remote captures the whole press.
    RenderedPress press;
    press.intro = answer.intro;
    press.repeat = answer.repeat;
    press.whole = answer.intro;
    for (const SignedDurations* part : {&answer.repeat, &answer.ending})
      press.whole.insert(press.whole.end(), part->begin(), part->end());
    const ProntoStyle style =
        answer.ending.empty() ? ProntoStyle::kIntroRepeat : ProntoStyle::kOnceOnly;
    const ProntoCode code = ProntoOfPress(press, protocol.irp.carrierHz, style, 0, 1);
    const std::vector<ExtendedDecode> all = ExtendedDecodesOf(code, true);
    const auto match = std::find_if(all.begin(), all.end(), [&](const ExtendedDecode& decode) {
      return decode.name == protocol.name;
    });
    ASSERT_NE(match, all.end()) << answer.name << ": " << ProntoText(code)
                                << "\n  matches: " << DescribeDecodes(all);
    const IrpValues reported = ValuesOf(*match);
    for (const auto& [name, value] : answer.values) {
      const auto it = reported.find(name);
      ASSERT_NE(it, reported.end()) << answer.name << " does not report " << name;
      EXPECT_EQ(it->second, value) << answer.name << " " << name;
    }
    const std::vector<ExtendedDecode> best = ExtendedDecodesOf(code);
    ASSERT_FALSE(best.empty()) << answer.name;
    const std::string first = *answer.namedFirst != '\0' ? answer.namedFirst : answer.name;
    EXPECT_EQ(best.front().name, first) << answer.name << ": " << DescribeDecodes(best);
  }
}

}  // namespace
}  // namespace cfgtest
