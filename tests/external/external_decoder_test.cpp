/*
 * Runs the external decoder pass against a library played by plain functions in the same process.
 * A test fills the global script, Run hands durations to the pass, and the pass calls the scripted
 * function until it returns 0; the state array carries the index of the next entry from call to
 * call. Each call also records what it was given, so tests can check both the listed text and the
 * arguments. The last test places the library in front of the built-in decoders.
 */
#include "external/external_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decoders/code_analysis.h"
#include "output/decode_text.h"

namespace {

// An in-process decoder library that reports scripted decodes, one a call.
struct ScriptedDecode {
  std::string name;
  // -1 stands for a number the library does not report.
  std::int32_t device = -1, subdevice = -1, obc = -1;
  std::vector<std::int32_t> commandCodes;
  std::string misc;
  bool unterminated = false;
};

// Hides the global type of the same name inside this namespace, which is why the type is written
// ::Decode below.
ScriptedDecode Decode(std::string name, std::int32_t device = -1, std::int32_t subdevice = -1,
                      std::int32_t obc = -1, std::vector<std::int32_t> commandCodes = {},
                      std::string misc = "") {
  return {std::move(name), device, subdevice, obc, std::move(commandCodes), std::move(misc), false};
}

std::vector<ScriptedDecode> script;
std::vector<std::int32_t> seenFrequencies, seenFirstDurations, seenStates;

std::int32_t DECODER_LIBRARY_CALL ScriptedQuillon(std::int32_t* state, std::int32_t* durations,
                                                  std::int32_t frequencyHz, std::int32_t oncePairs,
                                                  std::int32_t repeatPairs, char* name,
                                                  std::int32_t* device, std::int32_t* subdevice,
                                                  std::int32_t* obc, std::int32_t* codes,
                                                  char* misc, char* extra) {
  // Recorded before the script is consulted, so the closing call that finds nothing is recorded
  // too.
  seenFrequencies.push_back(frequencyHz);
  seenStates.push_back(state[0]);
  // A code without pairs has no first duration to read.
  if (oncePairs + repeatPairs > 0) seenFirstDurations.push_back(durations[0]);
  // The caller must reset the outputs before every call; otherwise a field that one decode leaves
  // alone would show the value of the decode before it.
  EXPECT_EQ(*device, -1);
  EXPECT_EQ(codes[3], -1);
  EXPECT_EQ(name[0], '\0');
  std::strcpy(extra, "never printed");
  const std::size_t index = static_cast<std::size_t>(state[0]);
  if (index >= script.size()) return 0;
  // Moves on to the next entry; without this the pass would be given the same decode again and
  // again.
  state[0] += 1;
  const ScriptedDecode& decode = script[index];
  if (decode.unterminated) {
    // Fills 255 characters and writes no closing zero; the numbers stay at -1.
    std::memset(name, 'N', 255);
    std::memset(misc, 'M', 255);
    return 1;
  }
  std::strcpy(name, decode.name.c_str());
  std::strcpy(misc, decode.misc.c_str());
  *device = decode.device;
  *subdevice = decode.subdevice;
  *obc = decode.obc;
  for (std::size_t i = 0; i < decode.commandCodes.size(); ++i) codes[i] = decode.commandCodes[i];
  return 1;
}

std::int32_t DECODER_LIBRARY_CALL SupportsSeven(const char* name) {
  return std::strcmp(name, "SEVEN") == 0 ? 7 : 0;
}

class ExternalDecodePass : public testing::Test {
 protected:
  // The vectors are global and outlive a fixture, so each test has to start by emptying them.
  void SetUp() override {
    script.clear();
    seenFrequencies.clear();
    seenFirstDurations.clear();
    seenStates.clear();
  }

  // The text that the pass lists for a code of the given durations.
  std::string Run(std::vector<float> durations = {631.09955f, 9000.9f},
                  float carrierKHz = 38.028866f) {
    std::vector<::Decode> decodes;
    library.DecodeSignal(
        {durations.data(), carrierKHz, static_cast<std::int32_t>(durations.size() / 2), 0},
        decodes);
    std::string text;
    for (const ::Decode& decode : decodes) AppendDecodeText(decode, text);
    return text;
  }

