#pragma once
#include <cstddef>
#include <cstdint>

#include "analysis/signal_context.h"

using FrameDecoder = void (*)(SignalContext& context);

// The decoders that the segmentation offers frames to: the frame decoders, in
// their fixed order, for every plausible frame, and the X10 decoder for every
// 12-pair group closed by a very long mark.
struct DecoderTable {
  const FrameDecoder* frameDecoders;
  std::size_t frameDecoderCount;
  FrameDecoder longMarkDecoder;
};

// The built-in decoders in their fixed order.
const DecoderTable& BuiltInDecoders();

// Analyses one learned code: the external decoder first (when loaded), then
// every candidate frame offered to the built-in decoders.
void AnalyzeSignal(SignalContext& context);

// The same with a decoder table of the caller's, without the external pass.
void AnalyzeFrames(SignalContext& context, const DecoderTable& decoders);

// Analysis steps done since the program started: one for every pair that a
// growing frame takes in and one for every decoder call. The listing walk
// bounds its work with it.
std::uint64_t AnalysisSteps();
