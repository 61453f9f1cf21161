#include "decoders/decoders.h"

// Sony, bi-phase (RC5 and others) and Furby: not decoded yet.
void DecodePhase(SignalContext&) {}
void DecodeSony(SignalContext&) {}
void DecodeFurby(SignalContext&) {}
