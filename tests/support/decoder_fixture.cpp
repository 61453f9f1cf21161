#include "tests/support/decoder_fixture.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "analysis/segmentation.h"
#include "config/listing.h"
#include "external/external_decoder.h"
#include "ircode/ir_code.h"
#include "tests/support/listing_capture.h"

namespace cfgtest {

namespace {

std::set<std::string> claimedNames;
std::vector<std::string> askedNames;

std::int32_t DECODER_LIBRARY_CALL FakeSupportLevel(const char* name) {
  askedNames.push_back(name);
  return claimedNames.count(name) != 0 ? 1 : 0;
}

std::int32_t DECODER_LIBRARY_CALL FakeDecode(std::int32_t*, std::int32_t*, std::int32_t,
                                             std::int32_t, std::int32_t, char*, std::int32_t*,
                                             std::int32_t*, std::int32_t*, std::int32_t*, char*,
                                             char*) {
  return 0;  // leaves the protocol name empty: no decode
}

}  // namespace

std::string ListingOf(const IrCode& code) {
  ConfigBuilder config;
  const std::uint32_t address = config.IrCodeRecord(code);
  LoadImage(config);
  return CaptureListing([address] { ConvertIrCode(address); });
}

std::string DecodesOf(const IrCode& code) {
  const std::string text = ListingOf(code);
  const std::string name = "\t\"" + code.name + "\"";
  const std::size_t nameEnd = text.find(name);
  const std::size_t frequency = text.find("\tfreq=");
  if (nameEnd != 0 || frequency == std::string::npos) {
    throw std::runtime_error("no analysed code in: " + text);
  }
  return text.substr(name.size(), frequency - name.size());
}

std::string ExactDecodesOf(float carrierKHz, const Pairs& once, const Pairs& repeat) {
  std::vector<float> durations;
  for (const Pairs* sequence : {&once, &repeat}) {
    for (const Pair& pair : *sequence) {
      durations.push_back(static_cast<float>(pair.markUs));
      durations.push_back(static_cast<float>(pair.spaceUs));
    }
  }
  SignalContext context;
  context.durations = durations.data();
  context.carrierKHz = carrierKHz;
  context.oncePairs = static_cast<std::int32_t>(once.size());
  context.repeatPairs = static_cast<std::int32_t>(repeat.size());
  return CaptureListing([&context] {
    context.out = listing;
    AnalyzeSignal(context);
  });
}

std::string DecodesOf(double carrierKHz, const Pairs& once, const Pairs& repeat) {
  return DecodesOf(LearnedCode("code", carrierKHz, once, repeat));
}

void ExpectDecodes(const std::vector<DecodeCase>& cases) {
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodesOf(c.carrierKHz, c.once, c.repeat), c.expected);
  }
}

ScopedClaims::ScopedClaims(std::set<std::string> claimed) {
  claimedNames = std::move(claimed);
  askedNames.clear();
  UseExternalDecoder(FakeDecode, FakeSupportLevel);
}

ScopedClaims::~ScopedClaims() {
  UseExternalDecoder(nullptr, nullptr);
  claimedNames.clear();
}

const std::vector<std::string>& ScopedClaims::Asked() { return askedNames; }

}  // namespace cfgtest
