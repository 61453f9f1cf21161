#pragma once
// How a Flipper Zero sends the protocols it knows by number ("parsed"
// signals), and whether what it sends for one plays as a learned code: the
// Flipper's decoder windows decide what a receiver of the protocol accepts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "export/export_model.h"

struct FlipperParsedSignal {
  std::string protocol;  // "NEC", "NECext", "NEC42", "NEC42ext", "Samsung32", "RC5", "RC5X",
                         // "RC6", "SIRC", "SIRC15", "SIRC20", "Kaseikyo", "RCA", "Pioneer"
  std::uint32_t address = 0;
  std::uint32_t command = 0;
};

// One frame as the Flipper puts it on the air: marks and spaces alternating,
// a mark first and last (bi-phase half-bits of one level joined, the space of
// a final half-bit part of the gap). The first leadInDurations are the
// lead-in, which the Flipper's decoder matches more loosely.
struct FlipperFrame {
  std::vector<std::uint32_t> durationsUs;
  std::size_t leadInDurations = 0;
};

// The frame the Flipper sends first for the signal, with the toggle bit where
// the protocol has one; empty for a protocol it does not know or an address
// or command wider than the protocol's fields.
FlipperFrame FlipperFirstFrame(const FlipperParsedSignal& signal, bool toggle);

// Whether the Flipper, sending the signal, plays the code: the code's carrier
// is within 2 kHz of the protocol's, its first frame (with whichever toggle
// bit it sent) lies within the decoder's windows of the Flipper's frame
// (lead-in +-200 us, every other duration +-120 us), and the space after it,
// if any, is longer than the protocol's split time, which ends a frame.
// Repeats are not compared: the Flipper sends its own while a key is held.
bool FlipperPlaysAsCode(const FlipperParsedSignal& signal, const ExportSignal& code);
