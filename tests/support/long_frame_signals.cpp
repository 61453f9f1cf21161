/*
 * Builds the bits of each frame, with the complements that its protocol carries, and hands them to
 * PulseDistanceFrame with that protocol's timing.
 */
#include "tests/support/long_frame_signals.h"

namespace cfgtest {

namespace {
// lead mark, lead space, bit mark, 0 space, 1 space, gap (us)
const PulseDistance kOldPanasonic{3500, 3500, 870, 870, 2600, 40000};
const PulseDistance kS42{3500, 3500, 500, 500, 1500, 40000};
const PulseDistance kS24{2400, 2400, 400, 800, 1600, 20000};
const PulseDistance kRca{4000, 4000, 500, 1000, 2000, 8000};
}  // namespace

// For value 5 and count 4 the bits are 1010, then 0101.
Bits WithComplement(std::uint32_t value, int count) {
  return Concat({LsbFirst(value, count), LsbFirst(~value, count)});
}

Pairs OldPanasonicFrame(const Bits& bits) { return PulseDistanceFrame(kOldPanasonic, bits); }

Pairs OldPanasonicFrame(std::uint8_t device, std::uint8_t function) {
  // Device 5 and function 3 give 5 + 3 x 32 = 101, sent as 11 bits and their complement.
  const std::uint32_t data = (device & 0x1Fu) | (function & 0x3Fu) << 5;
  return OldPanasonicFrame(WithComplement(data, 11));
}

Pairs S42Frame(const Bits& bits) { return PulseDistanceFrame(kS42, bits); }

Pairs S42Frame(std::uint16_t device, std::uint8_t command) {
  return S42Frame(Concat({WithComplement(device, 13), WithComplement(command, 8)}));
}

Pairs S24Frame(std::uint8_t device, std::uint8_t command) {
  // The device is in the low half and its complement in the high half: device 3 gives 0xC3.
  const std::uint8_t deviceByte = static_cast<std::uint8_t>((device & 0xF) | (~device & 0xF) << 4);
  return PulseDistanceFrame(kS24, Concat({LsbFirst(deviceByte, 8), WithComplement(command, 8)}));
}

Pairs RcaFamilyFrame(const Bits& bits) { return PulseDistanceFrame(kRca, bits); }

}  // namespace cfgtest
