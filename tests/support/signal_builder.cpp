/*
 * Turns protocol fields into burst words in stages: bit helpers put the fields in sending order,
 * the frame renderers turn bits into mark and space times in microseconds, and BurstWords divides
 * those times by the unit that a frequency word stands for. The protocol functions choose timings
 * and bit order and leave the rendering to the shared functions. LearnedCode runs the last stage
 * for a once and a repeat sequence, and ProntoOf joins the two word lists into one.
 */
#include "tests/support/signal_builder.h"

#include <cmath>

namespace cfgtest {

namespace {
// A time unit lasts the frequency word times this step: 415 * 0.241246 is about 100.1 us.
constexpr double kTimeUnitStepUs = 0.241246;
constexpr std::uint16_t kNoCarrierFrequencyWord = 415;  // a unit of about 100 us
}  // namespace

Bits LsbFirst(std::uint64_t value, int count) {
  Bits bits;
  // The count may be 64 at most, as a wider shift of a 64-bit value is undefined. The value 4 in
  // four bits gives 0, 0, 1, 0.
  for (int i = 0; i < count; ++i) bits.push_back(((value >> i) & 1) != 0);
  return bits;
}

Bits MsbFirst(std::uint64_t value, int count) {
  Bits bits;
  for (int i = count - 1; i >= 0; --i) bits.push_back(((value >> i) & 1) != 0);
  return bits;
}

Bits BytesLsbFirst(const std::vector<std::uint8_t>& bytes) {
  Bits bits;
  for (std::uint8_t byte : bytes) {
    const Bits part = LsbFirst(byte, 8);
    bits.insert(bits.end(), part.begin(), part.end());
  }
  return bits;
}

Bits Concat(const std::vector<Bits>& parts) {
  Bits bits;
  for (const Bits& part : parts) bits.insert(bits.end(), part.begin(), part.end());
  return bits;
}

Pairs PulseDistanceFrame(const PulseDistance& timing, const Bits& bits) {
  Pairs pairs;
  if (timing.leadMarkUs > 0) pairs.push_back({timing.leadMarkUs, timing.leadSpaceUs});
  for (bool bit : bits) {
    pairs.push_back({timing.bitMarkUs, bit ? timing.oneSpaceUs : timing.zeroSpaceUs});
  }
  // The last bit is told by the length of its space, so a further mark has to end that space; n
  // bits give n + 1 pairs besides the lead-in.
  pairs.push_back({timing.bitMarkUs, timing.gapUs});
  return pairs;
}

Pairs PulseWidthFrame(const PulseWidth& timing, const Bits& bits) {
  Pairs pairs{{timing.leadMarkUs, timing.leadSpaceUs}};
  for (bool bit : bits)
    pairs.push_back({bit ? timing.oneMarkUs : timing.zeroMarkUs, timing.spaceUs});
  // The bits lie in the marks, so no closing mark is needed and the gap takes the place of the
  // last space. Without bits it replaces the lead-in's space.
  pairs.back().spaceUs = timing.gapUs;
  return pairs;
}

Pairs BiphaseFrame(double halfBitUs, const Bits& bits, double gapUs) {
  // Halves as levels (true: mark), then merged into runs.
  std::vector<bool> halves;
  // Equal neighbouring halves merge below: bits 1, 1, 0 become space, mark, space, mark, mark,
  // space, which leaves a mark of one half, a space of one, a mark of two and a space of one plus
  // the gap.
  for (bool bit : bits) {
    halves.push_back(!bit);
    halves.push_back(bit);
  }
  Pairs pairs;
  std::size_t i = 0;
  while (i < halves.size() && !halves[i]) ++i;  // leading silence is not sent
  while (i < halves.size()) {
    double mark = 0;
    double space = 0;
    for (; i < halves.size() && halves[i]; ++i) mark += halfBitUs;
    for (; i < halves.size() && !halves[i]; ++i) space += halfBitUs;
    pairs.push_back({mark, space});
  }
  // Added rather than assigned, because a final 0 already ends in half a bit of space. There must
  // be at least one bit: each bit holds a mark, so a single one is enough for a pair to exist
  // here.
  pairs.back().spaceUs += gapUs;
  return pairs;
}

Pairs NecFrame(std::uint8_t device, std::uint8_t subdevice, std::uint8_t command,
               std::uint8_t check, double gapUs) {
  const PulseDistance nec{9000, 4500, 560, 560, 1690, gapUs};
  return PulseDistanceFrame(nec, BytesLsbFirst({device, subdevice, command, check}));
}

Pairs NecRepeatFrame() { return {{9000, 2250}, {560, 96000}}; }

Pairs SonyFrame(int bitCount, std::uint32_t command, std::uint32_t device,
                std::uint32_t extension) {
  const PulseWidth sony{2400, 600, 600, 1200, 600, 25000};
  // The command takes 7 bits, so 15 leaves 8 for the device; 12 and 20 use 5, and 20 adds the 8
  // extension bits below.
  const int deviceBits = bitCount == 15 ? 8 : 5;
  Bits bits = Concat({LsbFirst(command, 7), LsbFirst(device, deviceBits)});
  if (bitCount == 20) bits = Concat({bits, LsbFirst(extension, 8)});
  return PulseWidthFrame(sony, bits);
}

Pairs Rc5Frame(bool toggle, std::uint8_t system, std::uint8_t command) {
  const Bits bits = Concat({{true, true, toggle}, MsbFirst(system, 5), MsbFirst(command, 6)});
  return BiphaseFrame(889, bits, 90000);
}

Pairs JvcFrame(std::uint8_t device, std::uint8_t command, bool withLeadIn) {
  PulseDistance jvc{8400, 4200, 526, 526, 1574, 22000};
  if (!withLeadIn) jvc.leadMarkUs = 0;
  return PulseDistanceFrame(jvc, BytesLsbFirst({device, command}));
}

Pairs DenonFrame(std::uint8_t device, std::uint8_t command, bool backHalf) {
  const PulseDistance denon{0, 0, 264, 792, 1848, 43500};
  Bits bits = Concat({LsbFirst(device, 5), LsbFirst(command, 8), {false, false}});
  if (backHalf) {
    // Starts at 5 to keep the device bits as they are; the eight command bits and the two trailing
    // bits are inverted.
    for (std::size_t i = 5; i < bits.size(); ++i) bits[i] = !bits[i];
  }
  return PulseDistanceFrame(denon, bits);
}

Pairs PanasonicFrame(const std::vector<std::uint8_t>& sixBytes) {
  const PulseDistance panasonic{3500, 1750, 435, 435, 1300, 75000};
  return PulseDistanceFrame(panasonic, BytesLsbFirst(sixBytes));
}

Pairs RcaFrame(std::uint8_t device, std::uint8_t command) {
  const PulseDistance rca{4000, 4000, 500, 1000, 2000, 8000};
  // The operator ~ widens to int first, so the masks cut the complement back to the field's width:
  // device 0xA is followed later by 0x5.
  const Bits bits = Concat({MsbFirst(device, 4), MsbFirst(command, 8), MsbFirst(~device & 0xFu, 4),
                            MsbFirst(~command & 0xFFu, 8)});
  return PulseDistanceFrame(rca, bits);
}

std::uint16_t FrequencyWordFor(double carrierKHz) {
  // The carrier must be above 0, which LearnedCode sees to before calling. For 38 kHz, 1000 / (38
  // * 0.241246) is 109.08, so the word is 109.
  return static_cast<std::uint16_t>(std::lround(1000.0 / (carrierKHz * kTimeUnitStepUs)));
}

std::vector<std::uint16_t> BurstWords(const Pairs& pairs, std::uint16_t frequencyWord) {
  const double unitUs = frequencyWord * kTimeUnitStepUs;
  std::vector<std::uint16_t> words;
  for (const Pair& pair : pairs) {
    // With word 109 the unit is about 26.3 us, so a 560 us mark becomes 21. The result is cut to
    // 16 bits, so a time must stay within 65535 units.
    words.push_back(static_cast<std::uint16_t>(std::lround(pair.markUs / unitUs)));
    words.push_back(static_cast<std::uint16_t>(std::lround(pair.spaceUs / unitUs)));
  }
  return words;
}

IrCode LearnedCode(const std::string& name, double carrierKHz, const Pairs& once,
                   const Pairs& repeat) {
  IrCode code;
  code.name = name;
  code.format = carrierKHz > 0 ? 0x0000 : 0x0100;
  code.frequencyWord = carrierKHz > 0 ? FrequencyWordFor(carrierKHz) : kNoCarrierFrequencyWord;
  // The frequency word has to be set before this, since it fixes the unit both sequences are
  // counted in.
  code.onceWords = BurstWords(once, code.frequencyWord);
  code.repeatWords = BurstWords(repeat, code.frequencyWord);
  return code;
}

ProntoCode ProntoOf(const IrCode& code) {
  ProntoCode pronto;
  pronto.format = code.format;
  pronto.frequencyWord = code.frequencyWord;
  // Counted in pairs, two words each, so the repeat sequence starts at word 2 * oncePairs of
  // burstWords.
  pronto.oncePairs = static_cast<std::uint16_t>(code.onceWords.size() / 2);
  pronto.repeatPairs = static_cast<std::uint16_t>(code.repeatWords.size() / 2);
  pronto.burstWords = code.onceWords;
  pronto.burstWords.insert(pronto.burstWords.end(), code.repeatWords.begin(),
                           code.repeatWords.end());
  return pronto;
}

}  // namespace cfgtest
