// Time of the analysis of one learned code, from its Pronto words through
// the built-in decoders: an ordinary NEC code with its repeat frame, and
// crafted codes of 16,000 pairs whose spaces alternate so that every other
// pair is an 8-fold end and none a 20-fold one.
#include <benchmark/benchmark.h>

#include <vector>

#include "decoders/code_analysis.h"
#include "ircode/pronto_code.h"
#include "tests/support/crafted_configs.h"
#include "tests/support/signal_builder.h"

namespace {

ProntoCode CodeOf(const cfgtest::IrCode& code) {
  ProntoCode pronto;
  pronto.format = code.format;
  pronto.frequencyWord = code.frequencyWord;
  pronto.oncePairs = static_cast<std::uint16_t>(code.onceWords.size() / 2);
  pronto.repeatPairs = static_cast<std::uint16_t>(code.repeatWords.size() / 2);
  pronto.burstWords = code.onceWords;
  pronto.burstWords.insert(pronto.burstWords.end(), code.repeatWords.begin(),
                           code.repeatWords.end());
  return pronto;
}

// Every iteration converts the words into durations and analyses them.
void AnalyzeWords(benchmark::State& state, const cfgtest::IrCode& code) {
  const ProntoCode pronto = CodeOf(code);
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
  const ProntoCode pronto = CodeOf(code);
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

}  // namespace

BENCHMARK_MAIN();
