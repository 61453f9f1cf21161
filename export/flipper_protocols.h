#pragma once
// The protocols that a Flipper Zero sends from their numbers ("parsed"
// signals), and which decodes map onto them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/export_model.h"

struct FlipperParsedSignal {
  std::string protocol;  // "NEC", "NECext", "SIRC", "SIRC15", "SIRC20", "RC5", "RC6"
  std::uint32_t address = 0;
  std::uint32_t command = 0;
};

// The parsed signal of a code whose decodes come down to one, not flagged,
// that maps exactly onto a Flipper protocol; none otherwise (when in doubt).
// Decodes that agree in protocol, numbers and flag (a Sony code's once and
// repeat frames) count as one.
std::optional<FlipperParsedSignal> FlipperParsed(const std::vector<ExportDecode>& decodes);
