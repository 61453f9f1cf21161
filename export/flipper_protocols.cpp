#include "export/flipper_protocols.h"

namespace {

enum class Origin { kBuiltIn, kShortForm, kEither };

// A decode that maps field for field: device to address, function to command.
struct DirectMapping {
  const char* decodeProtocol;
  Origin origin;
  const char* flipperProtocol;
  std::int64_t largestDevice;
  std::int64_t largestFunction;
};

// Sony: a 5-bit device (8 bits in the 15-bit form) and a 7-bit command; RC5:
// a 5-bit system and a 6-bit command (64 and up are RC5x, which stays raw);
// RC6 mode 0, only from its short form: 8-bit address and command.
constexpr DirectMapping kDirectMappings[] = {
    {"SONY12", Origin::kBuiltIn, "SIRC", 31, 127},
    {"SONY15", Origin::kBuiltIn, "SIRC15", 255, 127},
    {"RC5", Origin::kEither, "RC5", 31, 63},
    {"RC6", Origin::kShortForm, "RC6", 255, 255},
};

constexpr std::int64_t kByteMax = 255;
// SONY20: the 5-bit device and the 8-bit extension make a 13-bit address.
constexpr std::int64_t kSony20DeviceMax = 31;
constexpr std::int64_t kSony20ExtensionMax = 255;
constexpr std::int64_t kSony20ExtensionWeight = 32;
constexpr std::int64_t kSonyCommandMax = 127;
constexpr int kNecSecondByteShift = 8;

bool InRange(std::int64_t value, std::int64_t largest) { return value >= 0 && value <= largest; }

bool SameDecode(const ExportDecode& a, const ExportDecode& b) {
  return a.protocol == b.protocol && a.device == b.device && a.subdevice == b.subdevice &&
         a.function == b.function && a.flagged == b.flagged;
}

bool OriginMatches(Origin origin, bool fromShortForm) {
  return origin == Origin::kEither || (origin == Origin::kShortForm) == fromShortForm;
}

// NEC sends device, subdevice, function and the function's complement; the
// Flipper's NEC has an 8-bit address whose second byte is its complement,
// NECext 16-bit address and command.
std::optional<FlipperParsedSignal> NecSignal(const ExportDecode& decode) {
  const std::int64_t device = decode.device;
  const std::int64_t subdevice = decode.subdevice < 0 ? kByteMax - device : decode.subdevice;
  if (!InRange(device, kByteMax) || !InRange(subdevice, kByteMax) ||
      !InRange(decode.function, kByteMax)) {
    return std::nullopt;
  }
  const auto function = static_cast<std::uint32_t>(decode.function);
  if (subdevice == kByteMax - device) {
    return FlipperParsedSignal{"NEC", static_cast<std::uint32_t>(device), function};
  }
  const auto complement = static_cast<std::uint32_t>(kByteMax) - function;
  return FlipperParsedSignal{"NECext",
                             static_cast<std::uint32_t>(device | subdevice << kNecSecondByteShift),
                             function | complement << kNecSecondByteShift};
}

std::optional<FlipperParsedSignal> Sony20Signal(const ExportDecode& decode) {
  if (!InRange(decode.device, kSony20DeviceMax) ||
      !InRange(decode.subdevice, kSony20ExtensionMax) ||
      !InRange(decode.function, kSonyCommandMax)) {
    return std::nullopt;
  }
  const std::int64_t address = decode.device + kSony20ExtensionWeight * decode.subdevice;
  return FlipperParsedSignal{"SIRC20", static_cast<std::uint32_t>(address),
                             static_cast<std::uint32_t>(decode.function)};
}

std::optional<FlipperParsedSignal> MappedSignal(const ExportDecode& decode, bool fromShortForm) {
  if (!fromShortForm && (decode.protocol == "NEC" || decode.protocol == "NEC2")) {
    return NecSignal(decode);
  }
  if (!fromShortForm && decode.protocol == "SONY20") return Sony20Signal(decode);
  for (const DirectMapping& mapping : kDirectMappings) {
    if (decode.protocol != mapping.decodeProtocol) continue;
    if (!OriginMatches(mapping.origin, fromShortForm)) continue;
    if (decode.subdevice != -1 || !InRange(decode.device, mapping.largestDevice) ||
        !InRange(decode.function, mapping.largestFunction)) {
      return std::nullopt;
    }
    return FlipperParsedSignal{mapping.flipperProtocol, static_cast<std::uint32_t>(decode.device),
                               static_cast<std::uint32_t>(decode.function)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<FlipperParsedSignal> FlipperParsed(const std::vector<ExportDecode>& decodes) {
  if (decodes.empty()) return std::nullopt;
  const ExportDecode& first = decodes.front();
  bool fromShortForm = false;
  for (const ExportDecode& decode : decodes) {
    if (!SameDecode(decode, first)) return std::nullopt;
    fromShortForm = fromShortForm || decode.fromShortForm;
  }
  if (first.flagged) return std::nullopt;
  return MappedSignal(first, fromShortForm);
}
