/*
 * Builds the first frame that a Flipper Zero would send for a protocol, address and command, and
 * measures a list of durations against it. FlipperAirFrame turns away values too wide for the
 * protocol's fields, packs the rest into one word of bits and passes it to an encoder, which feeds
 * marks and spaces to an Air. FlipperMismatch takes the carrier and split time from its own table,
 * then compares the frame for each toggle state that the protocol has. A new protocol needs an
 * entry in both places: with only the table entry, its empty frame is reported as an address or
 * command out of range.
 */
#include "tests/support/flipper_checker.h"

#include <cmath>

namespace cfgtest {
namespace {

// The Flipper's decoder: lead-ins within 200 us, everything else within 120,
// a frame ended by a space longer than its split time.
constexpr std::uint32_t kLeadWindowUs = 200;
// The comparison with a window is strict, so a bit duration that is off by exactly 120 us is
// refused.
constexpr std::uint32_t kBitWindowUs = 120;
constexpr double kCarrierWindowHz = 2000;

// What is on the air, built level by level: a mark or space joins one of the
// same level before it, nothing is sent before the first mark, and a space at
// the end belongs to the gap.
class Air {
 public:
  void Lead(std::uint32_t markUs, std::uint32_t spaceUs) {
    Add(true, markUs, kLeadWindowUs);
    Add(false, spaceUs, kLeadWindowUs);
  }
  void Mark(std::uint32_t us) { Add(true, us, kBitWindowUs); }
  void Space(std::uint32_t us) { Add(false, us, kBitWindowUs); }
  // Call this once, after the last mark or space: it drops a trailing space without updating
  // lastIsMark_. The result then ends in a mark, so the duration that follows it in a code is the
  // gap.
  std::vector<AirDuration> Frame() {
    if (!runs_.empty() && !lastIsMark_) runs_.pop_back();
    return runs_;
  }

