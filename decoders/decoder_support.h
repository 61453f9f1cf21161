#pragma once
// Helpers that the built-in decoders share.
#include "external/external_decoder.h"

// The threshold halfway between two durations, held as a duration.
inline float Midpoint(float a, float b) {
  return static_cast<float>((static_cast<double>(a) + static_cast<double>(b)) * 0.5);
}

// The external decoder library prints its own decodes of the protocols it
// handles; the built-in decode of such a protocol is left out.
inline bool ClaimedByExternalDecoder(const char* protocolName) {
  return ExternalSupports(protocolName) != 0;
}
