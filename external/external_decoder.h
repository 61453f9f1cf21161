#pragma once
#include <cstdint>

#include "analysis/signal_context.h"
#include "external/decoder_library.h"

// Loads the optional external decoder library; silently absent when it or one
// of its two entry points cannot be found.
void LoadExternalDecoder();
void UnloadExternalDecoder();
bool ExternalDecoderLoaded();

// Uses the given entry points as the external decoder (the loader's last step;
// tests also call it). Null entries make the decoder absent.
void UseExternalDecoder(QuillonEntry quillon, ProtocolSupportLevelEntry supportLevel);

// 0 when the library is absent or does not handle the protocol.
std::int32_t ExternalSupports(const char* protocolName);

// Prints every decode that the library finds in the code, a line each;
// returns the number of calls made to the library.
int RunExternalDecoder(const SignalContext& context);

// One call of the library's decode entry and the line for its result; false
// when the library reports no further decode.
bool NextExternalDecode(const SignalContext& context, std::int32_t* durations,
                        std::int32_t decodeState[2]);
