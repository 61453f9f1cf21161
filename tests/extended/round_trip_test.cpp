// Every protocol of the extended set sent by the tests' own encoder with
// random and boundary parameters, in a generator's layout and in the two
// layouts of learning remotes, with the learner's error on every duration,
// and decoded back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/extended_fixture.h"
#include "tests/support/irp_encoder.h"

namespace cfgtest {
namespace {

// A learner's error on each duration, unless the protocol's own tolerance
// or the spacing of its symbols asks for less.
constexpr double kLearnerError = 0.05;
constexpr int kRandomSets = 4;
// The learned layouts hold this many frames: the first and two repeats.
constexpr int kLearnedRepeats = 2;

struct RoundTrip {
  const char* name;
  double error = kLearnerError;
};

// The protocols in the table's order. A smaller error is for symbols that
// lie closer together than the error would keep apart.
const RoundTrip kRoundTrips[] = {
    {"NEC1"}, {"NEC2"}, {"NEC"}, {"Panasonic"}, {"Panasonic_Old"}, {"Aiwa"}, {"RCA"},
    {"RCA(Old)"}, {"Emerson"}, {"JVC"}, {"JVC{2}"}, {"Denon"}, {"Sharp"}, {"RC5"}, {"Sony8"},
    {"Sony12"}, {"Sony15"}, {"Sony20"}, {"Jerrold"},
    // Tier 1.
    {"NECx1"}, {"NECx2"}, {"NECx"}, {"NECx3"}, {"RC6"}, {"RC6-M-16"}, {"RC6-6-20"}, {"Replay"},
    {"RC6-M-24"}, {"RC6-M-28"}, {"RC6-M-32"}, {"MCE"}, {"Kaseikyo"}, {"Panasonic2"},
    {"Denon-K"}, {"JVC-48"}, {"Mitsubishi-K"}, {"SharpDVD"}, {"Fujitsu"}, {"Fujitsu-56"},
    {"Teac-K"}, {"Kaseikyo56"}, {"JVC-56"}, {"NEC1-f16"}, {"NEC2-f16"}, {"NEC-f16"},
    {"NECx-f16"}, {"NECx1-f16"}, {"NECx2-f16"}, {"RC5x"}, {"RC5-7F"}, {"RC5-7F-57"},
    {"StreamZap"}, {"StreamZap-57"}, {"NEC1-rnc"}, {"NEC1-Yamaha"}, {"NEC-Yamaha"},
    {"Pioneer"}, {"Pioneer-2Part"}, {"Apple"}, {"Roku"}, {"Roku-8bit"}, {"Samsung36"},
    {"Samsung20"}, {"Denon{1}"}, {"Denon{2}"}, {"Sharp{1}"}, {"Sharp{2}"}, {"RCA-38"},
    {"RCA-38(Old)"}, {"Mitsubishi"}, {"Thomson"}, {"Thomson7"}, {"Grundig16"},
    {"Grundig16-30"}, {"Blaupunkt"}, {"Bose"}, {"Nokia32"}, {"Nokia"}, {"Nokia12"},
    {"Metz19"}, {"SonyDSP"}, {"SonyDSP_relaxed"},
};

// Parameter sets: every parameter at its lowest, every one at its highest,
// then random ones.
std::vector<IrpValues> ParameterSets(const IrpProtocol& irp, std::uint64_t seed) {
  std::vector<IrpValues> sets(2 + kRandomSets);
  TestRandom random(seed);
  for (const IrpParameter& parameter : irp.parameters) {
    const std::string& name = irp.symbols[static_cast<std::size_t>(parameter.symbol)];
    sets[0][name] = parameter.min;
    sets[1][name] = parameter.max;
    for (int k = 0; k < kRandomSets; ++k)
      sets[2 + static_cast<std::size_t>(k)][name] = random.Between(parameter.min, parameter.max);
  }
  return sets;
}

std::string Describe(const IrpValues& values) {
  std::string text;
  for (const auto& [name, value] : values) text += " " + name + "=" + std::to_string(value);
  return text;
}

// Whether the decode reports the values the code was sent with.
bool Reports(const ExtendedDecode& decode, const IrpValues& sent) {
  for (const auto& [name, value] : ValuesOf(decode)) {
    const auto it = sent.find(name);
    if (it != sent.end() && it->second != value) return false;
  }
  return true;
}

// Whether two presses send the same durations, as the protocol's
// tolerance tells them apart.
bool SameDurations(const SignedDurations& a, const SignedDurations& b,
                   const ExtendedProtocol& protocol) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double diff = std::abs(a[i] - b[i]);
    const double longer = std::max(std::abs(a[i]), std::abs(b[i]));
    if (diff > protocol.absoluteToleranceUs && diff > protocol.relativeTolerance * longer)
      return false;
  }
  return true;
}

