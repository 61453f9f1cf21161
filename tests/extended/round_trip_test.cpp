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
// The learned layouts hold this many frames (the first frame, when the
// protocol has one of its own, and copies of the repeat).
constexpr int kLearnedFrames = 3;

// A narrower range for a parameter than the row gives it.
struct Limit {
  const char* parameter;
  std::int64_t min;
  std::int64_t max;
};

struct RoundTrip {
  const char* name;
  double error = kLearnerError;
  std::vector<Limit> limits = {};
};

// The protocols in the table's order. A smaller error is for symbols that
// lie closer together than the error would keep apart; a limit for a
// parameter of which the protocol sends fewer bits than its range has.
const RoundTrip kRoundTrips[] = {
    {"NEC1"},
    {"NEC2"},
    {"NEC"},
    {"Panasonic"},
    {"Panasonic_Old"},
    {"Aiwa"},
    {"RCA"},
    {"RCA(Old)"},
    {"Emerson"},
    {"JVC"},
    {"JVC{2}"},
    {"Denon"},
    {"Sharp"},
    {"RC5"},
    {"Sony8"},
    {"Sony12"},
    {"Sony15"},
    {"Sony20"},
    {"Jerrold"},
    // Tier 1.
    {"NECx1"},
    {"NECx2"},
    {"NECx"},
    {"NECx3"},
    {"RC6"},
    {"RC6-M-16"},
    {"RC6-6-20"},
    {"Replay"},
    {"RC6-M-24"},
    {"RC6-M-28"},
    {"RC6-M-32"},
    {"MCE"},
    {"Kaseikyo"},
    {"Panasonic2"},
    {"Denon-K"},
    {"JVC-48"},
    {"Mitsubishi-K"},
    {"SharpDVD"},
    {"Fujitsu"},
    {"Fujitsu-56"},
    {"Teac-K"},
    {"Kaseikyo56"},
    {"JVC-56"},
    {"NEC1-f16"},
    {"NEC2-f16"},
    {"NEC-f16"},
    {"NECx-f16"},
    {"NECx1-f16"},
    {"NECx2-f16"},
    {"RC5x"},
    {"RC5-7F"},
    {"RC5-7F-57"},
    {"StreamZap"},
    {"StreamZap-57"},
    {"NEC1-rnc"},
    {"NEC1-Yamaha"},
    {"NEC-Yamaha"},
    {"Pioneer"},
    {"Pioneer-2Part"},
    {"Apple"},
    {"Roku"},
    {"Roku-8bit"},
    {"Samsung36"},
    {"Samsung20"},
    {"Denon{1}"},
    {"Denon{2}"},
    {"Sharp{1}"},
    {"Sharp{2}"},
    {"RCA-38"},
    {"RCA-38(Old)"},
    {"Mitsubishi"},
    {"Thomson"},
    {"Thomson7"},
    {"Grundig16"},
    {"Grundig16-30"},
    {"Blaupunkt"},
    {"Bose"},
    {"Nokia32"},
    {"Nokia"},
    {"Nokia12"},
    {"Metz19"},
    {"SonyDSP"},
    {"SonyDSP_relaxed"},
    // Tier 2.
    {"XMP"},
    {"XMP-1"},
    {"XMP-2"},
    {"XMPff"},
    {"XMPff-1"},
    {"XMPff-2"},
    {"GI RG"},
    {"G.I.Cable"},
    {"G.I.4DTV"},
    {"Dish_Network"},
    {"Dishplayer"},
    {"DirecTV_3FG"},
    {"DirecTV_P0"},
    {"DirecTV_P1"},
    {"DirecTV_P2"},
    {"DirecTV_P3"},
    {"DirecTV_P4"},
    {"DirecTV_P5"},
    {"CanalSat"},
    {"CanalSatLD"},
    {"Zaptor-36"},
    {"Zaptor-56"},
    {"Humax 4Phase"},
    {"Amino"},
    {"Amino-56"},
    {"Nova Pace"},
    {"PaceMSS"},
    {"Sejin-1-38"},
    {"Sejin-1-56"},
    {"TDC-38"},
    {"TDC-56"},
    {"RC6-M-56"},
    {"entone"},
    {"OrtekMCE"},
    {"OrtekMCE_relaxed"},
    {"Zenith5", kLearnerError, {{"F", 0, 31}}},
    {"Zenith6", kLearnerError, {{"F", 0, 63}}},
    {"Zenith7", kLearnerError, {{"F", 0, 127}}},
    {"Zenith8"},
    {"ScAtl-6"},
    {"Sampo"},
    {"Tivo"},
    {"GuangZhou"},
    {"Digivision"},
    {"Xiaomi"},
    {"Konka"},
    {"Dgtec"},
    {"IODATAn"},
    {"Ortek_NEClike"},
    {"Proton"},
    {"Proton-40"},
    {"Audiovox"},
    {"Anthem"},
    {"Sunfire"},
    {"Kathrein"},
    {"NRC17"},
    {"Viewstar"},
    {"PCTV"},
    // Tier 3.
    {"F12"},
    {"F12x"},
    {"F32"},
    {"Velleman"},
    {"Velodyne"},
    {"Lumagen"},
    {"SIM2"},
    {"X10-command"},
    {"X10-device"},
    {"X10-house"},
    {"X10.n"},
    {"Fujitsu_Aircon"},
    {"Fujitsu-128"},
    {"Dyson"},
    {"Dyson2"},
    {"Dyson_relaxed"},
    {"Epson"},
    {"Elan"},
    {"B&O"},
    {"B&O repeat"},
    {"GwtS"},
    {"Lutron"},
    {"RTI_Relay"},
    {"Elunevision"},
};

