#pragma once
#include "analysis/signal_context.h"
#include "protocols/decode.h"

// Built-in protocol decoders. Each tests the frame in the context for the
// shape of its protocol family and, when it is one, fills in the decode (a
// fresh one) and returns true; it writes nothing to the decode when it
// returns false. Whether the decode is kept (the library may claim its
// protocol) is the caller's business.

// Long pulse-distance frames.
bool DecodePanasonic(SignalContext& context, Decode& decode);
bool DecodeNec(SignalContext& context, Decode& decode);
bool DecodeOldPanasonic(SignalContext& context, Decode& decode);
bool DecodeS42(SignalContext& context, Decode& decode);
bool DecodeRcaFamily(SignalContext& context, Decode& decode);

// Short pulse-distance frames.
bool DecodeJvc1Family(SignalContext& context, Decode& decode);
bool DecodeJvc2Family(SignalContext& context, Decode& decode);
bool DecodeDenonSharp(SignalContext& context, Decode& decode);
bool DecodeJerrold(SignalContext& context, Decode& decode);
bool DecodeX10(SignalContext& context, Decode& decode);

// Pulse-width, phase and four-level frames.
bool DecodePhase(SignalContext& context, Decode& decode);
bool DecodeSony(SignalContext& context, Decode& decode);
bool DecodeFurby(SignalContext& context, Decode& decode);
