#include "export/flipper_timing.h"

#include <cmath>

#include "ircode/duration_runs.h"

namespace {

// How a frame carries its bits.
enum class Coding {
  kPulseDistance,  // every bit a mark and a space, the space telling the bit; a stop mark
  kPulseWidth,     // every bit a mark and a space, the mark telling the bit; no stop mark
  kRc5Biphase,     // half-bits, a 1 space then mark, no lead-in
  kRc6Biphase,     // half-bits, a 1 mark then space, after a lead-in; the toggle bit twice as long
};

// Which fields a frame sends, and in what order.
enum class Layout {
  kNec,        // A, ~A, C, ~C: bytes, least significant bit first
  kNecExt,     // 16 address bits, 16 command bits
  kNec42,      // 13 address bits, their complement, C, ~C
  kNec42Ext,   // 26 address bits, 16 command bits
  kSamsung32,  // A, A, C, ~C
  kPioneer,    // A, ~A, C, ~C; the stop mark is a 33rd 0 bit, its space part of the gap
  kKaseikyo,   // six bytes built from vendor, genres, id and command, the last a check
  kRca,        // 4 address bits, 8 command bits, then their complements
  kSirc,       // 7 command bits, then the address bits
  kRc5,        // start 1, field 1, toggle, 5 address bits, 6 command bits (most significant first)
  kRc5x,       // the same with field 0, which stands for command bit 6
  kRc6,        // start 1, mode 000, toggle, 8 address bits, 8 command bits (most significant first)
};

struct FlipperProtocol {
  const char* name;
  Layout layout;
  Coding coding;
  std::uint32_t carrierHz;
  int addressBits;
  int commandBits;
  std::uint32_t splitTimeUs;  // a longer space ends the frame
  std::uint32_t leadMarkUs;   // 0: no lead-in
  std::uint32_t leadSpaceUs;
  std::uint32_t zeroMarkUs;  // bi-phase: the half-bit, in all four
  std::uint32_t zeroSpaceUs;
  std::uint32_t oneMarkUs;
  std::uint32_t oneSpaceUs;
  std::uint32_t stopMarkUs;  // 0: none
};

// The Flipper's encoders, protocol by protocol. NEC's variants share one
// timing; Pioneer is NEC-like at 40 kHz with the shorter lead-in of its "SR"
// remotes; RCA uses a 500 us unit where its usual definition has 460.
constexpr FlipperProtocol kProtocols[] = {
    {"NEC", Layout::kNec, Coding::kPulseDistance, 38000, 8, 8, 4000, 9000, 4500, 560, 560, 560,
     1690, 560},
    {"NECext", Layout::kNecExt, Coding::kPulseDistance, 38000, 16, 16, 4000, 9000, 4500, 560, 560,
     560, 1690, 560},
    {"NEC42", Layout::kNec42, Coding::kPulseDistance, 38000, 13, 8, 4000, 9000, 4500, 560, 560, 560,
     1690, 560},
    {"NEC42ext", Layout::kNec42Ext, Coding::kPulseDistance, 38000, 26, 16, 4000, 9000, 4500, 560,
     560, 560, 1690, 560},
    {"Samsung32", Layout::kSamsung32, Coding::kPulseDistance, 38000, 8, 8, 5000, 4500, 4500, 550,
     550, 550, 1650, 550},
    {"Pioneer", Layout::kPioneer, Coding::kPulseDistance, 40000, 8, 8, 26000, 8500, 4225, 500, 500,
     500, 1500, 500},
    {"Kaseikyo", Layout::kKaseikyo, Coding::kPulseDistance, 38000, 26, 10, 4000, 3456, 1728, 432,
     432, 432, 1296, 432},
    {"RCA", Layout::kRca, Coding::kPulseDistance, 38000, 4, 8, 4000, 4000, 4000, 500, 1000, 500,
     2000, 500},
    {"SIRC", Layout::kSirc, Coding::kPulseWidth, 40000, 5, 7, 9000, 2400, 600, 600, 600, 1200, 600,
     0},
    {"SIRC15", Layout::kSirc, Coding::kPulseWidth, 40000, 8, 7, 9000, 2400, 600, 600, 600, 1200,
     600, 0},
    {"SIRC20", Layout::kSirc, Coding::kPulseWidth, 40000, 13, 7, 9000, 2400, 600, 600, 600, 1200,
     600, 0},
    {"RC5", Layout::kRc5, Coding::kRc5Biphase, 36000, 5, 6, 2700, 0, 0, 888, 888, 888, 888, 0},
    {"RC5X", Layout::kRc5x, Coding::kRc5Biphase, 36000, 5, 7, 2700, 0, 0, 888, 888, 888, 888, 0},
    {"RC6", Layout::kRc6, Coding::kRc6Biphase, 36000, 8, 8, 2700, 2666, 889, 444, 444, 444, 444, 0},
};

// The Flipper's decoder accepts x for a reference v when v - t < x < v + t.
constexpr std::uint32_t kLeadInToleranceUs = 200;
constexpr std::uint32_t kBitToleranceUs = 120;
constexpr double kCarrierToleranceHz = 2000;

constexpr int kByteBits = 8;
constexpr std::uint32_t kByteMask = 0xFF;
constexpr int kNec42AddressBits = 13;
constexpr int kRc6ModeBits = 3;
constexpr std::size_t kRc6ToggleBit = 4;  // start bit, three mode bits, toggle
constexpr int kRc5CommandBits = 6;        // RC5X's seventh command bit is the field bit

// Kaseikyo's 26-bit address: id in bits 24-25, vendor in 8-23, genre1 in
// 4-7, genre2 in 0-3; its 10-bit command fills the rest of bytes 4 and 5.
constexpr int kKaseikyoVendorShift = 8;
constexpr std::uint32_t kKaseikyoVendorMask = 0xFFFF;
constexpr int kKaseikyoIdShift = 24;
constexpr std::uint32_t kKaseikyoIdMask = 0x3;
constexpr int kKaseikyoGenre1Shift = 4;
constexpr std::uint32_t kNibbleMask = 0xF;
constexpr int kNibbleBits = 4;
constexpr int kKaseikyoCommandHighShift = 4;
constexpr int kKaseikyoIdByteShift = 6;

using Bits = std::vector<bool>;

const FlipperProtocol* FindProtocol(const std::string& name) {
  for (const FlipperProtocol& protocol : kProtocols) {
    if (name == protocol.name) return &protocol;
  }
  return nullptr;
}

bool Fits(std::uint32_t value, int bits) { return bits >= 32 || value >> bits == 0; }

void AppendLsbFirst(Bits& bits, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bits.push_back((value >> i & 1u) != 0);
}

void AppendMsbFirst(Bits& bits, std::uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) bits.push_back((value >> i & 1u) != 0);
}

