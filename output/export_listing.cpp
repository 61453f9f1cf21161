#include "output/export_listing.h"

#include <cmath>

#include "ircode/number_text.h"
#include "ircode/pronto_short_forms.h"
#include "output/json_text.h"
#include "output/listing_writer.h"
#include "output/text_listing.h"

namespace {

std::vector<std::uint32_t> Rounded(const float* durations, std::size_t count) {
  std::vector<std::uint32_t> rounded(count);
  for (std::size_t i = 0; i < count; ++i) {
    rounded[i] = static_cast<std::uint32_t>(std::lround(static_cast<double>(durations[i])));
  }
  return rounded;
}

// What is sent: the once part and one copy of the repeat part (the repeat
// part alone when there is no once part).
void AppendSent(std::vector<std::uint32_t>& sent, const std::vector<std::uint32_t>& once,
                const std::vector<std::uint32_t>& repeat) {
  sent.insert(sent.end(), once.begin(), once.end());
  sent.insert(sent.end(), repeat.begin(), repeat.end());
}

ExportDecode ExportDecodeOf(const Decode& decode) {
  ExportDecode exported;
  exported.protocol = decode.protocol;
  exported.fromShortForm = decode.source == DecodeSource::kPronto;
  exported.device = decode.device == kNoNumber ? -1 : decode.device;
  exported.subdevice = decode.subdevice == kNoNumber ? -1 : decode.subdevice;
  exported.function = decode.function == kNoNumber ? -1 : decode.function;
  exported.flagged = decode.hasErrorWord || decode.unit != kNoNumber;
  if (decode.hasErrorWord) exported.errorWord = decode.errorWord;
  return exported;
}

// Collects the signals of the walk; the text listing of the same events is
// only counted, for the limits.
class ExportSink : public ListingSink {
 public:
  ExportSink() : counter_(discard_, false), text_(counter_) {}

  void BeginDevice(const DeviceEvent& device) override {
    text_.BeginDevice(device);
    devices_.push_back({device.listName, LabelUtf8(device.name.label), {}});
  }
  void BeginHardKey(const HardKeyEvent& key) override {
    text_.BeginHardKey(key);
    const std::string label = key.labelled ? LabelUtf8(key.label.label) : "";
    BeginKey(label.empty() ? key.keyName : label);
  }
  void EndHardKey() override { EndKey(); }
  void BeginPanel(const PanelEvent& panel) override { text_.BeginPanel(panel); }
  void BeginButton(const ButtonEvent& button) override {
    text_.BeginButton(button);
    BeginKey(LabelUtf8(button.name.label));
  }
  void EndButton() override { EndKey(); }
  void UnknownChild(const UnknownChildEvent& child) override { text_.UnknownChild(child); }
  void IrCode(const IrCodeEvent& code) override {
    text_.IrCode(code);
    if (devices_.empty()) return;
    ExportSignal signal = ExportSignalOf(code.record, code.decodes, code.decodeCount);
    if (!signalName_.empty()) signal.name = signalName_;
    devices_.back().signals.push_back(std::move(signal));
    if (inKey_) keyCodeLabels_.push_back(LabelUtf8(code.record.name.label));
  }
  void ReadError() override { text_.ReadError(); }
  void CycleFound(CycleKind kind, const char* listName, std::uint32_t address) override {
    text_.CycleFound(kind, listName, address);
  }
  void LimitReached(LimitKind kind) override { text_.LimitReached(kind); }
  void EndListing() override { text_.EndListing(); }
  std::uint64_t TextBytes() const override { return text_.TextBytes(); }

  std::vector<ExportDevice>& Devices() { return devices_; }

 private:
  void BeginKey(const std::string& name) {
    signalName_ = name;
    inKey_ = true;
    keyFirstSignal_ = devices_.empty() ? 0 : devices_.back().signals.size();
    keyCodeLabels_.clear();
  }

