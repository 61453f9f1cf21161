// Time of AnalyzeSignal for one learned code: an ordinary NEC code with its
// repeat frame, and a crafted code of 16,000 pairs whose spaces alternate so
// that every other pair is an 8-fold end and none a 20-fold one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "analysis/segmentation.h"
#include "analysis/signal_context.h"
#include "ircode/ir_code.h"
#include "tests/support/crafted_configs.h"
#include "tests/support/signal_builder.h"

namespace {

// The durations as ConvertIrCode computes them from the burst words.
std::vector<float> Durations(const cfgtest::IrCode& code) {
  const float unit = TimeUnitUs(code.frequencyWord);
  std::vector<float> durations;
  for (const auto* words : {&code.onceWords, &code.repeatWords}) {
    for (std::uint16_t word : *words)
      durations.push_back(static_cast<float>(word * static_cast<double>(unit)));
  }
  return durations;
}

void Analyze(benchmark::State& state, const cfgtest::IrCode& code,
             FrameSearch search = FrameSearch::kAuto) {
  std::FILE* sink = std::fopen("/dev/null", "w");
  const std::vector<float> durations = Durations(code);
  for (auto _ : state) {
    SignalContext context;
    context.out = sink;
    context.durations = durations.data();
    context.carrierKHz = 38.0f;
    context.oncePairs = static_cast<std::int32_t>(code.onceWords.size() / 2);
    context.repeatPairs = static_cast<std::int32_t>(code.repeatWords.size() / 2);
    if (search == FrameSearch::kAuto) {
      AnalyzeSignal(context);
    } else {
      AnalyzeFrames(context, BuiltInDecoders(), search);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(durations.size() / 2));
  std::fclose(sink);
}

void NecWithRepeat(benchmark::State& state) {
  Analyze(state, cfgtest::LearnedCode("Power", 38.0, cfgtest::NecFrame(4, 251, 8, 247),
                                      cfgtest::NecRepeatFrame()));
}
BENCHMARK(NecWithRepeat);

void AlternatingSpaces16000Pairs(benchmark::State& state) {
  Analyze(state, cfgtest::AlternatingSpacesCode("Crafted", 16000, false));
}
BENCHMARK(AlternatingSpaces16000Pairs)->Unit(benchmark::kMillisecond);

void PeakedSpaces16000Pairs(benchmark::State& state) {
  Analyze(state, cfgtest::AlternatingSpacesCode("Crafted", 16000, true));
}
BENCHMARK(PeakedSpaces16000Pairs)->Unit(benchmark::kMillisecond);

// The same two codes with every candidate frame grown pair by pair, as codes
// of at most 256 pairs are.
void AlternatingSpaces16000PairsPairByPair(benchmark::State& state) {
  Analyze(state, cfgtest::AlternatingSpacesCode("Crafted", 16000, false), FrameSearch::kPairByPair);
}
BENCHMARK(AlternatingSpaces16000PairsPairByPair)->Unit(benchmark::kMillisecond);

void PeakedSpaces16000PairsPairByPair(benchmark::State& state) {
  Analyze(state, cfgtest::AlternatingSpacesCode("Crafted", 16000, true), FrameSearch::kPairByPair);
}
BENCHMARK(PeakedSpaces16000PairsPairByPair)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
