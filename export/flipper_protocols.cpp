#include "export/flipper_protocols.h"

#include <string>

#include "export/export_common.h"

namespace {

constexpr std::int64_t kByteMax = 255;
constexpr int kByteBits = 8;
// Sony: a 7-bit command; a 5-bit device (8 bits in the 15-bit form); the
// 20-bit form adds an 8-bit extension above the device in a 13-bit address.
constexpr std::int64_t kSonyCommandMax = 127;
constexpr std::int64_t kSony12DeviceMax = 31;
constexpr std::int64_t kSony15DeviceMax = 255;
constexpr std::int64_t kSony20ExtensionMax = 255;
constexpr std::int64_t kSony20ExtensionWeight = 32;
// RC5: a 5-bit system, a 7-bit function whose bit 6 RC5X sends as its field
// bit.
constexpr std::int64_t kRc5SystemMax = 31;
constexpr std::int64_t kRc5FunctionMax = 127;
constexpr std::int64_t kRc5xFirstFunction = 64;
// s42: a 13-bit device; the 42 decoded bits split into 26 address and 16
// command bits where the complements do not hold.
constexpr std::int64_t kS42DeviceMax = 0x1FFF;
constexpr int kNec42ExtAddressBits = 26;
constexpr std::uint64_t kNec42ExtAddressMask = (std::uint64_t{1} << kNec42ExtAddressBits) - 1;
constexpr std::uint64_t kNec42ExtCommandMask = 0xFFFF;
// Panasonic's vendor bytes 0x02 0x20 are the Flipper's Kaseikyo vendor 0x2002
// (with parity nibble 0); its device's high nibble is genre1, the low nibble
// of the subdevice genre2, and its function's top two bits the id.
constexpr std::uint32_t kPanasonicVendor = 0x2002;
constexpr int kKaseikyoVendorShift = 8;
constexpr int kKaseikyoIdShift = 24;
constexpr int kFunctionIdShift = 6;
constexpr std::uint32_t kFunctionLowBits = 0x3F;
constexpr std::uint32_t kNibbleMask = 0xF;
constexpr int kNibbleBits = 4;
// RCA: 12 data bits, a 4-bit address below an 8-bit command, sent least
// significant bit first; the RCA decode reads both most significant first,
// Emerson's (below 50 kHz) as two 6-bit fields.
constexpr int kRcaAddressBits = 4;
constexpr int kRcaCommandBits = 8;
constexpr std::int64_t kRcaAddressMax = 15;
constexpr int kEmersonFieldBits = 6;
constexpr std::int64_t kEmersonFieldMax = 63;

bool InRange(std::int64_t value, std::int64_t largest) { return value >= 0 && value <= largest; }

std::uint64_t ShownErrorWord(const Decode& decode) {
  return decode.hasErrorWord ? decode.errorWord : 0;
}

bool SameDecode(const Decode& a, const Decode& b) {
  return a.protocol == b.protocol && a.bitCount == b.bitCount && a.device == b.device &&
         a.subdevice == b.subdevice && a.function == b.function && a.Flagged() == b.Flagged() &&
         ShownErrorWord(a) == ShownErrorWord(b);
}

std::uint32_t Reversed(std::uint32_t value, int bits) {
  std::uint32_t reversed = 0;
  for (int i = 0; i < bits; ++i) reversed |= (value >> i & 1u) << (bits - 1 - i);
  return reversed;
}

FlipperParsedSignal Parsed(const char* protocol, std::int64_t address, std::int64_t command) {
  return {protocol, static_cast<std::uint32_t>(address), static_cast<std::uint32_t>(command)};
}

// NEC sends device, subdevice, function and the function's complement: the
// Flipper's NEC where the subdevice is the device's complement (or Pioneer,
// with its own lead-in at 40 kHz), else NECext; Samsung32 where the device
// byte is sent twice, after a 4.5 ms lead-in mark.
void AddNecCandidates(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  const std::int64_t device = decode.device;
  const std::int64_t subdevice = decode.subdevice < 0 ? kByteMax - device : decode.subdevice;
  const std::int64_t function = decode.function;
  if (!InRange(device, kByteMax) || !InRange(subdevice, kByteMax) || !InRange(function, kByteMax)) {
    return;
  }
  if (subdevice == kByteMax - device) {
    candidates.push_back(Parsed("NEC", device, function));
    candidates.push_back(Parsed("Pioneer", device, function));
  } else {
    candidates.push_back(Parsed("NECext", device | subdevice << kByteBits,
                                function | (kByteMax - function) << kByteBits));
  }
  if (subdevice == device) candidates.push_back(Parsed("Samsung32", device, function));
}

void AddS42Candidates(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  if (!decode.Flagged()) {
    if (InRange(decode.device, kS42DeviceMax) && InRange(decode.function, kByteMax)) {
      candidates.push_back(Parsed("NEC42", decode.device, decode.function));
    }
    return;
  }
  const std::uint64_t bits = decode.errorWord;
  candidates.push_back(
      Parsed("NEC42ext", static_cast<std::int64_t>(bits & kNec42ExtAddressMask),
             static_cast<std::int64_t>(bits >> kNec42ExtAddressBits & kNec42ExtCommandMask)));
}

void AddRc5Candidates(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  if (decode.subdevice != kNoNumber || !InRange(decode.device, kRc5SystemMax) ||
      !InRange(decode.function, kRc5FunctionMax)) {
    return;
  }
  if (decode.function < kRc5xFirstFunction) {
    candidates.push_back(Parsed("RC5", decode.device, decode.function));
  } else {
    candidates.push_back(Parsed("RC5X", decode.device, decode.function - kRc5xFirstFunction));
  }
}

void AddSony20Candidates(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  if (InRange(decode.function, kSonyCommandMax) && InRange(decode.device, kSony12DeviceMax) &&
      InRange(decode.subdevice, kSony20ExtensionMax)) {
    candidates.push_back(Parsed("SIRC20", decode.device + kSony20ExtensionWeight * decode.subdevice,
                                decode.function));
  }
}

void AddSonyCandidate(const Decode& decode, std::int64_t deviceMax, const char* protocol,
                      std::vector<FlipperParsedSignal>& candidates) {
  if (InRange(decode.function, kSonyCommandMax) && decode.subdevice == kNoNumber &&
      InRange(decode.device, deviceMax)) {
    candidates.push_back(Parsed(protocol, decode.device, decode.function));
  }
}

void AddSony12Candidates(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  AddSonyCandidate(decode, kSony12DeviceMax, "SIRC", candidates);
}

void AddSony15Candidates(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  AddSonyCandidate(decode, kSony15DeviceMax, "SIRC15", candidates);
}

void AddRc6Candidates(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  if (decode.subdevice == kNoNumber && InRange(decode.device, kByteMax) &&
      InRange(decode.function, kByteMax)) {
    candidates.push_back(Parsed("RC6", decode.device, decode.function));
  }
}

// Panasonic's D, S, F as the Flipper's Kaseikyo fields; a device whose low
// nibble is not 0 has no place in them.
void AddKaseikyoCandidate(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  if (!InRange(decode.device, kByteMax) || !InRange(decode.subdevice, kByteMax) ||
      !InRange(decode.function, kByteMax) || (decode.device & kNibbleMask) != 0) {
    return;
  }
  const auto device = static_cast<std::uint32_t>(decode.device);
  const auto subdevice = static_cast<std::uint32_t>(decode.subdevice);
  const auto function = static_cast<std::uint32_t>(decode.function);
  const std::uint32_t address = (function >> kFunctionIdShift) << kKaseikyoIdShift |
                                kPanasonicVendor << kKaseikyoVendorShift | device |
                                (subdevice & kNibbleMask);
  const std::uint32_t command = subdevice >> kNibbleBits | (function & kFunctionLowBits)
                                                               << kNibbleBits;
  candidates.push_back(Parsed("Kaseikyo", address, command));
}

void AddRcaCandidates(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  if (InRange(decode.device, kRcaAddressMax) && InRange(decode.function, kByteMax)) {
    candidates.push_back(
        Parsed("RCA", Reversed(static_cast<std::uint32_t>(decode.device), kRcaAddressBits),
               Reversed(static_cast<std::uint32_t>(decode.function), kRcaCommandBits)));
  }
}

void AddEmersonCandidates(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  if (!InRange(decode.device, kEmersonFieldMax) || !InRange(decode.function, kEmersonFieldMax)) {
    return;
  }
  const std::int64_t data = decode.device | decode.function << kEmersonFieldBits;
  candidates.push_back(Parsed("RCA", data & kRcaAddressMax, data >> kRcaAddressBits));
}

// The protocols that map onto the Flipper's, and how. A flagged decode
// (check bits that disagree) stays raw, except where the frame's bits are
// all the Flipper's protocol needs.
struct FlipperMapping {
  ProtocolId protocol;
  void (*addCandidates)(const Decode& decode, std::vector<FlipperParsedSignal>& candidates);
  bool evenFlagged;
};

constexpr FlipperMapping kMappings[] = {
    {protocol::kNec, AddNecCandidates, false},
    {protocol::kNec2, AddNecCandidates, false},
    {protocol::kNec1, AddNecCandidates, false},
    {protocol::kS42, AddS42Candidates, true},
    {protocol::kRc5, AddRc5Candidates, false},
    {protocol::kRc6, AddRc6Candidates, false},
    {protocol::kSony12, AddSony12Candidates, false},
    {protocol::kSony15, AddSony15Candidates, false},
    {protocol::kSony20, AddSony20Candidates, false},
    {protocol::kPanasonic, AddKaseikyoCandidate, false},
    {protocol::kRca, AddRcaCandidates, false},
    {protocol::kEmerson, AddEmersonCandidates, false},
};

}  // namespace

std::vector<FlipperParsedSignal> FlipperCandidates(const std::vector<Decode>& decodes) {
  std::vector<FlipperParsedSignal> candidates;
  const Decode* exported = ExportedDecode(decodes);
  if (exported == nullptr) return candidates;
  const Decode& decode = *exported;
  for (const Decode& other : decodes) {
    if (!SameDecode(other, decode)) return candidates;
  }
  for (const FlipperMapping& mapping : kMappings) {
    if (mapping.protocol == decode.protocol && (mapping.evenFlagged || !decode.Flagged())) {
      mapping.addCandidates(decode, candidates);
    }
  }
  return candidates;
}

std::optional<FlipperParsedSignal> FlipperParsed(const ExportSignal& signal) {
  for (const FlipperParsedSignal& candidate : FlipperCandidates(signal.decodes)) {
    if (FlipperPlaysAsCode(candidate, signal)) return candidate;
  }
  return std::nullopt;
}
