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

// How the frames of a code are found. Both ways offer the same frames in the
// same order: pair by pair, every candidate frame is grown one pair at a
// time; with range queries, only the ends at which a frame can be offered or
// stops growing are visited, which bounds the work on long crafted codes.
// kAuto takes range queries for codes of more than 256 pairs.
enum class FrameSearch { kAuto, kPairByPair, kRangeQueries };

// The same with a decoder table of the caller's, without the external pass.
void AnalyzeFrames(SignalContext& context, const DecoderTable& decoders,
                   FrameSearch search = FrameSearch::kAuto);

// Analysis steps done since the program started: one for every pair that a
// growing frame takes in and one for every decoder call. The listing walk
// bounds its work with it.
std::uint64_t AnalysisSteps();
