#pragma once
// Renders IR protocol frames from their fields into burst pairs (in
// microseconds) and burst words, so that fixtures read as "NEC, bytes 4, 251,
// 8, 247, repeat" rather than as lists of numbers.
#include <cstdint>
#include <string>
#include <vector>

#include "ircode/pronto_code.h"
#include "tests/support/config_builder.h"

namespace cfgtest {

struct Pair {
  double markUs;
  double spaceUs;
};
using Pairs = std::vector<Pair>;
using Bits = std::vector<bool>;  // in the order they are sent

// The count lowest bits of value, least significant first.
Bits LsbFirst(std::uint64_t value, int count);
// The count lowest bits of value, most significant first.
Bits MsbFirst(std::uint64_t value, int count);
// Each byte least significant bit first, the bytes in order.
Bits BytesLsbFirst(const std::vector<std::uint8_t>& bytes);
Bits Concat(const std::vector<Bits>& parts);

// Pulse distance: every bit is a mark of bitMarkUs and a space of zeroSpaceUs
// or oneSpaceUs; an optional lead-in pair before, a final mark and gap after.
struct PulseDistance {
  double leadMarkUs = 0;  // 0: no lead-in pair
  double leadSpaceUs = 0;
  double bitMarkUs = 0;
  double zeroSpaceUs = 0;
  double oneSpaceUs = 0;
  double gapUs = 0;  // space after the final mark
};
Pairs PulseDistanceFrame(const PulseDistance& timing, const Bits& bits);

// Pulse width: a lead-in pair, then one pair per bit whose mark is
// zeroMarkUs or oneMarkUs; the last bit's space is the gap.
struct PulseWidth {
  double leadMarkUs = 0;
  double leadSpaceUs = 0;
  double zeroMarkUs = 0;
  double oneMarkUs = 0;
  double spaceUs = 0;
  double gapUs = 0;
};
Pairs PulseWidthFrame(const PulseWidth& timing, const Bits& bits);

// Bi-phase (Manchester): each bit two halves of halfBitUs; a 1 is space then
// mark, a 0 mark then space. The leading space of the first bit is not sent;
// the signal ends with the gap after its last mark.
Pairs BiphaseFrame(double halfBitUs, const Bits& bits, double gapUs);

// Real protocols.
Pairs NecFrame(std::uint8_t device, std::uint8_t subdevice, std::uint8_t command,
               std::uint8_t check, double gapUs = 40000);
Pairs NecRepeatFrame();
Pairs SonyFrame(int bitCount, std::uint32_t command, std::uint32_t device,
                std::uint32_t extension = 0);
Pairs Rc5Frame(bool toggle, std::uint8_t system, std::uint8_t command);
Pairs JvcFrame(std::uint8_t device, std::uint8_t command, bool withLeadIn);
Pairs DenonFrame(std::uint8_t device, std::uint8_t command, bool backHalf);
Pairs PanasonicFrame(const std::vector<std::uint8_t>& sixBytes);
Pairs RcaFrame(std::uint8_t device, std::uint8_t command);

// Frequency word whose carrier is nearest the given one.
std::uint16_t FrequencyWordFor(double carrierKHz);
// Burst words of the pairs in the time unit of the frequency word.
std::vector<std::uint16_t> BurstWords(const Pairs& pairs, std::uint16_t frequencyWord);

// A learned code of a once and a repeat sequence at a carrier (0: no carrier,
// with a time unit of about 100 us).
IrCode LearnedCode(const std::string& name, double carrierKHz, const Pairs& once,
                   const Pairs& repeat = {});

// A learned code's words as the tool holds a code it reads.
ProntoCode ProntoOf(const IrCode& code);

}  // namespace cfgtest
