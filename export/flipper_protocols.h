#pragma once
// Which decodes map onto the protocols that a Flipper Zero sends from their
// numbers ("parsed" signals), and when a code may be written as one.
#include <optional>
#include <vector>

#include "export/export_model.h"
#include "export/flipper_timing.h"

// The parsed signals that a code's decodes could stand for, most likely
// first: those of its best decode that is not the library's (the first
// extended one), where its fields fit the protocol; without an extended
// decode, none unless the decodes come down to one (decodes that agree in
// protocol, numbers and flag, as a Sony code's once and repeat frames, count
// as one).
std::vector<FlipperParsedSignal> FlipperCandidates(const std::vector<Decode>& decodes);

// The first candidate that the Flipper plays as the code; none when the
// code is to be written raw.
std::optional<FlipperParsedSignal> FlipperParsed(const ExportSignal& signal);