 private:
  // Joining equal levels is what turns half bits into real durations: in RC5 a 1 followed by a 0
  // gives two marks of 888 us, stored as one of 1776. The joined run keeps the window of its first
  // part, so those 1776 us are still matched within 120.
  void Add(bool mark, std::uint32_t us, std::uint32_t windowUs) {
    if (runs_.empty() && !mark) return;
    if (!runs_.empty() && mark == lastIsMark_) {
      runs_.back().us += us;
    } else {
      runs_.push_back({us, windowUs});
      lastIsMark_ = mark;
    }
  }
  std::vector<AirDuration> runs_;
  // Means something only once runs_ has an entry; Add checks that first.
  bool lastIsMark_ = false;
};

// Bits of a frame, bit 0 sent first.
struct FrameBits {
  std::uint64_t value;
  // May reach past the bits set in value: Pioneer sends 33 bits of a 32-bit word, the last one a
  // 0.
  int count;
};

// The mask keeps the result inside its field, so that it can be joined by OR with the fields
// beside it: Inverted(4, 8) is 0xFB. The width must stay below 64.
std::uint64_t Inverted(std::uint64_t value, int width) {
  return ~value & ((std::uint64_t{1} << width) - 1);
}

// All in microseconds. A stopMark of 0 means that none is added, and the mark of the last bit then
// ends the frame, as Frame drops the space after it.
struct PulseDistanceTiming {
  std::uint32_t leadMark, leadSpace, mark, zeroSpace, oneSpace, stopMark;
};

// A 32-bit frame with a stop mark comes to 67 durations: two of the lead-in, 64 of the bits and
// the stop mark.
std::vector<AirDuration> PulseDistance(const PulseDistanceTiming& t, FrameBits bits) {
  Air air;
  air.Lead(t.leadMark, t.leadSpace);
  for (int i = 0; i < bits.count; ++i) {
    air.Mark(t.mark);
    air.Space((bits.value >> i & 1) != 0 ? t.oneSpace : t.zeroSpace);
  }
  if (t.stopMark != 0) air.Mark(t.stopMark);
  return air.Frame();
}

// Sony: the mark tells the bit, every space is 600, no stop mark.
std::vector<AirDuration> Sirc(FrameBits bits) {
  Air air;
  air.Lead(2400, 600);
  for (int i = 0; i < bits.count; ++i) {
    air.Mark((bits.value >> i & 1) != 0 ? 1200 : 600);
    air.Space(600);
  }
  return air.Frame();
}

// RC5: 14 bits most significant first, each two 888 us halves, a 1 rising
// (space, mark).
std::vector<AirDuration> Rc5(bool field, bool toggle, std::uint32_t address,
                             std::uint32_t command) {
  // From the top: a start bit of 1, the field bit, the toggle, five address bits and six command
  // bits. Field 1, toggle 0, address 5 and command 53 give 0x3175.
  const std::uint32_t word = 1u << 13 | (field ? 1u : 0u) << 12 | (toggle ? 1u : 0u) << 11 |
                             (address & 0x1F) << 6 | (command & 0x3F);
  Air air;
  // The start bit is a 1, whose leading space Air ignores, so the frame opens with a mark.
  for (int i = 13; i >= 0; --i) {
    const bool one = (word >> i & 1) != 0;
    if (one) {
      air.Space(888);
      air.Mark(888);
    } else {
      air.Mark(888);
      air.Space(888);
    }
  }
  return air.Frame();
}

// RC6 mode 0: after its lead-in, 21 bits most significant first, a 1 falling
// (mark, space), halves of 444 us but 888 for the toggle, the fifth bit.
std::vector<AirDuration> Rc6(bool toggle, std::uint32_t address, std::uint32_t command) {
  // Bit 20 is the start bit, bits 19 to 17 are the mode and stay 0, bit 16 is the toggle, then
  // come eight bits each of address and command.
  const std::uint32_t word =
      1u << 20 | (toggle ? 1u : 0u) << 16 | (address & 0xFF) << 8 | (command & 0xFF);
  Air air;
  air.Lead(2666, 889);
  for (int i = 20; i >= 0; --i) {
    const bool one = (word >> i & 1) != 0;
    // A toggle of 1 starts with a mark that joins the 444 us mark of the mode bit before it,
    // giving 1332 us.
    const std::uint32_t half = i == 16 ? 888 : 444;
    if (one) {
      air.Mark(half);
      air.Space(half);
    } else {
      air.Space(half);
      air.Mark(half);
    }
  }
  return air.Frame();
}

// Kaseikyo's six bytes from the 26-bit address (id, 16-bit vendor, genre1,
// genre2) and the 10-bit command.
FrameBits KaseikyoBits(std::uint32_t address, std::uint32_t command) {
  const std::uint32_t vendor = (address >> 8) & 0xFFFF;
  const std::uint32_t vendorXor = (vendor & 0xFF) ^ (vendor >> 8);
  // The low half is the XOR of the vendor's four hex digits, so vendor 0x1234 gives 4; the high
  // half is genre1.
  const std::uint32_t b2 = ((vendorXor >> 4 ^ vendorXor) & 0xF) | ((address >> 4) & 0xF) << 4;
  const std::uint32_t b3 = (address & 0xF) | (command & 0xF) << 4;
  const std::uint32_t b4 = (command >> 4 & 0x3F) | ((address >> 24) & 0x3) << 6;
  // The last byte is the XOR of the three before it and leaves the vendor bytes out.
  const std::uint64_t bytes[] = {vendor & 0xFF, vendor >> 8, b2, b3, b4, (b2 ^ b3 ^ b4) & 0xFF};
  std::uint64_t value = 0;
  for (int i = 0; i < 6; ++i) value |= bytes[i] << (8 * i);
  return {value, 48};
}

bool Fits(std::uint32_t value, int bits) { return (std::uint64_t{value} >> bits) == 0; }

// Works from the highest byte down, so "04 FB 00 00" becomes 0xFB04. Bytes missing at the end of a
// shorter text count as 0; std::stoul throws where it finds no hex digit.
std::uint32_t LittleEndianBytes(const std::string& bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    const std::string byte = bytes.size() >= 3u * i + 2 ? bytes.substr(3 * i, 2) : "0";
    value = value << 8 | static_cast<std::uint32_t>(std::stoul(byte, nullptr, 16));
  }
  return value;
}

}  // namespace

