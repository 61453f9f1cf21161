#include "decoders/code_analysis.h"

#include <iterator>

#include "decoders/decoders.h"
#include "decoders/extended_decodes.h"

namespace {

// A frame decoder and the one frame length it takes, or 0 for one that takes
// frames of many lengths.
struct FrameDecoder {
  bool (*decode)(SignalContext& context, Decode& decode);
  std::int32_t framePairs;
};

// The fixed order in which every frame is offered.
constexpr FrameDecoder kFrameDecoders[] = {
    {DecodePanasonic, kPanasonicFramePairs},
    {DecodeNec, kNecFramePairs},
    {DecodeOldPanasonic, kOldPanasonicFramePairs},
    {DecodeS42, kS42FramePairs},
    {DecodeRcaFamily, kRcaFramePairs},
    {DecodeJvc1Family, kJvc1FramePairs},
    {DecodeJvc2Family, kJvc2FramePairs},
    {DecodeDenonSharp, kDenonFramePairs},
    {DecodePhase, 0},
    {DecodeSony, 0},
    {DecodeJerrold, kJerroldFramePairs},
    {DecodeFurby, kFurbyFramePairs},
};

}  // namespace

int BuiltInDecoders::FrameDecoderCount() const {
  return static_cast<int>(std::size(kFrameDecoders));
}

// Most frames are no decoder's: a decode is made afresh only after one was
// found. A decoder of one frame length is not called for a frame of another,
// which it would turn down.
void BuiltInDecoders::OfferFrame(SignalContext& context) {
  const std::int32_t pairs = context.framePairs;
  for (const FrameDecoder& decoder : kFrameDecoders) {
    if ((decoder.framePairs == 0 || decoder.framePairs == pairs) &&
        decoder.decode(context, scratch_)) {
      Keep();
    }
  }
}

void BuiltInDecoders::OfferLongMarkGroup(SignalContext& context) {
  if (DecodeX10(context, scratch_)) Keep();
}

// The decode is made fresh again by assigning a fresh one's members, which
// costs less than building a whole new decode to move in.
void BuiltInDecoders::Keep() {
  static const Decode kFresh;
  if (!ClaimedByLibrary(library_, scratch_)) decodes_->push_back(std::move(scratch_));
  scratch_ = kFresh;
}

bool ClaimedByLibrary(const DecoderLibrary* library, const Decode& decode) {
  return library != nullptr && !decode.Row().Has(kNeverClaimed) &&
         library->Claims(ProtocolName(decode).c_str());
}

CodeAnalyzer::CodeAnalyzer(const DecoderLibrary* library, bool extended)
    : library_(library),
      builtIn_(library),
      extended_(extended ? std::make_unique<ExtendedDecoder>() : nullptr) {}

CodeAnalyzer::~CodeAnalyzer() = default;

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
  builtIn_.AddTo(decodes);
  OfferFrames(context, builtIn_, search);
  if (extended_ != nullptr) AddExtendedDecodes(signal, decodes);
  return steps + context.workSteps;
}

void CodeAnalyzer::AddExtendedDecodes(const SignalDurations& signal, std::vector<Decode>& decodes) {
  if (extendedBudget_.Spent()) return;
  extendedFound_.clear();
  extended_->Decode({signal.durations, signal.carrierKHz, signal.oncePairs, signal.repeatPairs},
                    extendedBudget_, extendedFound_);
  for (const ExtendedDecode& found : extendedFound_) decodes.push_back(DecodeOfExtended(found));
}
