#include "decoders/decoders.h"

// Panasonic, NEC/NEC2, Old Panasonic, s42 and S24/RCA/Emerson: not decoded yet.
void DecodePanasonic(SignalContext&) {}
void DecodeNec(SignalContext&) {}
void DecodeOldPanasonic(SignalContext&) {}
void DecodeS42(SignalContext&) {}
void DecodeRcaFamily(SignalContext&) {}