  ExternalDecoder library{ScriptedQuillon, SupportsSeven};
};

TEST_F(ExternalDecodePass, PrintsEachDecodeOnALineOfItsOwn) {
  struct Case {
    ScriptedDecode decode;
    std::string line;
  };
  // Command codes are listed up to the first -1: {0, -1, 7, 9} prints only 018, and {-1, 7, -1,
  // -1} prints no EFC at all. Percent signs in a name or misc text come out as they are.
  const Case cases[] = {
      {Decode("P", 5), "\t\t(P):5\n"},
      {Decode("P", -1, 3), "\t\t(P):.3\n"},
      {Decode("P", -1, -1, 12), "\t\t(P)::12\n"},
      {Decode("P", 1, 2, 3, {0, -1, 7, 9}), "\t\t(P):1.2:3 EFC=018\n"},
      {Decode("P", 1, -1, -1, {-1, 7, -1, -1}), "\t\t(P):1\n"},
      {Decode("P", -1, -1, -1, {0, 1, 2, 255}), "\t\t(P): EFC=018 or 010 or 034 or 181\n"},
      {Decode("%s%d", 4, -1, -1, {}, "100% %d %s"), "\t\t(%s%d):4 {100% %d %s}\n"},
  };
  for (const Case& c : cases) {
    script = {c.decode};
    EXPECT_EQ(Run(), c.line);
  }
  script = {cases[0].decode, cases[1].decode};
  seenStates.clear();
  EXPECT_EQ(Run(), "\t\t(P):5\n\t\t(P):.3\n");
  // Two decodes take three calls, the third finding the script at its end. The state starts again
  // from 0 with each Run.
  EXPECT_EQ(seenStates, (std::vector<std::int32_t>{0, 1, 2}));
}

TEST_F(ExternalDecodePass, PassesFrequencyAndDurationsTruncated) {
  EXPECT_EQ(Run(), "");  // the first call finds nothing
  EXPECT_EQ(Run({0.99f, 1}, 0.0f), "");
  EXPECT_EQ(Run({}, 36.0f), "");
  // 38.028866 kHz is 38028.866 Hz and is passed as 38028, where rounding would give 38029.
  EXPECT_EQ(seenFrequencies, (std::vector<std::int32_t>{38028, 0, 36000}));
  // 631.09955 becomes 631 and 0.99 becomes 0. The empty code adds no entry.
  EXPECT_EQ(seenFirstDurations, (std::vector<std::int32_t>{631, 0}));
}

TEST_F(ExternalDecodePass, NeverReadsPastTheTextBuffers) {
  ScriptedDecode unterminated;
  unterminated.unterminated = true;
  script = {unterminated};
  EXPECT_EQ(Run(), "\t\t(" + std::string(255, 'N') + "): {" + std::string(255, 'M') + "}\n");
}

TEST_F(ExternalDecodePass, ClaimsWhatTheSupportQueryAnswersNonzeroFor) {
  EXPECT_TRUE(library.Claims("SEVEN"));
  EXPECT_FALSE(library.Claims("NEC"));
}

TEST_F(ExternalDecodePass, ComesBeforeTheBuiltInDecodesAndKeepsTheLibrarysNumbers) {
  script = {Decode("FIRST", 1, -1, 9, {0, 7, -1, -1}, "misc")};
  const std::vector<float> durations{500, 500, 500, 500};
  std::vector<::Decode> decodes;
  CodeAnalyzer(&library).Analyze({durations.data(), 0.0f, 2, 0}, decodes);
  ASSERT_GE(decodes.size(), 1u);
  EXPECT_EQ(decodes[0].source, DecodeSource::kLibrary);
  EXPECT_EQ(decodes[0].libraryProtocol, "FIRST");
  EXPECT_EQ(decodes[0].device, 1);
  // The library's -1 arrives as kNoNumber, and its obc as the function.
  EXPECT_EQ(decodes[0].subdevice, kNoNumber);
  EXPECT_EQ(decodes[0].function, 9);
  EXPECT_EQ(decodes[0].efcCount, 2);
  EXPECT_EQ(decodes[0].miscText, "misc");
  // The extra text is kept in the decode although the listed lines leave it out.
  EXPECT_EQ(decodes[0].extraText, "never printed");
  decodes.clear();
  // The script still holds FIRST, but an analyzer built without the library must not report it.
  CodeAnalyzer().Analyze({durations.data(), 0.0f, 2, 0}, decodes);
  for (const ::Decode& decode : decodes) EXPECT_NE(decode.libraryProtocol, "FIRST");
}

}  // namespace
