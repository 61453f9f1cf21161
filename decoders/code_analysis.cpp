#include "decoders/code_analysis.h"

#include <iterator>

#include "decoders/decoders.h"

namespace {

// The fixed order in which every frame is offered.
constexpr bool (*kFrameDecoders[])(SignalContext& context, Decode& decode) = {
    DecodePanasonic, DecodeNec,        DecodeOldPanasonic, DecodeS42,
    DecodeRcaFamily, DecodeJvc1Family, DecodeJvc2Family,   DecodeDenonSharp,
    DecodePhase,     DecodeSony,       DecodeJerrold,      DecodeFurby,
};

}  // namespace

int BuiltInDecoders::FrameDecoderCount() const {
  return static_cast<int>(std::size(kFrameDecoders));
}

void BuiltInDecoders::OfferFrame(SignalContext& context) {
  for (Decoder decoder : kFrameDecoders) Offer(decoder, context);
}

void BuiltInDecoders::OfferLongMarkGroup(SignalContext& context) { Offer(DecodeX10, context); }

void BuiltInDecoders::Offer(Decoder decoder, SignalContext& context) {
  Decode& decode = decodes_.emplace_back();
  if (!decoder(context, decode) || ClaimedByLibrary(library_, decode)) decodes_.pop_back();
}

bool ClaimedByLibrary(const DecoderLibrary* library, const Decode& decode) {
  return library != nullptr && !decode.Row().Has(kNeverClaimed) &&
         library->Claims(ProtocolName(decode).c_str());
}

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
  BuiltInDecoders decoders(decodes, library_);
  OfferFrames(context, decoders, search);
  return steps + context.workSteps;
}
