#pragma once
#include <cstdint>

#include "analysis/signal_context.h"

// X10 groups: a mark at least this long closes a group of short-mark pairs,
// which the X10 decoder gets as a frame of this many pairs (the long-mark
// pair last).
constexpr float kX10LongMarkUs = 10400.0f;
constexpr int kX10GroupPairs = 12;

// What the segmentation offers the frames of a code to: every plausible frame
// to the frame decoders, and every 12-pair group closed by a very long mark to
// the X10 decoder.
class FrameDecoders {
 public:
  virtual ~FrameDecoders() = default;
  // How many decoders each frame is offered to (each offer counts that many
  // steps of work, and as many more as the frame has pairs, up to
  // kFullySortedFramePairs).
  virtual int FrameDecoderCount() const = 0;
  // framePairs, frame and the sorted marks and spaces describe the frame.
  virtual void OfferFrame(SignalContext& context) = 0;
  // framePairs is 12 and frame the group's first mark; no sorted durations.
  virtual void OfferLongMarkGroup(SignalContext& context) = 0;
};

// How the frames of a code are found. Both ways offer the same frames in the
// same order: pair by pair, every candidate frame is grown one pair at a
// time; with range queries, only the ends at which a frame can be offered or
// stops growing are visited, which bounds the work on long crafted codes.
// kAuto takes range queries for codes of more than 256 pairs.
enum class FrameSearch { kAuto, kPairByPair, kRangeQueries };

// Cuts the code in the context into candidate frames and offers them, then
// offers its long-mark groups. Adds the steps of work to context.workSteps:
// one for every pair that a growing frame takes in, and the offers' steps.
void OfferFrames(SignalContext& context, FrameDecoders& decoders,
                 FrameSearch search = FrameSearch::kAuto);
