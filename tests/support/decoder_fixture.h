#pragma once
// Runs learned codes through the whole conversion and analysis, and stands in
// for an external decoder library that claims chosen protocol names.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "external/external_decoder.h"
#include "protocols/decode.h"
#include "tests/support/config_builder.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {

// What the listing shows for the code between its quoted name and
// "\tfreq=": the decodes of all its frames.
std::string DecodesOf(const IrCode& code);
std::string DecodesOf(double carrierKHz, const Pairs& once, const Pairs& repeat = {});

// The decodes of a code whose durations and carrier are exactly the given
// ones, without the rounding to burst words of a learned code: as values, and
// as the text that the listing shows for them.
std::vector<Decode> ExactDecodeValuesOf(float carrierKHz, const Pairs& once,
                                        const Pairs& repeat = {});
std::string ExactDecodesOf(float carrierKHz, const Pairs& once, const Pairs& repeat = {});

// The fields of decodes, one after the other ("; " between them), each as
// "PROTOCOL device.subdevice:function" ("-" for a number it does not carry)
// and its flags: " error=0x…", " unit=N", " toggle", " back-half",
// " bits=N", " value=0x…"; a library decode starts with "library ", a short
// form's with "pronto ".
std::string FieldsOf(const std::vector<Decode>& decodes);

// The decodes of a learned code through its burst words, as the listing
// analyses them.
std::vector<Decode> DecodeValuesOf(double carrierKHz, const Pairs& once, const Pairs& repeat = {});

// A table row of decoder tests: a code, the text the listing shows for its
// decodes and their fields (as FieldsOf writes them).
struct DecodeCase {
  DecodeCase(const char* description, double carrier, Pairs onceFrames, std::string text,
             std::string decodeFields)
      : what(description),
        carrierKHz(carrier),
        once(std::move(onceFrames)),
        expected(std::move(text)),
        fields(std::move(decodeFields)) {}
  DecodeCase(const char* description, double carrier, Pairs onceFrames, Pairs repeatFrames,
             std::string text, std::string decodeFields)
      : what(description),
        carrierKHz(carrier),
        once(std::move(onceFrames)),
        repeat(std::move(repeatFrames)),
        expected(std::move(text)),
        fields(std::move(decodeFields)) {}

  const char* what;
  double carrierKHz;
  Pairs once;
  Pairs repeat;
  std::string expected;
  std::string fields;
};

// Checks DecodesOf (through burst words) or ExactDecodesOf for every row,
// and the fields of the same decodes.
void ExpectDecodes(const std::vector<DecodeCase>& cases);
void ExpectExactDecodes(const std::vector<DecodeCase>& cases);

// The whole text that the tool writes for the code (name, decodes, frequency
// line and dump).
std::string ListingOf(const IrCode& code);

// What the fake library of ScopedClaims reports for a code.
enum class FakeDecodes {
  kNone,
  // One decode per code, made from what the library is handed: "Fake" with
  // the once pairs as device, the repeat pairs as subdevice, the sum of the
  // durations modulo 1000 as function, the first duration as command code,
  // and the carrier in Hz and the last duration as its text.
  kOnePerCode,
};

// While alive, the test library (listing_capture.h) is an in-process fake
// that claims the given protocol names, reports the decodes of its own that
// reports says, and records every name it is asked about.
class ScopedClaims {
 public:
  explicit ScopedClaims(std::set<std::string> claimed, FakeDecodes reports = FakeDecodes::kNone);
  ~ScopedClaims();
  ScopedClaims(const ScopedClaims&) = delete;
  ScopedClaims& operator=(const ScopedClaims&) = delete;

  // Names asked of the fake, in order.
  static const std::vector<std::string>& Asked();
  static bool WasAsked(const std::string& name);

 private:
  std::unique_ptr<ExternalDecoder> fake_;
};

}  // namespace cfgtest