std::uint32_t Complement(std::uint32_t value, int bits) {
  return ~value & ((std::uint32_t{1} << bits) - 1);
}

// The six bytes: vendor (two), vendor parity nibble with genre1, genre2 with
// the command's low nibble, the command's high six bits with the id, and the
// XOR of the three before.
void AppendKaseikyoBits(Bits& bits, std::uint32_t address, std::uint32_t command) {
  const std::uint32_t vendor = address >> kKaseikyoVendorShift & kKaseikyoVendorMask;
  const std::uint32_t vendorLow = vendor & kByteMask;
  const std::uint32_t vendorHigh = vendor >> kByteBits;
  const std::uint32_t vendorXor = vendorLow ^ vendorHigh;
  const std::uint32_t parity = (vendorXor ^ vendorXor >> kNibbleBits) & kNibbleMask;
  const std::uint32_t genre1 = address >> kKaseikyoGenre1Shift & kNibbleMask;
  const std::uint32_t genre2 = address & kNibbleMask;
  const std::uint32_t id = address >> kKaseikyoIdShift & kKaseikyoIdMask;
  const std::uint32_t byte2 = parity | genre1 << kNibbleBits;
  const std::uint32_t byte3 = genre2 | (command & kNibbleMask) << kNibbleBits;
  const std::uint32_t byte4 = command >> kKaseikyoCommandHighShift | id << kKaseikyoIdByteShift;
  for (std::uint32_t byte : {vendorLow, vendorHigh, byte2, byte3, byte4, byte2 ^ byte3 ^ byte4}) {
    AppendLsbFirst(bits, byte & kByteMask, kByteBits);
  }
}

// The frame's bits in the order sent.
Bits FrameBits(const FlipperProtocol& protocol, std::uint32_t address, std::uint32_t command,
               bool toggle) {
  Bits bits;
  switch (protocol.layout) {
    case Layout::kNec:
    case Layout::kPioneer:
      for (std::uint32_t byte : {address, ~address, command, ~command}) {
        AppendLsbFirst(bits, byte & kByteMask, kByteBits);
      }
      break;
    case Layout::kNecExt:
    case Layout::kNec42Ext:
      AppendLsbFirst(bits, address, protocol.addressBits);
      AppendLsbFirst(bits, command, protocol.commandBits);
      break;
    case Layout::kNec42:
      AppendLsbFirst(bits, address, kNec42AddressBits);
      AppendLsbFirst(bits, Complement(address, kNec42AddressBits), kNec42AddressBits);
      AppendLsbFirst(bits, command, kByteBits);
      AppendLsbFirst(bits, Complement(command, kByteBits), kByteBits);
      break;
    case Layout::kSamsung32:
      for (std::uint32_t byte : {address, address, command, ~command}) {
        AppendLsbFirst(bits, byte & kByteMask, kByteBits);
      }
      break;
    case Layout::kKaseikyo:
      AppendKaseikyoBits(bits, address, command);
      break;
    case Layout::kRca:
      AppendLsbFirst(bits, address, protocol.addressBits);
      AppendLsbFirst(bits, command, protocol.commandBits);
      AppendLsbFirst(bits, Complement(address, protocol.addressBits), protocol.addressBits);
      AppendLsbFirst(bits, Complement(command, protocol.commandBits), protocol.commandBits);
      break;
    case Layout::kSirc:
      AppendLsbFirst(bits, command, protocol.commandBits);
      AppendLsbFirst(bits, address, protocol.addressBits);
      break;
    case Layout::kRc5:
    case Layout::kRc5x:
      bits = {true, protocol.layout == Layout::kRc5, toggle};
      AppendMsbFirst(bits, address, protocol.addressBits);
      AppendMsbFirst(bits, command, kRc5CommandBits);
      break;
    case Layout::kRc6:
      bits = {true};
      AppendMsbFirst(bits, 0, kRc6ModeBits);
      bits.push_back(toggle);
      AppendMsbFirst(bits, address, protocol.addressBits);
      AppendMsbFirst(bits, command, protocol.commandBits);
      break;
  }
  return bits;
}

