#include "config/ir_code_record.h"

namespace {

// Checked reads that count their failures.
class CountingReader {
 public:
  CountingReader(const ConfigImage& image, int& errors) : image_(image), errors_(errors) {}
  std::uint32_t operator()(std::uint32_t address, int width) {
    if (image_.Beyond(address)) {
      ++errors_;
      return 0;
    }
    return image_.Value(address, width);
  }

 private:
  const ConfigImage& image_;
  int& errors_;
};

// Whether every word of a run starts within the loaded bytes, so that no
// read of them fails (a word may still end past them, in the zero fill).
bool WithinLoaded(const ConfigImage& image, std::uint32_t address, std::uint32_t words) {
  const std::uint64_t start = address & kAddressMask;
  return words == 0 || start + 2 * (std::uint64_t{words} - 1) <= image.LoadedByteCount();
}

void ReadWords(const ConfigImage& image, std::uint32_t address, std::uint16_t* words,
               std::size_t count) {
  const std::uint8_t* at = image.Bytes() + (address & kAddressMask);
  for (std::size_t i = 0; i < count; ++i, at += 2) {
    words[i] = static_cast<std::uint16_t>(at[0] << 8 | at[1]);
  }
}

// The dump's words from the record's offset first to its end (at total),
// each failed read noted and read as 0.
void ReadDump(const ConfigImage& image, std::uint32_t address, std::uint32_t first,
              std::uint32_t total, IrCodeRecord& record) {
  // Every word is written below: a longer vector than before is the only
  // part filled first.
  record.dumpWords.resize((total - first + 1) / 2);
  if (WithinLoaded(image, address + first, static_cast<std::uint32_t>(record.dumpWords.size()))) {
    ReadWords(image, address + first, record.dumpWords.data(), record.dumpWords.size());
    return;
  }
  for (std::uint32_t offset = first, i = 0; offset < total; offset += 2, ++i) {
    if (image.Beyond(address + offset)) {
      record.dumpErrors.push_back(i);
      record.dumpWords[i] = 0;
    } else {
      record.dumpWords[i] = static_cast<std::uint16_t>(image.Value(address + offset, 2));
    }
  }
}

}  // namespace

void ReadIrCodeRecord(const ConfigImage& image, std::uint32_t address, IrCodeRecord& record) {
  record.address = address;
  record.headerErrors = 0;
  record.name = {};
  record.burstErrors = 0;
  record.shift = 0;
  record.consistent = false;
  record.sizeLessShift = 0;
  record.code.frequencyWord = 0;
  record.code.oncePairs = 0;
  record.code.repeatPairs = 0;
  record.dumpErrors.clear();

  CountingReader header(image, record.headerErrors);
  const std::uint32_t total = header(address + kIrCodeTotal, 2);
  const std::uint32_t format = header(address + kIrCodeFormat, 2);
  record.code.format = static_cast<std::uint16_t>(format);
  record.learned = record.code.Learned();
  std::int64_t pairs = 0;
  if (record.learned) {
    if (header(address + kIrCodeOnceCount, 2) == 0 &&
        header(address + kIrCodeRepeatCount, 2) == 0) {
      record.shift = kIrCodeShift;
    }
    const std::uint32_t shift = record.shift;
    record.code.frequencyWord =
        static_cast<std::uint16_t>(header(address + kIrCodeFrequency + shift, 2));
    record.code.oncePairs =
        static_cast<std::uint16_t>(header(address + kIrCodeOnceCount + shift, 2));
    record.code.repeatPairs =
        static_cast<std::uint16_t>(header(address + kIrCodeRepeatCount + shift, 2));
    record.sizeLessShift = static_cast<std::int64_t>(total) - shift;
    pairs = record.code.Pairs();
    record.consistent = record.sizeLessShift == kIrCodeOverhead + kIrCodeBytesPerPair * pairs;
    if (record.consistent) {
      CountingReader nameField(image, record.name.fieldErrors);
      record.name.label = image.LabelAt(nameField(address + kIrCodeName, 4));
    }
  }
  const std::uint32_t first = kIrCodeFormat + record.shift;
  if (first < total) {
    ReadDump(image, address, first, total, record);
  } else {
    record.dumpWords.clear();
  }
  if (!record.consistent) {
    record.code.burstWords.clear();
    return;
  }
  // The burst words end the dump (which a consistent record's size makes
  // whole words from the format word on): the same reads, so the same
  // words and the same failures.
  constexpr std::size_t kWordsBeforeBursts = (kIrCodeBurstWords - kIrCodeFormat) / 2;
  const std::uint16_t* bursts = record.dumpWords.data() + kWordsBeforeBursts;
  record.code.burstWords.assign(bursts, bursts + 2 * pairs);
  for (const std::uint32_t error : record.dumpErrors) {
    if (error >= kWordsBeforeBursts) ++record.burstErrors;
  }
}