  // A key or button with several IR codes (a macro) names each code by its
  // own label where it has one; one code keeps the key's or button's name.
  void EndKey() {
    if (!devices_.empty() && keyCodeLabels_.size() > 1) {
      std::vector<ExportSignal>& signals = devices_.back().signals;
      for (std::size_t i = 0; i < keyCodeLabels_.size(); ++i) {
        if (!keyCodeLabels_[i].empty()) signals[keyFirstSignal_ + i].name = keyCodeLabels_[i];
      }
    }
    signalName_.clear();
    inKey_ = false;
    keyCodeLabels_.clear();
  }

  DiscardDestination discard_;
  ListingWriter counter_;
  TextListing text_;
  std::vector<ExportDevice> devices_;
  std::string signalName_;
  // The labels of the codes of the current key or button, the first of them
  // at keyFirstSignal_ in the device's signals.
  bool inKey_ = false;
  std::vector<std::string> keyCodeLabels_;
  std::size_t keyFirstSignal_ = 0;
};

}  // namespace

ExportResult ExportAs(OutputFormat format, const std::vector<ExportDevice>& devices) {
  switch (format) {
    case OutputFormat::kFlipper:
      return ExportFlipper(devices);
    case OutputFormat::kLirc:
      return ExportLirc(devices);
    default:
      return ExportBroadlink(devices);
  }
}

std::string LabelUtf8(const Label& label) {
  if (label.glyphName != nullptr) return label.glyphName;
  std::string text;
  if (!label.beyondFile && label.text != nullptr) {
    AppendWindows1252AsUtf8(text, label.text, label.length);
  }
  return text;
}

ExportSignal ExportSignalOf(const IrCodeRecord& record, const Decode* decodes,
                            std::size_t decodeCount) {
  ExportSignal signal;
  signal.address = record.address;
  for (std::size_t i = 0; i < decodeCount; ++i) {
    // Library decodes are never exported; a short form's own comes below.
    if (decodes[i].source == DecodeSource::kBuiltIn) {
      signal.decodes.push_back(ExportDecodeOf(decodes[i]));
    }
  }
  if (record.headerErrors != 0 || record.burstErrors != 0 || !record.dumpErrors.empty()) {
    signal.unavailable = "the record runs past the end of the file";
    return signal;
  }
  if (record.learned) {
    if (!record.consistent) {
      signal.unavailable = "the record's size disagrees with its pair counts";
      return signal;
    }
    signal.name = LabelUtf8(record.name.label);
    signal.carrierHz = 1000.0 * static_cast<double>(record.CarrierKHz());
    std::vector<float> durations;
    record.code.Durations(durations);
    const std::size_t onceCount = 2 * std::size_t{record.code.oncePairs};
    AppendSent(signal.durationsUs, Rounded(durations.data(), onceCount),
               Rounded(durations.data() + onceCount, durations.size() - onceCount));
    if (signal.durationsUs.empty()) signal.unavailable = "the code has no bursts";
    return signal;
  }
  ShortFormCode shortForm{};
  std::string error;
  if (!IsShortFormWord(record.code.format)) {
    signal.unavailable = "format ";
    AppendHexWord(signal.unavailable, record.code.format);
    signal.unavailable += " is not analysed";
    return signal;
  }
  if (!ParseShortForm(record.dumpWords, shortForm, error)) {
    signal.unavailable = error;
    return signal;
  }
  const RenderedShortForm rendered = RenderShortForm(shortForm);
  signal.carrierHz = 1000.0 * rendered.carrierKHz;
  AppendSent(signal.durationsUs, rendered.once, rendered.repeat);
  ExportDecode decode;
  decode.protocol = ShortFormName(shortForm.protocol);
  decode.fromShortForm = true;
  decode.device = shortForm.device;
  decode.subdevice = shortForm.subdevice;
  decode.function = shortForm.function;
  signal.decodes.push_back(decode);
  return signal;
}

std::vector<ExportDevice> ExportDevicesOf(const ConfigImage& image, const DecoderLibrary* library,
                                          WalkLimits limits) {
  ExportSink sink;
  ListingWalk(image, sink, library, limits).ListAll();
  return std::move(sink.Devices());
}
