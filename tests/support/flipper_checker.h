#pragma once
// The tests' own account of what a Flipper Zero sends for a parsed signal and
// what its decoder accepts, written from the facts about its firmware apart
// from the export's table, so that a wrong figure in one shows against the
// other.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/export_readers.h"

namespace cfgtest {

// One duration the Flipper sends, and how far from it its decoder still
// takes a received one (both ends excluded).
struct AirDuration {
  std::uint32_t us;
  std::uint32_t windowUs;
};

// The first frame that the Flipper sends for the signal, marks and spaces
// alternating from a mark to a mark; empty for a protocol it does not know.
std::vector<AirDuration> FlipperAirFrame(const std::string& protocol, std::uint32_t address,
                                         std::uint32_t command, bool toggle);

// Why the Flipper, sending the signal, would not play a code of that carrier
// and those durations (marks first): its carrier further than 2 kHz from the
// protocol's, a duration of its first frame outside the decoder's window for
// either toggle, or the space after the frame not longer than the protocol's
// split time. Empty when it plays.
std::string FlipperMismatch(const std::string& protocol, std::uint32_t address,
                            std::uint32_t command, double carrierHz,
                            const std::vector<std::uint32_t>& durationsUs);

// The same for a parsed signal as a Flipper file holds it (protocol, and
// address and command as "XX XX XX XX", least significant byte first).
std::string FlipperMismatch(const FlipperSignalRead& signal, double carrierHz,
                            const std::vector<std::uint32_t>& durationsUs);

}  // namespace cfgtest
