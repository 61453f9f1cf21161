#include "decoders/decoders.h"

// JVC1/s16/s16b, JVC2/JVC-A/s16a, Denon/Sharp, Jerrold and X10: not decoded yet.
void DecodeJvc1Family(SignalContext&) {}
void DecodeJvc2Family(SignalContext&) {}
void DecodeDenonSharp(SignalContext&) {}
void DecodeJerrold(SignalContext&) {}
void DecodeX10(SignalContext&) {}
