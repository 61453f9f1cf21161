#pragma once
#include <cstdint>

// EFC (an 8-bit function number) of a byte of a built-in decode.
int FunctionCode(int value);

// EFC of a command code reported by the external decoder library.
int CommandCodeToEfc(std::int32_t value);

// Bit k moves to bit 31 - k.
std::uint32_t ReverseBits32(std::uint32_t word);
