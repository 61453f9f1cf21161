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
  record.code.burstWords.clear();
  record.dumpWords.clear();
  record.dumpWordErrors.clear();

  CountingReader header(image, record.headerErrors);
  const std::uint32_t total = header(address + kIrCodeTotal, 2);
  const std::uint32_t format = header(address + kIrCodeFormat, 2);
  record.code.format = static_cast<std::uint16_t>(format);
  record.learned = record.code.Learned();
  if (record.learned) {
    if (header(address + kIrCodeOnceCount, 2) == 0 && header(address + kIrCodeRepeatCount, 2) == 0) {
      record.shift = kIrCodeShift;
    }
    const std::uint32_t shift = record.shift;
    record.code.frequencyWord = static_cast<std::uint16_t>(header(address + kIrCodeFrequency + shift, 2));
    record.code.oncePairs = static_cast<std::uint16_t>(header(address + kIrCodeOnceCount + shift, 2));
    record.code.repeatPairs =
        static_cast<std::uint16_t>(header(address + kIrCodeRepeatCount + shift, 2));
    record.sizeLessShift = static_cast<std::int64_t>(total) - shift;
    const std::int64_t pairs = record.code.Pairs();
    record.consistent = record.sizeLessShift == kIrCodeOverhead + kIrCodeBytesPerPair * pairs;
    if (record.consistent) {
      CountingReader nameField(image, record.name.fieldErrors);
      record.name.label = image.LabelAt(nameField(address + kIrCodeName, 4));
      CountingReader bursts(image, record.burstErrors);
      record.code.burstWords.resize(static_cast<std::size_t>(2 * pairs));
      for (std::size_t i = 0; i < record.code.burstWords.size(); ++i) {
        const auto offset = static_cast<std::uint32_t>(kIrCodeBurstWords + shift + 2 * i);
        record.code.burstWords[i] = static_cast<std::uint16_t>(bursts(address + offset, 2));
      }
    }
  }
  for (std::uint32_t offset = kIrCodeFormat + record.shift; offset < total; offset += 2) {
    const bool beyond = image.Beyond(address + offset);
    record.dumpWordErrors.push_back(beyond);
    record.dumpWords.push_back(beyond ? 0 : static_cast<std::uint16_t>(image.Value(address + offset, 2)));
  }
}
