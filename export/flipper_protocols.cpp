#include "export/flipper_protocols.h"

#include <string>

#include "export/export_common.h"
#include "extended/protocol_table.h"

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
constexpr std::uint32_t kPanasonicVendorLow = 0x02;
constexpr std::uint32_t kPanasonicVendorHigh = 0x20;
constexpr int kKaseikyoBytes = 6;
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
// byte is sent twice, after a 4.5 ms lead-in mark. A decode without a
// subdevice (a short form that names none) sends the device's complement.
void AddNecCandidates(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  const std::int64_t device = decode.device;
  const std::int64_t subdevice =
      decode.subdevice == kNoNumber ? kByteMax - device : decode.subdevice;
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

// The XOR of a byte's two nibbles.
std::uint32_t NibbleFold(std::uint32_t byte) { return (byte ^ byte >> kNibbleBits) & kNibbleMask; }

// The parity nibble of the vendor bytes that byte 3 carries.
std::uint32_t VendorParity(std::uint32_t low, std::uint32_t high) { return NibbleFold(low ^ high); }

// The six bytes of a Kaseikyo frame as the Flipper's Kaseikyo fields: only
// where byte 3's low nibble is the vendor's parity and byte 6 the XOR of
// bytes 3 to 5, as the Flipper sends them.
void AddKaseikyoBytesCandidate(const std::uint32_t (&bytes)[kKaseikyoBytes],
                               std::vector<FlipperParsedSignal>& candidates) {
  for (const std::uint32_t byte : bytes) {
    if (byte > kByteMax) return;
  }
  const std::uint32_t vendor = bytes[0] | bytes[1] << kByteBits;
  if ((bytes[2] & kNibbleMask) != VendorParity(bytes[0], bytes[1]) ||
      bytes[5] != (bytes[2] ^ bytes[3] ^ bytes[4]))
    return;
  const std::uint32_t genre1 = bytes[2] >> kNibbleBits;
  const std::uint32_t genre2 = bytes[3] & kNibbleMask;
  const std::uint32_t command = bytes[3] >> kNibbleBits | (bytes[4] & kFunctionLowBits)
                                                              << kNibbleBits;
  const std::uint32_t id = bytes[4] >> kFunctionIdShift;
  candidates.push_back(Parsed(
      "Kaseikyo",
      id << kKaseikyoIdShift | vendor << kKaseikyoVendorShift | genre1 << kNibbleBits | genre2,
      command));
}

std::uint32_t Byte(std::int64_t value) { return static_cast<std::uint32_t>(value) & 0xFFu; }
std::uint32_t Nibble(std::int64_t value) { return static_cast<std::uint32_t>(value) & kNibbleMask; }

bool FieldsAreBytes(const Decode& decode) {
  return InRange(decode.device, kByteMax) && InRange(decode.subdevice, kByteMax) &&
         InRange(decode.function, kByteMax);
}

// D, S, F as bytes after two vendor bytes, checked by their XOR.
void AddVendorBytesKaseikyo(const Decode& decode, std::uint32_t vendorLow, std::uint32_t vendorHigh,
                            std::vector<FlipperParsedSignal>& candidates) {
  if (!FieldsAreBytes(decode)) return;
  const std::uint32_t d = Byte(decode.device), s = Byte(decode.subdevice),
                      f = Byte(decode.function);
  AddKaseikyoBytesCandidate({vendorLow, vendorHigh, d, s, f, d ^ s ^ f}, candidates);
}

// Panasonic: its vendor bytes 0x02 0x20 (vendor 0x2002).
void AddKaseikyoCandidate(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  AddVendorBytesKaseikyo(decode, kPanasonicVendorLow, kPanasonicVendorHigh, candidates);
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

// The extended set's decodes carry their own parameters besides D, S, F.
std::int64_t ParameterOf(const Decode& decode, const char* name, std::int64_t otherwise = 0) {
  for (const DecodeParameter& parameter : decode.parameters) {
    if (std::string(parameter.name) == name) return parameter.value;
  }
  return otherwise;
}

// NECx (a lead-in of 8 units of mark and space) with S = D is the Flipper's
// Samsung32.
void AddSamsungCandidates(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  if (FieldsAreBytes(decode) && decode.subdevice == decode.device) {
    candidates.push_back(Parsed("Samsung32", decode.device, decode.function));
  }
}

// Pioneer is NEC's frame at 40 kHz: the Flipper's Pioneer, or NEC where
// that plays as the code.
void AddPioneerCandidates(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  if (FieldsAreBytes(decode) && decode.subdevice == kByteMax - decode.device) {
    candidates.push_back(Parsed("Pioneer", decode.device, decode.function));
    candidates.push_back(Parsed("NEC", decode.device, decode.function));
  }
}

// Aiwa: an 8-bit device and a 5-bit subdevice make NEC42's 13-bit address.
void AddAiwaCandidates(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  const std::int64_t address = decode.device | decode.subdevice << kByteBits;
  if (FieldsAreBytes(decode) && InRange(address, kS42DeviceMax)) {
    candidates.push_back(Parsed("NEC42", address, decode.function));
  }
}

// The Kaseikyo family: each member's six bytes, as its definition sends
// them (fields least significant bit first), for the Flipper's Kaseikyo.
void AddGenericKaseikyo(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  const std::uint32_t m = Byte(ParameterOf(decode, "M")), n = Byte(ParameterOf(decode, "N"));
  const std::uint32_t e = Nibble(ParameterOf(decode, "E"));
  const std::uint32_t d = Nibble(decode.device), s = Byte(decode.subdevice),
                      f = Byte(decode.function);
  const std::uint32_t x = VendorParity(m, n);
  const std::uint32_t sum = d ^ s ^ f ^ e << kNibbleBits;
  const std::uint32_t check = NibbleFold(sum);
  AddKaseikyoBytesCandidate({m, n, x | d << kNibbleBits, s, f, e | check << kNibbleBits},
                            candidates);
}

// JVC-48 is Panasonic's frame with the vendor bytes 0x03 0x01.
void AddJvc48Kaseikyo(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  AddVendorBytesKaseikyo(decode, 0x03, 0x01, candidates);
}

// Denon-K: vendor 0x3254, a 4-bit device and subdevice and a 12-bit function.
void AddDenonKKaseikyo(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  const std::uint32_t d = Nibble(decode.device), s = Nibble(decode.subdevice);
  const auto f = static_cast<std::uint32_t>(decode.function) & 0xFFFu;
  const std::uint32_t check = (d << kNibbleBits ^ s ^ f << kNibbleBits ^ f >> kNibbleBits) & 0xFFu;
  AddKaseikyoBytesCandidate(
      {84, 50, d << kNibbleBits, s | (f & kNibbleMask) << kNibbleBits, f >> kNibbleBits, check},
      candidates);
}

// Mitsubishi-K: vendor 0xCB23, the fields shifted by a nibble, a nibble sum
// at the end.
void AddMitsubishiKKaseikyo(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  if (!FieldsAreBytes(decode)) return;
  const std::uint32_t d = Byte(decode.device), s = Byte(decode.subdevice),
                      f = Byte(decode.function);
  const std::uint32_t sum =
      (15u - (s & kNibbleMask) - (s >> kNibbleBits) - (f & kNibbleMask) - (f >> kNibbleBits)) &
      kNibbleMask;
  AddKaseikyoBytesCandidate(
      {35, 203, 6 | (d & kNibbleMask) << kNibbleBits,
       d >> kNibbleBits | (s & kNibbleMask) << kNibbleBits,
       s >> kNibbleBits | (f & kNibbleMask) << kNibbleBits, f >> kNibbleBits | sum << kNibbleBits},
      candidates);
}

// Fujitsu: vendor 0x6314, the E nibble, then D, S, F.
void AddFujitsuKaseikyo(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  if (!FieldsAreBytes(decode)) return;
  AddKaseikyoBytesCandidate({20, 99, Nibble(ParameterOf(decode, "E")) << kNibbleBits,
                             Byte(decode.device), Byte(decode.subdevice), Byte(decode.function)},
                            candidates);
}

// Teac-K: vendor 0x5343, the X nibble, D, S, F and their nibbles' sum.
void AddTeacKKaseikyo(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  const std::uint32_t d = Nibble(decode.device), s = Byte(decode.subdevice),
                      f = Byte(decode.function);
  const std::uint32_t sum =
      (d + (s & kNibbleMask) + (s >> kNibbleBits) + (f & kNibbleMask) + (f >> kNibbleBits)) & 0xFFu;
  AddKaseikyoBytesCandidate(
      {67, 83, Nibble(ParameterOf(decode, "X", 1)) | d << kNibbleBits, s, f, sum}, candidates);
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

// The extended set's protocols by their names as printed; their ids are
// those of the rows of its table.
struct ExtendedMapping {
  const char* name;
  void (*addCandidates)(const Decode& decode, std::vector<FlipperParsedSignal>& candidates);
};

constexpr ExtendedMapping kExtendedMappings[] = {
    {"NEC1", AddNecCandidates},        {"NEC2", AddNecCandidates},
    {"NEC", AddNecCandidates},         {"NECx1", AddSamsungCandidates},
    {"NECx2", AddSamsungCandidates},   {"NECx", AddSamsungCandidates},
    {"Pioneer", AddPioneerCandidates}, {"Aiwa", AddAiwaCandidates},
    {"RC5", AddRc5Candidates},         {"RC6", AddRc6Candidates},
    {"Sony12", AddSony12Candidates},   {"Sony15", AddSony15Candidates},
    {"Sony20", AddSony20Candidates},   {"Panasonic", AddKaseikyoCandidate},
    {"Kaseikyo", AddGenericKaseikyo},  {"JVC-48", AddJvc48Kaseikyo},
    {"Denon-K", AddDenonKKaseikyo},    {"Mitsubishi-K", AddMitsubishiKKaseikyo},
    {"Fujitsu", AddFujitsuKaseikyo},   {"Teac-K", AddTeacKKaseikyo},
    {"RCA", AddRcaCandidates},         {"RCA-38", AddRcaCandidates},
    {"Emerson", AddEmersonCandidates},
};

// The mappings of the extended set keyed by protocol id, made once.
const std::vector<FlipperMapping>& ExtendedFlipperMappings() {
  static const std::vector<FlipperMapping> mappings = [] {
    std::vector<FlipperMapping> made;
    const ExtendedProtocolTable& table = ExtendedProtocols();
    for (const ExtendedMapping& mapping : kExtendedMappings) {
      const int row = table.Find(mapping.name);
      if (row >= 0) made.push_back({ExtendedProtocolId(row), mapping.addCandidates, false});
    }
    return made;
  }();
  return mappings;
}

void AddMappedCandidates(const Decode& decode, std::vector<FlipperParsedSignal>& candidates) {
  if (decode.source == DecodeSource::kExtended) {
    for (const FlipperMapping& mapping : ExtendedFlipperMappings()) {
      if (mapping.protocol == decode.protocol) mapping.addCandidates(decode, candidates);
    }
    return;
  }
  for (const FlipperMapping& mapping : kMappings) {
    if (mapping.protocol == decode.protocol && (mapping.evenFlagged || !decode.Flagged())) {
      mapping.addCandidates(decode, candidates);
    }
  }
}

}  // namespace

std::vector<FlipperParsedSignal> FlipperCandidates(const std::vector<Decode>& decodes) {
  std::vector<FlipperParsedSignal> candidates;
  const Decode* best = ExportedDecode(decodes);
  if (best == nullptr) return candidates;
  // An extended decode stands alone; the built-in ones must agree.
  if (best->source != DecodeSource::kExtended) {
    for (const Decode& other : decodes) {
      if (other.source != DecodeSource::kLibrary && !SameDecode(other, *best)) return candidates;
    }
  }
  AddMappedCandidates(*best, candidates);
  return candidates;
}

std::optional<FlipperParsedSignal> FlipperParsed(const ExportSignal& signal) {
  for (const FlipperParsedSignal& candidate : FlipperCandidates(signal.decodes)) {
    if (FlipperPlaysAsCode(candidate, signal)) return candidate;
  }
  return std::nullopt;
}
