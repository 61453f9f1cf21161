#include "decoders/code_analysis.h"

#include <iterator>

#include "decoders/decoders.h"

namespace {

using BuiltInDecoder = void (*)(SignalContext& context, DecodeOutput& out);

// The fixed order in which every frame is offered.
constexpr BuiltInDecoder kFrameDecoders[] = {
    DecodePanasonic, DecodeNec,        DecodeOldPanasonic, DecodeS42,
    DecodeRcaFamily, DecodeJvc1Family, DecodeJvc2Family,   DecodeDenonSharp,
    DecodePhase,     DecodeSony,       DecodeJerrold,      DecodeFurby,
};

}  // namespace

int BuiltInDecoders::FrameDecoderCount() const {
  return static_cast<int>(std::size(kFrameDecoders));
}

void BuiltInDecoders::OfferFrame(SignalContext& context) {
  for (BuiltInDecoder decoder : kFrameDecoders) decoder(context, out_);
}

void BuiltInDecoders::OfferLongMarkGroup(SignalContext& context) { DecodeX10(context, out_); }

std::uint64_t CodeAnalyzer::Analyze(const ProntoCode& code, std::vector<Decode>& decodes) {
  code.Durations(durations_);
  return Analyze({durations_.data(), code.CarrierKHz(), code.oncePairs, code.repeatPairs}, decodes);
}

std::uint64_t CodeAnalyzer::Analyze(const SignalDurations& signal, std::vector<Decode>& decodes,
                                    FrameSearch search) {
  std::uint64_t steps = 0;
  if (library_ != nullptr) {
    const int calls = library_->DecodeSignal(
        {signal.durations, signal.carrierKHz, signal.oncePairs, signal.repeatPairs}, decodes);
    // Every call hands the library the whole code.
    steps += static_cast<std::uint64_t>(calls) *
             (1 + static_cast<std::uint64_t>(signal.oncePairs + signal.repeatPairs));
  }
  SignalContext context;
  context.durations = signal.durations;
  context.carrierKHz = signal.carrierKHz;
  context.oncePairs = signal.oncePairs;
  context.repeatPairs = signal.repeatPairs;
  DecodeOutput out{decodes, library_};
  BuiltInDecoders decoders(out);
  OfferFrames(context, decoders, search);
  return steps + context.workSteps;
}
