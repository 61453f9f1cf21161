#include "extended/carrier_range.h"

#include <cstdint>
#include <cstring>

namespace {

// Positive floats order as their bit patterns do.
std::uint32_t BitsOf(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float FloatOf(std::uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

constexpr std::uint32_t kInfinityBits = 0x7F800000;

}  // namespace

CarrierRange AcceptedCarriers(const ExtendedProtocol& protocol) {
  CarrierRange range;
  if (!protocol.carrierChecked || protocol.irp.carrierHz <= 0) {
    range.kind = CarrierRange::Kind::kAny;
    return range;
  }
  auto accepts = [&](std::uint32_t bits) { return protocol.AcceptsCarrier(FloatOf(bits)); };
  // A carrier the rule accepts, near the middle of what it accepts.
  const double middleHz = protocol.carrierMaxHz > 0
                              ? (protocol.carrierMinHz + protocol.carrierMaxHz) / 2
                              : protocol.irp.carrierHz;
  const std::uint32_t middle = BitsOf(static_cast<float>(middleHz / 1000));
  std::uint32_t inside = 0;
  for (std::uint32_t bits = middle - 2; bits <= middle + 2 && inside == 0; ++bits)
    if (bits > 0 && bits < kInfinityBits && accepts(bits)) inside = bits;
  if (inside == 0 || accepts(kInfinityBits)) return range;  // left to the rule
  // The accepted carriers run from inside down to the last above no and up
  // to the last below beyond: halve the gaps.
  std::uint32_t lowest = inside;
  for (std::uint32_t no = 0; lowest - no > 1;) {
    const std::uint32_t bits = no + (lowest - no) / 2;
    (accepts(bits) ? lowest : no) = bits;
  }
  std::uint32_t highest = inside;
  for (std::uint32_t beyond = kInfinityBits; beyond - highest > 1;) {
    const std::uint32_t bits = highest + (beyond - highest) / 2;
    (accepts(bits) ? highest : beyond) = bits;
  }
  range.kind = CarrierRange::Kind::kRange;
  range.lowKHz = FloatOf(lowest);
  range.highKHz = FloatOf(highest);
  return range;
}
