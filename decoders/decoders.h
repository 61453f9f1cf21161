#pragma once
#include <cstdint>

#include "analysis/signal_context.h"
#include "protocols/decode.h"

// Built-in protocol decoders. Each tests the frame in the context for the
// shape of its protocol family and, when it is one, fills in the decode (a
// fresh one) and returns true; it writes nothing to the decode when it
// returns false. Whether the decode is kept (the library may claim its
// protocol) is the caller's business. Most take frames of one length only,
// given beside them: a frame of another length is never theirs.

// Long pulse-distance frames.
constexpr std::int32_t kPanasonicFramePairs = 50;
bool DecodePanasonic(SignalContext& context, Decode& decode);
constexpr std::int32_t kNecFramePairs = 34;
bool DecodeNec(SignalContext& context, Decode& decode);
constexpr std::int32_t kOldPanasonicFramePairs = 24;
bool DecodeOldPanasonic(SignalContext& context, Decode& decode);
constexpr std::int32_t kS42FramePairs = 44;
bool DecodeS42(SignalContext& context, Decode& decode);
constexpr std::int32_t kRcaFramePairs = 26;
bool DecodeRcaFamily(SignalContext& context, Decode& decode);

// Short pulse-distance frames.
constexpr std::int32_t kJvc1FramePairs = 18;
bool DecodeJvc1Family(SignalContext& context, Decode& decode);
constexpr std::int32_t kJvc2FramePairs = 17;
bool DecodeJvc2Family(SignalContext& context, Decode& decode);
constexpr std::int32_t kDenonFramePairs = 16;
bool DecodeDenonSharp(SignalContext& context, Decode& decode);
constexpr std::int32_t kJerroldFramePairs = 6;
bool DecodeJerrold(SignalContext& context, Decode& decode);
bool DecodeX10(SignalContext& context, Decode& decode);

// Pulse-width, phase and four-level frames; phase and Sony frames of many
// lengths.
bool DecodePhase(SignalContext& context, Decode& decode);
bool DecodeSony(SignalContext& context, Decode& decode);
constexpr std::int32_t kFurbyFramePairs = 28;
bool DecodeFurby(SignalContext& context, Decode& decode);