// Writes levels as alternating durations: a level like the one before joins
// it, and spaces before the first mark are not sent.
class AirWriter {
 public:
  void Mark(std::uint32_t us) { Send(true, us); }
  void Space(std::uint32_t us) { Send(false, us); }
  // The frame up to its last mark: a trailing space belongs to the gap.
  std::vector<std::uint32_t> Durations() {
    if (durations_.size() % 2 == 0 && !durations_.empty()) durations_.pop_back();
    return durations_;
  }

 private:
  void Send(bool mark, std::uint32_t us) { AppendDuration(durations_, mark, us); }

  std::vector<std::uint32_t> durations_;
};

void WriteBits(const FlipperProtocol& protocol, const Bits& bits, AirWriter& air) {
  for (std::size_t i = 0; i < bits.size(); ++i) {
    const bool one = bits[i];
    switch (protocol.coding) {
      case Coding::kPulseDistance:
      case Coding::kPulseWidth:
        air.Mark(one ? protocol.oneMarkUs : protocol.zeroMarkUs);
        air.Space(one ? protocol.oneSpaceUs : protocol.zeroSpaceUs);
        break;
      case Coding::kRc5Biphase:
        if (one) air.Space(protocol.oneSpaceUs);
        air.Mark(one ? protocol.oneMarkUs : protocol.zeroMarkUs);
        if (!one) air.Space(protocol.zeroSpaceUs);
        break;
      case Coding::kRc6Biphase: {
        const std::uint32_t times = i == kRc6ToggleBit ? 2 : 1;
        if (!one) air.Space(times * protocol.zeroSpaceUs);
        air.Mark(times * (one ? protocol.oneMarkUs : protocol.zeroMarkUs));
        if (one) air.Space(times * protocol.oneSpaceUs);
        break;
      }
    }
  }
}

bool Within(std::uint32_t actual, std::uint32_t reference, std::uint32_t tolerance) {
  const auto x = static_cast<std::int64_t>(actual);
  const auto v = static_cast<std::int64_t>(reference);
  return v - tolerance < x && x < v + tolerance;
}

bool FrameMatches(const FlipperFrame& frame, std::uint32_t splitTimeUs,
                  const std::vector<std::uint32_t>& code) {
  const std::vector<std::uint32_t>& sent = frame.durationsUs;
  if (sent.empty() || code.size() < sent.size()) return false;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const std::uint32_t tolerance =
        i < frame.leadInDurations ? kLeadInToleranceUs : kBitToleranceUs;
    if (!Within(code[i], sent[i], tolerance)) return false;
  }
  return code.size() == sent.size() || code[sent.size()] > splitTimeUs;
}

}  // namespace

FlipperFrame FlipperFirstFrame(const FlipperParsedSignal& signal, bool toggle) {
  const FlipperProtocol* protocol = FindProtocol(signal.protocol);
  if (protocol == nullptr || !Fits(signal.address, protocol->addressBits) ||
      !Fits(signal.command, protocol->commandBits)) {
    return {};
  }
  AirWriter air;
  FlipperFrame frame;
  if (protocol->leadMarkUs != 0) {
    air.Mark(protocol->leadMarkUs);
    air.Space(protocol->leadSpaceUs);
    frame.leadInDurations = 2;
  }
  WriteBits(*protocol, FrameBits(*protocol, signal.address, signal.command, toggle), air);
  if (protocol->stopMarkUs != 0) air.Mark(protocol->stopMarkUs);
  frame.durationsUs = air.Durations();
  return frame;
}

bool FlipperPlaysAsCode(const FlipperParsedSignal& signal, const ExportSignal& code) {
  const FlipperProtocol* protocol = FindProtocol(signal.protocol);
  if (protocol == nullptr) return false;
  if (!(std::fabs(code.carrierHz - protocol->carrierHz) <= kCarrierToleranceHz)) return false;
  const bool toggled =
      protocol->coding == Coding::kRc5Biphase || protocol->coding == Coding::kRc6Biphase;
  for (bool toggle : {false, true}) {
    if (toggle && !toggled) break;
    if (FrameMatches(FlipperFirstFrame(signal, toggle), protocol->splitTimeUs, code.durationsUs)) {
      return true;
    }
  }
  return false;
}