// Parameter sets: every parameter at its lowest, every one at its highest,
// then random ones.
std::vector<IrpValues> ParameterSets(const IrpProtocol& irp, const std::vector<Limit>& limits,
                                     std::uint64_t seed) {
  std::vector<IrpValues> sets(2 + kRandomSets);
  TestRandom random(seed);
  for (const IrpParameter& parameter : irp.parameters) {
    const std::string& name = irp.symbols[static_cast<std::size_t>(parameter.symbol)];
    std::int64_t min = parameter.min;
    std::int64_t max = parameter.max;
    for (const Limit& limit : limits)
      if (name == limit.parameter) {
        min = limit.min;
        max = limit.max;
      }
    sets[0][name] = min;
    sets[1][name] = max;
    for (int k = 0; k < kRandomSets; ++k)
      sets[2 + static_cast<std::size_t>(k)][name] = random.Between(min, max);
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

// Whether two presses send the same durations: within a few percent, or
// within a carrier period or two for short ones.
bool SameDurations(const SignedDurations& a, const SignedDurations& b) {
  constexpr double kSameShare = 0.03;
  constexpr double kSameUs = 60;
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double diff = std::abs(a[i] - b[i]);
    const double longer = std::max(std::abs(a[i]), std::abs(b[i]));
    if (diff > kSameUs && diff > kSameShare * longer) return false;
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
  for (std::size_t i = 0; i < durations.size(); ++i)
    sent.push_back(i % 2 == 0 ? durations[i] : -durations[i]);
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
    for (const IrpValues& values : ParameterSets(protocol.irp, trip.limits, seed++)) {
      RenderedPress press;
      std::string why;
      const int copies = held ? kLearnedFrames - (protocol.plan.introSends ? 1 : 0) : 0;
      ASSERT_TRUE(RenderIrp(protocol.irp, values, copies, press, why))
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
          EXPECT_TRUE(Reports(best.front(), values))
              << what << "\n  decodes: " << DescribeDecodes(best);
          continue;
        }
        // Another protocol first: one that the table prefers over this one,
        // or one that sends this very signal.
        const ExtendedProtocol& winner = ExtendedRow(best.front().name);
        const int row = ExtendedProtocols().Find(protocol.name);
        const bool preferred =
            std::count(winner.dropsAlways.begin(), winner.dropsAlways.end(), row) > 0 ||
            std::any_of(winner.prefers.begin(), winner.prefers.end(),
                        [&](const ExtendedPreference& p) { return p.row == row; });
        SignedDurations again;
        const SignedDurations sent =
            SentDurations(ProntoOfPress(press, protocol.irp.carrierHz, style, 0, seed),
                          best.front().repeatSentTwice);
        EXPECT_TRUE(preferred || (RenderMatched(best.front(), again) && SameDurations(again, sent)))
            << what << "\n  decodes: " << DescribeDecodes(best);
      }
    }
  }
}

}  // namespace
}  // namespace cfgtest
