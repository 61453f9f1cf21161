#pragma once
#include <cstdint>

// Lists the IR code record at the address: its name, the decodes found in its
// bursts, its carrier frequency and its words in hexadecimal.
void ConvertIrCode(std::uint32_t address);

// Time unit of a learned code in microseconds: frequency word x 0.241246,
// computed in double and rounded to float.
float TimeUnitUs(std::uint32_t frequencyWord);
