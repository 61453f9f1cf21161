/*
 * Reads a code record through ReadChecked, tells which of two layouts it has and, for the two
 * learned formats, scales its burst words to microseconds and hands them to an analysis. The words
 * are dumped last for every format, even when the lengths disagree. While an IrCodeMemo is active
 * and no external decoder is loaded, the text of the built-in analysis is kept by address and
 * replayed when the same record comes up again. The steps write to one shared listing, so their
 * order is the order of the text.
 */
#include "ircode/ir_code.h"

#include <cstdio>
#include <vector>

#include "analysis/segmentation.h"
#include "analysis/signal_context.h"
#include "config/config_image.h"
#include "config/listing.h"
#include "external/external_decoder.h"

namespace {

// IrCodeRecord fields. In the shifted layout the frequency word, the counts
// and the burst words lie kShiftedLayoutOffset bytes further on.
constexpr std::uint32_t kTotal = 0;
constexpr std::uint32_t kName = 2;
constexpr std::uint32_t kFormat = 6;
constexpr std::uint32_t kFrequency = 8;
constexpr std::uint32_t kOnceCount = 10;
constexpr std::uint32_t kRepeatCount = 12;
constexpr std::uint32_t kBurstWords = 14;
constexpr std::uint32_t kShiftedLayoutOffset = 6;
// The bytes before the first burst word, equal to kBurstWords; the shifted layout's 6 extra bytes
// are taken off the total before the comparison.
constexpr std::int64_t kRecordOverhead = 14;
constexpr std::int64_t kBytesPerPair = 4;

constexpr std::uint32_t kFormatWithCarrier = 0x0000;
constexpr std::uint32_t kFormatWithoutCarrier = 0x0100;

// One frequency-word step of the learned time unit, in microseconds.
constexpr double kTimeUnitStepUs = 0.241246;

// One memo at a time: the latest constructed takes over, and destroying any memo leaves none
// active.
IrCodeMemo* activeMemo = nullptr;

// Copies the first size bytes of the scratch file to the listing and keeps them.
bool CopyScratch(std::FILE* scratch, long size, std::string& kept) {
  // Going back to the start also gives the repositioning that C requires between writing a stream
  // and reading it.
  std::rewind(scratch);
  char buffer[4096];
  long left = size;
  while (left > 0) {
    const std::size_t want =
        left < static_cast<long>(sizeof buffer) ? static_cast<std::size_t>(left) : sizeof buffer;
    const std::size_t got = std::fread(buffer, 1, want, scratch);
    if (got == 0) return false;
    std::fwrite(buffer, 1, got, listing);
    kept.append(buffer, got);
    left -= static_cast<long>(got);
  }
  return true;
}

// Runs the analysis, or lists the decodes of an earlier analysis of the same
// record.
void AnalyzeOrRecall(std::uint32_t address, SignalContext& context) {
  if (activeMemo == nullptr || ExternalDecoderLoaded()) {
    AnalyzeSignal(context);
    return;
  }
  const std::uint32_t key = address & kAddressMask;
  // An analysis that wrote nothing is kept as an empty text, which still counts as found.
  if (const std::string* decodes = activeMemo->Find(key)) {
    std::fwrite(decodes->data(), 1, decodes->size(), listing);
    return;
  }
  std::FILE* scratch = activeMemo->Scratch();
  if (scratch == nullptr) {
    AnalyzeSignal(context);
    return;
  }
  // The scratch file is reused without being cut, so a short text may be followed by the tail of a
  // longer earlier one. The position after the analysis, not the end of the file, therefore gives
  // the size.
  std::rewind(scratch);
  context.out = scratch;
  AnalyzeSignal(context);
  context.out = listing;
  const long size = std::ftell(scratch);
  std::string decodes;
  if (size >= 0 && CopyScratch(scratch, size, decodes)) activeMemo->Keep(key, std::move(decodes));
}

void DumpWords(std::uint32_t address, std::uint32_t firstOffset, std::uint32_t total) {
  std::fputs("\t", listing);
  for (std::uint32_t offset = firstOffset; offset < total; offset += 2) {
    std::fprintf(listing, "%04X ", ReadChecked(address + offset, 2));
  }
  std::fputs("\n", listing);
}

void AnalyzeLearnedCode(std::uint32_t address, std::uint32_t shift, float unit, float carrierKHz,
                        std::uint32_t oncePairs, std::uint32_t repeatPairs,
                        SignalAnalysis analysis) {
  std::fputs("\t", listing);
  PrintLabel(ReadChecked(address + kName, 4));
  const std::uint32_t durationCount = 2 * (oncePairs + repeatPairs);
  std::vector<float> durations(durationCount);
  for (std::uint32_t i = 0; i < durationCount; ++i) {
    const std::uint32_t word = ReadChecked(address + kBurstWords + shift + 2 * i, 2);
    durations[i] = static_cast<float>(word * static_cast<double>(unit));
  }
  SignalContext context;
  context.out = listing;
  // The context only borrows the vector's storage, which is gone once this function returns.
  context.durations = durations.data();
  context.carrierKHz = carrierKHz;
  context.oncePairs = static_cast<std::int32_t>(oncePairs);
  context.repeatPairs = static_cast<std::int32_t>(repeatPairs);
  // The memo's key is the address alone, so the text of another analysis must stay out of it or it
  // would be replayed as the built-in one's.
  if (analysis == AnalyzeSignal) {
    AnalyzeOrRecall(address, context);
  } else {
    analysis(context);
  }
  std::fprintf(listing, "\tfreq=%.1fKHz\n", static_cast<double>(carrierKHz));
}

}  // namespace

