/*
 * Turns test signals into decodes by two routes, and compares the results with expected text and
 * fields. One route encodes the signal as a learned code and goes through burst words, the other
 * hands exact durations straight to CodeAnalyzer. Both value routes use TestLibrary(), which
 * ScopedClaims can replace with the fake decoder defined here. The fake's callbacks are plain
 * functions, so its settings and its log live in file-level variables, and only one ScopedClaims
 * may be alive at a time.
 */
#include "tests/support/decoder_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "decoders/code_analysis.h"
#include "output/decode_text.h"
#include "tests/support/listing_capture.h"

namespace cfgtest {

namespace {

// Room the fake may fill in each text buffer it is handed (they hold 255).
constexpr std::size_t kFakeTextSize = 64;

// The callbacks have no parameter for an object, so this state is shared by all fakes. The end of
// a nested ScopedClaims would also wipe the claims of the outer one.
std::set<std::string> claimedNames;
std::vector<std::string> askedNames;
FakeDecodes fakeDecodes = FakeDecodes::kNone;

// Logs before it answers, so names that are not claimed are recorded too, and a name asked twice
// appears twice.
std::int32_t DECODER_LIBRARY_CALL FakeSupportLevel(const char* name) {
  askedNames.push_back(name);
  return claimedNames.count(name) != 0 ? 1 : 0;
}

// Leaves the protocol name empty (no further decode) unless a decode of its
// own is due: with kOnePerCode, at the first call for a code.
std::int32_t DECODER_LIBRARY_CALL FakeDecode(std::int32_t* decodeState, std::int32_t* durations,
                                             std::int32_t frequencyHz, std::int32_t oncePairs,
                                             std::int32_t repeatPairs, char* protocolName,
                                             std::int32_t* device, std::int32_t* subdevice,
                                             std::int32_t* obc, std::int32_t* commandCodes,
                                             char* miscText, char*) {
  // decodeState[0] marks a code as already reported: the first call finds 0 and sets 1, and the
  // next call with the same state returns 0, which ends the caller's series of decodes.
  if (fakeDecodes == FakeDecodes::kNone || decodeState[0] != 0) return 0;
  decodeState[0] = 1;
  const std::int32_t durationCount = 2 * (oncePairs + repeatPairs);
  // Summed in 64 bits so that a long code cannot overflow before the modulo. One once pair of 560
  // and 1690 gives device 1, subdevice 0, function 2250 % 1000 = 250 and command code 560.
  std::int64_t sum = 0;
  for (std::int32_t i = 0; i < durationCount; ++i) sum += durations[i];
  std::snprintf(protocolName, kFakeTextSize, "Fake");
  *device = oncePairs;
  *subdevice = repeatPairs;
  *obc = static_cast<std::int32_t>(sum % 1000);
  commandCodes[0] = durationCount > 0 ? durations[0] : 0;
  std::snprintf(miscText, kFakeTextSize, "hz=%ld last=%ld", static_cast<long>(frequencyHz),
                static_cast<long>(durationCount > 0 ? durations[durationCount - 1] : 0));
  return 1;
}

}  // namespace

std::string ListingOf(const IrCode& code) {
  ConfigBuilder config;
  const std::uint32_t address = config.IrCodeRecord(code);
  return ListIrCodeAt(config, address);
}

std::string DecodesOf(const IrCode& code) {
  const std::string text = ListingOf(code);
  const std::string name = "\t\"" + code.name + "\"";
  const std::size_t nameEnd = text.find(name);
  const std::size_t frequency = text.find("\tfreq=");
  // Throws instead of returning an empty string, because empty is a valid result: it means that
  // the frequency follows the name directly, with no decode between them.
  if (nameEnd != 0 || frequency == std::string::npos) {
    throw std::runtime_error("no analysed code in: " + text);
  }
  // For the name "code" the prefix is 7 characters long (tab, two quotes, four letters), so the
  // decodes start at offset 7.
  return text.substr(name.size(), frequency - name.size());
}

std::vector<Decode> ExactDecodeValuesOf(float carrierKHz, const Pairs& once, const Pairs& repeat) {
  std::vector<float> durations;
  // Both sequences go into one flat array of marks and spaces, once part first. The pair counts
  // passed to Analyze are what tells it where the repeat part begins.
  for (const Pairs* sequence : {&once, &repeat}) {
    for (const Pair& pair : *sequence) {
      durations.push_back(static_cast<float>(pair.markUs));
      durations.push_back(static_cast<float>(pair.spaceUs));
    }
  }
  std::vector<Decode> decodes;
  CodeAnalyzer(TestLibrary())
      .Analyze({durations.data(), carrierKHz, static_cast<std::int32_t>(once.size()),
                static_cast<std::int32_t>(repeat.size())},
               decodes);
  return decodes;
}

std::string ExactDecodesOf(float carrierKHz, const Pairs& once, const Pairs& repeat) {
  std::string text;
  for (const Decode& decode : ExactDecodeValuesOf(carrierKHz, once, repeat)) {
    AppendDecodeText(decode, text);
  }
  return text;
}

std::string DecodesOf(double carrierKHz, const Pairs& once, const Pairs& repeat) {
  return DecodesOf(LearnedCode("code", carrierKHz, once, repeat));
}

namespace {

void AppendNumber(std::string& text, std::int64_t value) {
  text += value == kNoNumber ? "-" : std::to_string(value);
}

std::string Hex(std::uint64_t value) {
  // Large enough for the longest value: "0x", 16 digits and the terminator take 19 characters.
  char text[20];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

// No decodes give an empty string. Flags appear only when set, so a plain decode with device 4, no
// subdevice and function 8 ends in "4.-:8".
std::string FieldsOf(const std::vector<Decode>& decodes) {
  std::string text;
  for (const Decode& decode : decodes) {
    if (!text.empty()) text += "; ";
    if (decode.source == DecodeSource::kLibrary) text += "library ";
    if (decode.source == DecodeSource::kPronto) text += "pronto ";
    text += ProtocolName(decode) + " ";
    AppendNumber(text, decode.device);
    text += '.';
    AppendNumber(text, decode.subdevice);
    text += ':';
    AppendNumber(text, decode.function);
    // Tested by its own flag and not by value, so an error word of 0 is still shown.
    if (decode.hasErrorWord) text += " error=" + Hex(decode.errorWord);
    if (decode.unit != kNoNumber) text += " unit=" + std::to_string(decode.unit);
    if (decode.toggle) text += " toggle";
    if (decode.backHalf) text += " back-half";
    if (decode.bitCount != 0) text += " bits=" + std::to_string(decode.bitCount);
    if (decode.Form() == PrintForm::kPhaseBits) text += " value=" + Hex(decode.bits);
  }
  return text;
}

std::vector<Decode> DecodeValuesOf(double carrierKHz, const Pairs& once, const Pairs& repeat) {
  std::vector<Decode> decodes;
  CodeAnalyzer(TestLibrary())
      .Analyze(ProntoOf(LearnedCode("code", carrierKHz, once, repeat)), decodes);
  return decodes;
}

// EXPECT_EQ does not stop the test, so every row is checked, and the trace names the failing one.
// Each row is analysed twice, once for the text and once for the fields.
void ExpectDecodes(const std::vector<DecodeCase>& cases) {
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodesOf(c.carrierKHz, c.once, c.repeat), c.expected);
    EXPECT_EQ(FieldsOf(DecodeValuesOf(c.carrierKHz, c.once, c.repeat)), c.fields);
  }
}

void ExpectExactDecodes(const std::vector<DecodeCase>& cases) {
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const float carrierKHz = static_cast<float>(c.carrierKHz);
    EXPECT_EQ(ExactDecodesOf(carrierKHz, c.once, c.repeat), c.expected);
    EXPECT_EQ(FieldsOf(ExactDecodeValuesOf(carrierKHz, c.once, c.repeat)), c.fields);
  }
}

ScopedClaims::ScopedClaims(std::set<std::string> claimed, FakeDecodes reports)
    : fake_(std::make_unique<ExternalDecoder>(FakeDecode, FakeSupportLevel)) {
  claimedNames = std::move(claimed);
  fakeDecodes = reports;
  askedNames.clear();
  // Comes last, so the fake cannot be reached through the test library before its claims are set
  // and the old log is cleared.
  SetTestLibrary(fake_.get());
}

ScopedClaims::~ScopedClaims() {
  // Detaches the fake first: fake_ is destroyed after this body, and the test library would
  // otherwise keep a dangling pointer. The log is kept, so Asked() still answers until the next
  // ScopedClaims clears it.
  SetTestLibrary(nullptr);
  claimedNames.clear();
  fakeDecodes = FakeDecodes::kNone;
}

const std::vector<std::string>& ScopedClaims::Asked() { return askedNames; }

bool ScopedClaims::WasAsked(const std::string& name) {
  return std::find(askedNames.begin(), askedNames.end(), name) != askedNames.end();
}

}  // namespace cfgtest
