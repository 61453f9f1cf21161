#include "analysis/segmentation.h"

#include <algorithm>
#include <vector>

#include "decoders/decoders.h"
#include "external/external_decoder.h"

namespace {

// A frame ends where a space is more than this many times the space before it.
constexpr double kFrameEndRatio = 8.0;
// A frame stops growing at an end whose space is more than this many times
// the space before it.
constexpr double kFrameStopRatio = 20.0;
// A frame is offered when its longest space is more than this many times the
// longest but one.
constexpr double kOfferRatio = 2.0;
// The next frame starts after a space at least this many times its successor.
constexpr double kNextStartRatio = 8.0;
// X10 groups: a mark at least this long closes a group of short-mark pairs.
constexpr float kX10LongMarkUs = 10400.0f;
constexpr int kX10GroupPairs = 12;

constexpr FrameDecoder kFrameDecoders[] = {
    DecodePanasonic, DecodeNec,       DecodeOldPanasonic, DecodeS42,
    DecodeRcaFamily, DecodeJvc1Family, DecodeJvc2Family,  DecodeDenonSharp,
    DecodePhase,     DecodeSony,      DecodeJerrold,      DecodeFurby,
};

std::uint64_t analysisSteps = 0;

constexpr DecoderTable kBuiltInDecoders = {kFrameDecoders, std::size(kFrameDecoders), DecodeX10};

// The shortest, longest and longest-but-one values of a growing frame.
struct Extremes {
  float shortest;
  float longest;
  float secondLongest;

  explicit Extremes(float first) : shortest(first), longest(first), secondLongest(-1.0f) {}
  void Add(float value) {
    shortest = std::min(shortest, value);
    if (value > longest) {
      secondLongest = longest;
      longest = value;
    } else if (value > secondLongest) {
      secondLongest = value;
    }
  }
};

class Segmenter {
 public:
  Segmenter(SignalContext& context, const DecoderTable& decoders)
      : context_(context),
        decoders_(decoders),
        pairCount_(context.oncePairs + context.repeatPairs),
        sortedMarks_(static_cast<std::size_t>(std::max(pairCount_, 1))),
        sortedSpaces_(static_cast<std::size_t>(std::max(pairCount_, 1))) {
    context_.sortedMarks = sortedMarks_.data();
    context_.sortedSpaces = sortedSpaces_.data();
  }

  ~Segmenter() {
    context_.sortedMarks = nullptr;
    context_.sortedSpaces = nullptr;
  }

  void OfferFrames() {
    int start = 0;
    while (start < pairCount_) {
      const int lastEnd = GrowFrames(start);
      start = NextStart(start, lastEnd);
    }
  }

  void OfferX10Groups() {
    int shortMarks = 0;
    for (int i = 0; i < pairCount_; ++i) {
      if (Mark(i) < kX10LongMarkUs) {
        ++shortMarks;
        continue;
      }
      if (shortMarks > kX10GroupPairs - 2) {
        context_.framePairs = kX10GroupPairs;
        context_.frame = &context_.durations[2 * (i - (kX10GroupPairs - 1))];
        decoders_.longMarkDecoder(context_);
        ++analysisSteps;
      }
      shortMarks = 0;
    }
  }

 private:
  float Mark(int pair) const { return context_.durations[2 * pair]; }
  float Space(int pair) const { return context_.durations[2 * pair + 1]; }
  bool LastOncePair(int pair) const { return pair == context_.oncePairs - 1; }
  bool LastPair(int pair) const { return pair == pairCount_ - 1; }

  // Space of the pair against the space before it, exactly.
  bool SpaceJumps(int pair, double ratio) const {
    return Space(pair) > ratio * static_cast<double>(Space(pair - 1));
  }

  // Tries every end of the frames that start at the given pair, until one
  // stops the growth. Returns the last end tried (or the pair count).
  int GrowFrames(int start) {
    Extremes marks(Mark(start));
    Extremes spaces(Space(start));
    int end = start + 1;
    for (; end < pairCount_; ++end) {
      marks.Add(Mark(end));
      spaces.Add(Space(end));
      const bool sequenceEnd = LastOncePair(end) || LastPair(end);
      if (!sequenceEnd && !SpaceJumps(end, kFrameEndRatio)) continue;
      if (sequenceEnd || spaces.longest > kOfferRatio * static_cast<double>(spaces.secondLongest)) {
        Offer(start, end, marks, spaces);
      }
      if (SpaceJumps(end, kFrameStopRatio)) break;
    }
    analysisSteps += static_cast<std::uint64_t>(end - start);
    return end;
  }

  int NextStart(int start, int lastEnd) const {
    int next = start + 1;
    while (next <= lastEnd && next != context_.oncePairs && next < pairCount_ &&
           kNextStartRatio * static_cast<double>(Space(next)) > Space(next - 1)) {
      ++next;
    }
    return next;
  }

  void Offer(int start, int end, const Extremes& marks, const Extremes& spaces) {
    const int pairs = end - start + 1;
    context_.framePairs = pairs;
    context_.frame = &context_.durations[2 * start];
    if (pairs <= kFullySortedFramePairs) {
      for (int j = 0; j < pairs; ++j) {
        sortedMarks_[j] = Mark(start + j);
        sortedSpaces_[j] = Space(start + j);
      }
      std::sort(sortedMarks_.begin(), sortedMarks_.begin() + pairs);
      std::sort(sortedSpaces_.begin(), sortedSpaces_.begin() + pairs);
    } else {
      FillExtremes(sortedMarks_, pairs, marks);
      FillExtremes(sortedSpaces_, pairs, spaces);
    }
    for (std::size_t i = 0; i < decoders_.frameDecoderCount; ++i) {
      decoders_.frameDecoders[i](context_);
    }
    analysisSteps += decoders_.frameDecoderCount;
  }

  static void FillExtremes(std::vector<float>& sorted, int pairs, const Extremes& extremes) {
    sorted[0] = extremes.shortest;
    sorted[pairs - 2] = extremes.secondLongest;
    sorted[pairs - 1] = extremes.longest;
  }

  SignalContext& context_;
  const DecoderTable& decoders_;
  const int pairCount_;
  std::vector<float> sortedMarks_;
  std::vector<float> sortedSpaces_;
};

}  // namespace

const DecoderTable& BuiltInDecoders() { return kBuiltInDecoders; }

std::uint64_t AnalysisSteps() { return analysisSteps; }

void AnalyzeFrames(SignalContext& context, const DecoderTable& decoders) {
  Segmenter segmenter(context, decoders);
  segmenter.OfferFrames();
  segmenter.OfferX10Groups();
}

void AnalyzeSignal(SignalContext& context) {
  if (ExternalDecoderLoaded()) RunExternalDecoder(context);
  AnalyzeFrames(context, BuiltInDecoders());
}
