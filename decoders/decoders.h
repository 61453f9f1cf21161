#pragma once
#include "analysis/signal_context.h"
#include "decoders/decoder_support.h"

// Built-in protocol decoders. Each tests the frame in the context for the
// shape of its protocol family and, when it is one, adds its decode to the
// output, unless the external decoder library claims the protocol.

// Long pulse-distance frames.
void DecodePanasonic(SignalContext& context, DecodeOutput& out);
void DecodeNec(SignalContext& context, DecodeOutput& out);
void DecodeOldPanasonic(SignalContext& context, DecodeOutput& out);
void DecodeS42(SignalContext& context, DecodeOutput& out);
void DecodeRcaFamily(SignalContext& context, DecodeOutput& out);

// Short pulse-distance frames.
void DecodeJvc1Family(SignalContext& context, DecodeOutput& out);
void DecodeJvc2Family(SignalContext& context, DecodeOutput& out);
void DecodeDenonSharp(SignalContext& context, DecodeOutput& out);
void DecodeJerrold(SignalContext& context, DecodeOutput& out);
void DecodeX10(SignalContext& context, DecodeOutput& out);

// Pulse-width, phase and four-level frames.
void DecodePhase(SignalContext& context, DecodeOutput& out);
void DecodeSony(SignalContext& context, DecodeOutput& out);
void DecodeFurby(SignalContext& context, DecodeOutput& out);
