#pragma once
#include <cstdint>

// Lists the IR code record at the address: its name, the decodes found in its
// bursts, its carrier frequency and its words in hexadecimal.
void ConvertIrCode(std::uint32_t address);

struct SignalContext;
using SignalAnalysis = void (*)(SignalContext& context);

// The same with an analysis of the caller's in place of the built-in one.
void ConvertIrCodeWith(std::uint32_t address, SignalAnalysis analysis);

// Time unit of a learned code in microseconds: frequency word x 0.241246,
// computed in double and rounded to float.
float TimeUnitUs(std::uint32_t frequencyWord);
