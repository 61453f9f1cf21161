#pragma once
// The analysis of a learned code: the external library's decodes first (when
// one is loaded), then those of the built-in decoders, frame by frame, then,
// when asked for, those of the extended decoder set, best first.
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/segmentation.h"
#include "decoders/decoder_library.h"
#include "extended/extended_decoder.h"
#include "ircode/pronto_code.h"
#include "protocols/decode.h"

// The built-in decoders in their fixed order: every frame is offered to all
// twelve frame decoders, every long-mark group to the X10 decoder. A decode
// found is kept unless the library claims its protocol.
class BuiltInDecoders : public FrameDecoders {
 public:
  explicit BuiltInDecoders(const DecoderLibrary* library) : library_(library) {}
  // Where the decodes found go from now on.
  void AddTo(std::vector<Decode>& decodes) { decodes_ = &decodes; }
  int FrameDecoderCount() const override;
  void OfferFrame(SignalContext& context) override;
  void OfferLongMarkGroup(SignalContext& context) override;

 private:
  // Keeps the decode just found, unless the library claims its protocol.
  void Keep();

  std::vector<Decode>* decodes_ = nullptr;
  const DecoderLibrary* library_;
  Decode scratch_;  // fresh: what the next decoder fills
};

// The external decoder library prints its own decodes of the protocols it
// handles; the built-in decode of such a protocol is left out.
bool ClaimedByLibrary(const DecoderLibrary* library, const Decode& decode);

// A learned code's durations and carrier, as the analysis takes them.
struct SignalDurations {
  const float* durations;  // 2 x (oncePairs + repeatPairs)
  float carrierKHz;
  std::int32_t oncePairs;
  std::int32_t repeatPairs;
};

// Analyses learned codes one after the other, reusing its scratch space.
// With the extended set, the codes analysed share one work budget of it (a
// file's); the library does not change what the extended set decodes.
class CodeAnalyzer {
 public:
  explicit CodeAnalyzer(const DecoderLibrary* library = nullptr, bool extended = false);
  ~CodeAnalyzer();

  // Appends the code's decodes in listing order; returns the steps of work
  // done (the built-in decoders' as the segmentation counts them, and for
  // every call of the library one step and one per pair of the code). The
  // extended set's steps count against its own budget, not here.
  std::uint64_t Analyze(const ProntoCode& code, std::vector<Decode>& decodes);
  std::uint64_t Analyze(const SignalDurations& signal, std::vector<Decode>& decodes,
                        FrameSearch search = FrameSearch::kAuto);

  const DecoderLibrary* Library() const { return library_; }
  // A fresh budget for the extended set, as for a new file.
  void RenewExtendedBudget() { extendedBudget_ = ExtendedWorkBudget(); }

 private:
  void AddExtendedDecodes(const SignalDurations& signal, std::vector<Decode>& decodes);

  const DecoderLibrary* library_;
  BuiltInDecoders builtIn_;  // kept from code to code with its fresh decode
  std::unique_ptr<ExtendedDecoder> extended_;
  ExtendedWorkBudget extendedBudget_;
  std::vector<ExtendedDecode> extendedFound_;
  std::vector<float> durations_;
};