// The durations a code sends: its once part, then its repeat part, twice
// when the decode matched it so.
SignedDurations SentDurations(const ProntoCode& code, bool repeatTwice) {
  std::vector<float> durations;
  code.Durations(durations);
  const std::size_t once = 2 * std::size_t{code.oncePairs};
  if (repeatTwice) durations.insert(durations.end(), durations.begin() + once, durations.end());
  SignedDurations sent;
  for (std::size_t i = 0; i < durations.size(); ++i) sent.push_back(i % 2 == 0 ? durations[i] : -durations[i]);
  return sent;
}

// What the decode's protocol sends for the frames the decode matched.
bool RenderMatched(const ExtendedDecode& decode, SignedDurations& sent) {
  const ExtendedProtocol& protocol = ExtendedRow(decode.name);
  const bool recurring = protocol.plan.recurring;
  const int copies = recurring ? 0 : decode.frames - (protocol.plan.repeatInIntro ? 1 : 0);
  RenderedPress press;
  std::string why;
  if (!RenderIrp(protocol.irp, ValuesOf(decode), copies, press, why)) return false;
  sent.clear();
  for (int frame = 0; frame < (recurring ? decode.frames : 1); ++frame)
    for (double d : press.whole) {
      if (!sent.empty() && (sent.back() > 0) == (d > 0)) {
        sent.back() += d;
      } else {
        sent.push_back(d);
      }
    }
  return true;
}

TEST(ExtendedRoundTrip, EveryProtocolDecodesBackWithItsFields) {
  const ExtendedProtocolTable& table = ExtendedProtocols();
  ASSERT_EQ(table.Errors(), std::vector<std::string>{});
  ASSERT_EQ(std::size(kRoundTrips), table.Rows().size()) << "a protocol without a round trip";
  std::uint64_t seed = 1;
  for (const RoundTrip& trip : kRoundTrips) {
    const ExtendedProtocol& protocol = ExtendedRow(trip.name);
    const double error = std::min(trip.error, protocol.relativeTolerance / 2);
    const bool held = !protocol.plan.repeat.empty();
    for (const IrpValues& values : ParameterSets(protocol.irp, seed++)) {
      RenderedPress press;
      std::string why;
      ASSERT_TRUE(RenderIrp(protocol.irp, values, held ? kLearnedRepeats : 0, press, why))
          << trip.name << Describe(values) << ": " << why;
      for (ProntoStyle style :
           {ProntoStyle::kIntroRepeat, ProntoStyle::kOnceOnly, ProntoStyle::kRepeatOnly}) {
        // A generator's layout has no room for an ending; a protocol sent
        // once, put in the repeat part, would be sent again and again.
        if (style == ProntoStyle::kIntroRepeat && !protocol.plan.ending.empty()) continue;
        if (style == ProntoStyle::kRepeatOnly && !held) continue;
        const ProntoCode code = ProntoOfPress(press, protocol.irp.carrierHz, style, error, seed++);
        const std::string what = std::string(trip.name) + Describe(values) + ", " +
                                 ProntoStyleName(style) + ": " + ProntoText(code);
        const std::vector<ExtendedDecode> all = ExtendedDecodesOf(code, true);
        const bool found = std::any_of(all.begin(), all.end(), [&](const ExtendedDecode& d) {
          return d.name == protocol.name && Reports(d, values);
        });
        EXPECT_TRUE(found) << what << "\n  matches: " << DescribeDecodes(all);
        const std::vector<ExtendedDecode> best = ExtendedDecodesOf(code);
        ASSERT_FALSE(best.empty()) << what;
        if (best.front().name == protocol.name) {
          EXPECT_TRUE(Reports(best.front(), values)) << what << "\n  decodes: " << DescribeDecodes(best);
          continue;
        }
        // Another protocol first: it must send this very signal.
        const ExtendedProtocol& winner = ExtendedRow(best.front().name);
        SignedDurations again;
        const SignedDurations sent =
            SentDurations(ProntoOfPress(press, protocol.irp.carrierHz, style, 0, seed),
                          best.front().repeatSentTwice);
        EXPECT_TRUE(RenderMatched(best.front(), again) && SameDurations(again, sent, winner))
            << what << "\n  decodes: " << DescribeDecodes(best);
      }
    }
  }
}

}  // namespace
}  // namespace cfgtest