IrCodeMemo::IrCodeMemo() { activeMemo = this; }

IrCodeMemo::~IrCodeMemo() { activeMemo = nullptr; }

const std::string* IrCodeMemo::Find(std::uint32_t address) const {
  const auto found = decodes_.find(address);
  return found != decodes_.end() ? &found->second : nullptr;
}

std::FILE* IrCodeMemo::Scratch() {
  // One scratch file serves every memo of the run; the system removes it when
  // the program ends.
  static std::FILE* const scratch = std::tmpfile();
  return scratch;
}

void IrCodeMemo::Keep(std::uint32_t address, std::string decodes) {
  decodes_.emplace(address, std::move(decodes));
}

float TimeUnitUs(std::uint32_t frequencyWord) {
  return static_cast<float>(frequencyWord * kTimeUnitStepUs);
}

void ConvertIrCode(std::uint32_t address) { ConvertIrCodeWith(address, AnalyzeSignal); }

void ConvertIrCodeWith(std::uint32_t address, SignalAnalysis analysis) {
  const std::uint32_t total = ReadChecked(address + kTotal, 2);
  const std::uint32_t format = ReadChecked(address + kFormat, 2);
  std::uint32_t shift = 0;
  if (format == kFormatWithCarrier || format == kFormatWithoutCarrier) {
    // A plain record with both counts zero would hold no bursts, so two zeros here select the
    // shifted layout.
    if (ReadChecked(address + kOnceCount, 2) == 0 && ReadChecked(address + kRepeatCount, 2) == 0) {
      shift = kShiftedLayoutOffset;
    }
    const float unit = TimeUnitUs(ReadChecked(address + kFrequency + shift, 2));
    // Frequency word 109 gives a unit of about 26.296 us and a carrier of about 38.03 kHz, listed
    // as 38.0.
    const float carrierKHz = format == kFormatWithCarrier && unit != 0.0f
                                 ? static_cast<float>(1000.0 / static_cast<double>(unit))
                                 : 0.0f;
    const std::uint32_t oncePairs = ReadChecked(address + kOnceCount + shift, 2);
    const std::uint32_t repeatPairs = ReadChecked(address + kRepeatCount + shift, 2);
    // Signed, so that a total below the shift turns negative instead of wrapping. Four pairs need
    // 14 + 4 * 4 = 30 bytes: a total of 30 in the plain layout, 36 in the shifted one.
    const std::int64_t size = static_cast<std::int64_t>(total) - shift;
    if (size != kRecordOverhead + kBytesPerPair * (oncePairs + repeatPairs)) {
      std::fprintf(listing,
                   "Inconsistent lengths: %d total bytes != 14 overhead + 4*(%d once + %d again)\n",
                   static_cast<int>(size), static_cast<int>(oncePairs),
                   static_cast<int>(repeatPairs));
    } else {
      AnalyzeLearnedCode(address, shift, unit, carrierKHz, oncePairs, repeatPairs, analysis);
    }
  }
  DumpWords(address, kFormat + shift, total);
}
