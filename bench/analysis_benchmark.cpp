// Time of the analysis of one learned code, from its Pronto words through
// the built-in decoders: an ordinary NEC code with its repeat frame, and
// crafted codes of 16,000 pairs whose spaces alternate so that every other
// pair is an 8-fold end and none a 20-fold one. Then every code of the
// realistic benchmark file through the built-in decoders and through the
// extended set, side by side, per code.
#include <benchmark/benchmark.h>

#include <set>
#include <vector>

#include "config/listing_walk.h"
#include "decoders/code_analysis.h"
#include "extended/extended_decoder.h"
#include "ircode/pronto_code.h"
#include "tests/support/crafted_configs.h"
#include "tests/support/signal_builder.h"

namespace {

// Every iteration converts the words into durations and analyses them.
void AnalyzeWords(benchmark::State& state, const cfgtest::IrCode& code) {
  const ProntoCode pronto = cfgtest::ProntoOf(code);
  CodeAnalyzer analyzer;
  std::vector<Decode> decodes;
  for (auto _ : state) {
    decodes.clear();
    benchmark::DoNotOptimize(analyzer.Analyze(pronto, decodes));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pronto.Pairs());
}

// The same on durations converted once, with a frame search of its own.
void AnalyzeDurations(benchmark::State& state, const cfgtest::IrCode& code, FrameSearch search) {
  const ProntoCode pronto = cfgtest::ProntoOf(code);
  std::vector<float> durations;
  pronto.Durations(durations);
  CodeAnalyzer analyzer;
  std::vector<Decode> decodes;
  for (auto _ : state) {
    decodes.clear();
    benchmark::DoNotOptimize(analyzer.Analyze(
        {durations.data(), pronto.CarrierKHz(), pronto.oncePairs, pronto.repeatPairs}, decodes,
        search));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pronto.Pairs());
}

void NecWithRepeat(benchmark::State& state) {
  AnalyzeWords(state, cfgtest::LearnedCode("Power", 38.0, cfgtest::NecFrame(4, 251, 8, 247),
                                           cfgtest::NecRepeatFrame()));
}
BENCHMARK(NecWithRepeat);

void AlternatingSpaces16000Pairs(benchmark::State& state) {
  AnalyzeWords(state, cfgtest::AlternatingSpacesCode("Crafted", 16000, false));
}
BENCHMARK(AlternatingSpaces16000Pairs)->Unit(benchmark::kMillisecond);

void PeakedSpaces16000Pairs(benchmark::State& state) {
  AnalyzeWords(state, cfgtest::AlternatingSpacesCode("Crafted", 16000, true));
}
BENCHMARK(PeakedSpaces16000Pairs)->Unit(benchmark::kMillisecond);

// The same two codes with every candidate frame grown pair by pair, as codes
// of at most 256 pairs are.
void AlternatingSpaces16000PairsPairByPair(benchmark::State& state) {
  AnalyzeDurations(state, cfgtest::AlternatingSpacesCode("Crafted", 16000, false),
                   FrameSearch::kPairByPair);
}
BENCHMARK(AlternatingSpaces16000PairsPairByPair)->Unit(benchmark::kMillisecond);

void PeakedSpaces16000PairsPairByPair(benchmark::State& state) {
  AnalyzeDurations(state, cfgtest::AlternatingSpacesCode("Crafted", 16000, true),
                   FrameSearch::kPairByPair);
}
BENCHMARK(PeakedSpaces16000PairsPairByPair)->Unit(benchmark::kMillisecond);

// Collects the learned codes a walk of a file meets, each record once.
class CodeCollector : public MeasuredListing {
 public:
  void BeginDevice(const DeviceEvent&) override {}
  void BeginHardKey(const HardKeyEvent&) override {}
  void BeginPanel(const PanelEvent&) override {}
  void BeginButton(const ButtonEvent&) override {}
  void UnknownChild(const UnknownChildEvent&) override {}
  void IrCode(const IrCodeEvent& code) override {
    const IrCodeRecord& record = code.record;
    if (record.learned && record.consistent && addresses_.insert(record.address).second)
      codes.push_back(record.code);
  }
  void ReadError() override {}
  void CycleFound(CycleKind, const char*, std::uint32_t) override {}
  void LimitReached(LimitKind) override {}
  void EndListing() override {}
  // No text listing: no bound on its size.
  std::uint64_t TextBytes() const override { return 0; }

  std::vector<ProntoCode> codes;

 private:
  std::set<std::uint32_t> addresses_;
};

const std::vector<ProntoCode>& RealisticCodes() {
  static const std::vector<ProntoCode> codes = [] {
    const cfgtest::ConfigBuilder config = cfgtest::BuildRealisticConfig();
    const std::vector<std::uint8_t>& bytes = config.Bytes();
    ConfigImage image;
    image.Load(bytes.data(), bytes.size());
    CodeCollector collector;
    ListingWalk(image, collector, nullptr).ListAll();
    return collector.codes;
  }();
  return codes;
}

// Every code of the realistic file through the built-in decoders.
void RealisticFileBuiltInSet(benchmark::State& state) {
  const std::vector<ProntoCode>& codes = RealisticCodes();
  CodeAnalyzer analyzer;
  std::vector<Decode> decodes;
  for (auto _ : state) {
    for (const ProntoCode& code : codes) {
      decodes.clear();
      benchmark::DoNotOptimize(analyzer.Analyze(code, decodes));
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(codes.size()));
  state.counters["codes"] = static_cast<double>(codes.size());
}
BENCHMARK(RealisticFileBuiltInSet)->Unit(benchmark::kMillisecond);

// The same codes through the extended set, with a work budget per pass as
// for one file.
void RealisticFileExtendedSet(benchmark::State& state) {
  const std::vector<ProntoCode>& codes = RealisticCodes();
  ExtendedDecoder decoder;
  std::vector<ExtendedDecode> decodes;
  std::size_t named = 0;
  for (auto _ : state) {
    ExtendedWorkBudget budget;
    named = 0;
    for (const ProntoCode& code : codes) {
      decodes.clear();
      if (decoder.Decode(code, budget, decodes) != ExtendedOutcome::kComplete)
        state.SkipWithError("the work budget ran out");
      named += decodes.empty() ? 0 : 1;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(codes.size()));
  state.counters["codes"] = static_cast<double>(codes.size());
  state.counters["named"] = static_cast<double>(named);
}
BENCHMARK(RealisticFileExtendedSet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
