#pragma once
// What the built-in decoders share: where their decodes go, the library's
// claims, and the midpoint threshold.
#include <vector>

#include "analysis/signal_context.h"
#include "decoders/decode.h"
#include "decoders/decoder_library.h"

// Where the built-in decoders put their decodes, and the library they ask
// first (nullptr when none is loaded).
struct DecodeOutput {
  std::vector<Decode>& decodes;
  const DecoderLibrary* library;
};

// The threshold halfway between two durations, held as a duration.
inline float Midpoint(float a, float b) {
  return static_cast<float>((static_cast<double>(a) + static_cast<double>(b)) * 0.5);
}

// The external decoder library prints its own decodes of the protocols it
// handles; the built-in decode of such a protocol is left out.
inline bool ClaimedByLibrary(const DecodeOutput& out, const char* protocolName) {
  return out.library != nullptr && out.library->Claims(protocolName);
}

// A new built-in decode of the given form and protocol name, at the end of
// the decodes.
inline Decode& AddDecode(DecodeOutput& out, DecodeForm form, const char* protocolName) {
  Decode& decode = out.decodes.emplace_back();
  decode.form = form;
  decode.protocol = protocolName;
  return decode;
}

// The formatters of each decoder family, for AppendDecodeText.
void AppendLongFrameDecodeText(const Decode& decode, std::string& text);
void AppendShortFrameDecodeText(const Decode& decode, std::string& text);
void AppendPulseWidthPhaseDecodeText(const Decode& decode, std::string& text);
void AppendLibraryDecodeText(const Decode& decode, std::string& text);
void AppendShortFormDecodeText(const Decode& decode, std::string& text);
