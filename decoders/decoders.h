#pragma once
#include "analysis/signal_context.h"

// Built-in protocol decoders. Each tests the frame in the context for the
// shape of its protocol family and, when it is one, prints its decode to
// context.out as one piece that begins with a tab. A decoder prints nothing
// for a protocol that the external decoder library claims.

// Long pulse-distance frames.
void DecodePanasonic(SignalContext& context);
void DecodeNec(SignalContext& context);
void DecodeOldPanasonic(SignalContext& context);
void DecodeS42(SignalContext& context);
void DecodeRcaFamily(SignalContext& context);

// Short pulse-distance frames.
void DecodeJvc1Family(SignalContext& context);
void DecodeJvc2Family(SignalContext& context);
void DecodeDenonSharp(SignalContext& context);
void DecodeJerrold(SignalContext& context);
void DecodeX10(SignalContext& context);

// Pulse-width, phase and four-level frames.
void DecodePhase(SignalContext& context);
void DecodeSony(SignalContext& context);
void DecodeFurby(SignalContext& context);