std::vector<AirDuration> FlipperAirFrame(const std::string& protocol, std::uint32_t address,
                                         std::uint32_t command, bool toggle) {
  // Widened to 64 bits because the 42-bit protocols shift the command by 26 and its inverse by 34.
  const std::uint64_t a = address;
  const std::uint64_t c = command;
  const PulseDistanceTiming nec{9000, 4500, 560, 560, 1690, 560};
  if (protocol == "NEC" && Fits(address, 8) && Fits(command, 8)) {
    // Address 4 and command 8 are sent as the bytes 04 FB 08 F7.
    return PulseDistance(nec, {a | Inverted(a, 8) << 8 | c << 16 | Inverted(c, 8) << 24, 32});
  }
  if (protocol == "NECext" && Fits(address, 16) && Fits(command, 16)) {
    return PulseDistance(nec, {a | c << 16, 32});
  }
  if (protocol == "NEC42" && Fits(address, 13) && Fits(command, 8)) {
    // Fields of 13, 13, 8 and 8 bits make up the 42.
    return PulseDistance(nec, {a | Inverted(a, 13) << 13 | c << 26 | Inverted(c, 8) << 34, 42});
  }
  if (protocol == "NEC42ext" && Fits(address, 26) && Fits(command, 16)) {
    return PulseDistance(nec, {a | c << 26, 42});
  }
  if (protocol == "Samsung32" && Fits(address, 8) && Fits(command, 8)) {
    return PulseDistance({4500, 4500, 550, 550, 1650, 550},
                         {a | a << 8 | c << 16 | Inverted(c, 8) << 24, 32});
  }
  if (protocol == "Pioneer" && Fits(address, 8) && Fits(command, 8)) {
    // A 33rd bit, a 0, stands for the stop mark.
    return PulseDistance({8500, 4225, 500, 500, 1500, 0},
                         {a | Inverted(a, 8) << 8 | c << 16 | Inverted(c, 8) << 24, 33});
  }
  if (protocol == "Kaseikyo" && Fits(address, 26) && Fits(command, 10)) {
    return PulseDistance({3456, 1728, 432, 432, 1296, 432}, KaseikyoBits(address, command));
  }
  if (protocol == "RCA" && Fits(address, 4) && Fits(command, 8)) {
    return PulseDistance({4000, 4000, 500, 1000, 2000, 500},
                         {a | c << 4 | Inverted(a, 4) << 12 | Inverted(c, 8) << 16, 24});
  }
  // The 13 is meant for SIRC20; other names get it too, but the test of the name below keeps them
  // out.
  const int sircAddressBits = protocol == "SIRC" ? 5 : protocol == "SIRC15" ? 8 : 13;
  if ((protocol == "SIRC" || protocol == "SIRC15" || protocol == "SIRC20") &&
      Fits(address, sircAddressBits) && Fits(command, 7)) {
    // The seven command bits go first, then 5, 8 or 13 address bits, for 12, 15 or 20 in all.
    return Sirc({c | a << 7, 7 + sircAddressBits});
  }
  if (protocol == "RC5" && Fits(address, 5) && Fits(command, 6)) {
    return Rc5(true, toggle, address, command);
  }
  if (protocol == "RC5X" && Fits(address, 5) && Fits(command, 7)) {
    return Rc5(false, toggle, address, command);
  }
  if (protocol == "RC6" && Fits(address, 8) && Fits(command, 8)) {
    return Rc6(toggle, address, command);
  }
  return {};
}

std::string FlipperMismatch(const std::string& protocol, std::uint32_t address,
                            std::uint32_t command, double carrierHz,
                            const std::vector<std::uint32_t>& durationsUs) {
  struct Receiver {
    const char* protocol;
    double carrierHz;
    std::uint32_t splitUs;
    bool toggled;
  };
  const Receiver receivers[] = {
      {"NEC", 38000, 4000, false},       {"NECext", 38000, 4000, false},
      {"NEC42", 38000, 4000, false},     {"NEC42ext", 38000, 4000, false},
      {"Samsung32", 38000, 5000, false}, {"Pioneer", 40000, 26000, false},
      {"Kaseikyo", 38000, 4000, false},  {"RCA", 38000, 4000, false},
      {"SIRC", 40000, 9000, false},      {"SIRC15", 40000, 9000, false},
      {"SIRC20", 40000, 9000, false},    {"RC5", 36000, 2700, true},
      {"RC5X", 36000, 2700, true},       {"RC6", 36000, 2700, true},
  };
  const Receiver* receiver = nullptr;
  for (const Receiver& r : receivers) {
    if (protocol == r.protocol) receiver = &r;
  }
  if (receiver == nullptr) return "unknown protocol " + protocol;
  if (std::fabs(carrierHz - receiver->carrierHz) > kCarrierWindowHz) {
    return "carrier " + std::to_string(carrierHz) + " Hz";
  }
  std::string why;
  // Protocols without a toggle go round once. When both states fail, the reason returned is the
  // one for toggle 1.
  for (int toggle = 0; toggle <= (receiver->toggled ? 1 : 0); ++toggle) {
    const std::vector<AirDuration> frame = FlipperAirFrame(protocol, address, command, toggle != 0);
    if (frame.empty()) return "address or command out of range";
    if (durationsUs.size() < frame.size()) {
      why = "the code is shorter than the frame";
      continue;
    }
    std::size_t off = 0;
    while (off < frame.size()) {
      const double x = durationsUs[off];
      // The subtraction is done in double: in unsigned arithmetic a duration shorter than the
      // frame's would wrap to a huge number.
      if (!(std::fabs(x - frame[off].us) < frame[off].windowUs)) break;
      ++off;
    }
    if (off < frame.size()) {
      why = "duration " + std::to_string(off) + " is " + std::to_string(durationsUs[off]) +
            " us, the Flipper sends " + std::to_string(frame[off].us);
      continue;
    }
    // A code that ends with the frame has no gap to check. A gap equal to the split time fails:
    // NEC needs more than 4000 us.
    if (durationsUs.size() > frame.size() && durationsUs[frame.size()] <= receiver->splitUs) {
      why = "the gap after the frame is " + std::to_string(durationsUs[frame.size()]) + " us";
      continue;
    }
    return "";
  }
  return why;
}

std::string FlipperMismatch(const FlipperSignalRead& signal, double carrierHz,
                            const std::vector<std::uint32_t>& durationsUs) {
  return FlipperMismatch(signal.Value("protocol"), LittleEndianBytes(signal.Value("address")),
                         LittleEndianBytes(signal.Value("command")), carrierHz, durationsUs);
}

}  // namespace cfgtest
