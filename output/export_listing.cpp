/*
 * Runs the listing's walk over a configuration file and turns the IR codes it meets into
 * ExportSignals, grouped by device for an ExportWriter. Events go from ListingWalk through
 * ListingTee to ExportSink, which holds back the signals of an open key or button until it ends
 * and then passes them to the DeviceCollector built on the writer. Only after the walk may the
 * writer's Finish put out the files. ExportSignalOf converts a single record and depends on
 * neither the walk nor the sink.
 */
#include "output/export_listing.h"

#include <cmath>

#include "decoders/short_form_decode.h"
#include "ircode/number_text.h"
#include "ircode/pronto_short_forms.h"
#include "output/json_text.h"
#include "output/listing_tee.h"
#include "output/listing_writer.h"
#include "output/text_listing.h"

namespace {

// lround takes halves away from zero, so 562.5 becomes 563. The cast to unsigned needs durations
// that are not negative.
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

// Hands the signals of the walk to a collector, device by device, each key's
// or button's once it ends.
class ExportSink : public ListingSink {
 public:
  explicit ExportSink(DeviceCollector& devices) : devices_(devices) {}

  void BeginDevice(const DeviceEvent& device) override {
    devices_.BeginDevice(device.listName, LabelUtf8(device.name.label));
  }
  void EndDevice() override { devices_.EndDevice(); }
  void BeginHardKey(const HardKeyEvent& key) override {
    const std::string label = key.labelled ? LabelUtf8(key.label.label) : "";
    // A label that is empty or lies beyond the file falls back to the key's name, while the place
    // keeps the key's name in both cases.
    BeginKey(label.empty() ? key.keyName : label, key.keyName);
  }
  void EndHardKey() override { EndKey(); }
  // Kept until the next panel begins, as the buttons that follow build their place from it: "Vol+"
  // in panel "TV" gets "TV/Vol+".
  void BeginPanel(const PanelEvent& panel) override { panelName_ = LabelUtf8(panel.name.label); }
  void BeginButton(const ButtonEvent& button) override {
    const std::string name = LabelUtf8(button.name.label);
    BeginKey(name, panelName_ + "/" + name);
  }
  void EndButton() override { EndKey(); }
  void UnknownChild(const UnknownChildEvent&) override {}
  bool WantsExtendedDecodes() const override { return true; }
  void IrCode(const IrCodeEvent& code) override {
    // Asked before anything is converted, so a code left out costs no decoding into a signal and
    // takes no number in the places of its key.
    if (!devices_.Taking()) {
      devices_.LeaveOutSignal();
      return;
    }
    const bool withText = devices_.WantsCodeText();
    ExportSignal signal =
        ExportSignalOf(code.record, code.decodes, code.decodeCount, code.shortFormError, withText);
    // An unlabelled button leaves signalName_ empty, and the signal then keeps the name
    // ExportSignalOf took from the code's own label.
    if (!signalName_.empty()) signal.name = signalName_;
    // A code outside any key or button has no macro to wait for, so it goes on at once and gets no
    // place.
    if (!inKey_) {
      devices_.AddSignal(std::move(signal));
      return;
    }
    if (withText) {
      // The size is read before this signal is added: the first code of "Vol+" has the place
      // "Vol+", the second "Vol+#2".
      signal.place =
          keySignals_.empty() ? place_ : place_ + "#" + std::to_string(keySignals_.size() + 1);
    }
    keySignals_.push_back(std::move(signal));
    // Pushed together with the signal, even when empty, because EndKey pairs the two vectors by
    // index.
    keyCodeLabels_.push_back(LabelUtf8(code.record.name.label));
  }
  void ReadError() override {}
  void CycleFound(CycleKind, const char*, std::uint32_t) override {}
  void LimitReached(LimitKind) override {}
  void EndListing() override {}

 private:
  void BeginKey(const std::string& name, std::string place) {
    signalName_ = name;
    place_ = std::move(place);
    inKey_ = true;
    keySignals_.clear();
    keyCodeLabels_.clear();
  }

  // A key or button with several IR codes (a macro) names each code by its
  // own label where it has one; one code keeps the key's or button's name.
  void EndKey() {
    // Codes labelled "On", "" and "Off" on a button "Start" are named "On", "Start" and "Off".
    if (keyCodeLabels_.size() > 1) {
      for (std::size_t i = 0; i < keyCodeLabels_.size(); ++i) {
        if (!keyCodeLabels_[i].empty()) keySignals_[i].name = keyCodeLabels_[i];
      }
    }
    // Handed over only now, since the names depend on how many codes the key turned out to have.
    for (ExportSignal& signal : keySignals_) devices_.AddSignal(std::move(signal));
    signalName_.clear();
    inKey_ = false;
    keySignals_.clear();
    keyCodeLabels_.clear();
  }

  DeviceCollector& devices_;
  std::string panelName_;
  std::string signalName_;
  std::string place_;  // of the current key or button: "Vol+", "PANEL/BUTTON"
  // The signals of the current key or button (at most an action list's),
  // and their codes' labels.
  bool inKey_ = false;
  std::vector<ExportSignal> keySignals_;
  std::vector<std::string> keyCodeLabels_;
};

// Keeps every device whole, for those who want the model itself.
class ModelKeeper : public ExportWriter {
 public:
  // The largest 64-bit bound, so that the size limit does not cut the model short.
  ModelKeeper() : ExportWriter(~std::uint64_t{0}) {}
  bool WantsCodeText() const override { return true; }
  std::vector<ExportDevice>& Devices() { return devices_; }

 protected:
  void Render(const ExportDevice& device) override { devices_.push_back(device); }
  bool WriteFiles(ExportFileSink&) override { return true; }

 private:
  std::vector<ExportDevice> devices_;
};

void Walk(const ConfigImage& image, const DecoderLibrary* library, WalkLimits limits,
          ExportWriter& writer) {
  DeviceCollector devices(writer);
  ExportSink sink(devices);
  ListingTee tee(sink, false);
  ListingWalk(image, tee, library, limits).ListAll();
}

}  // namespace

// Null for the text and JSON listings, so a caller that goes on to use the writer must pass an
// export format.
std::unique_ptr<ExportWriter> NewExportWriter(OutputFormat format, std::uint64_t limitBytes) {
  switch (format) {
    case OutputFormat::kFlipper:
      return NewFlipperWriter(limitBytes);
    case OutputFormat::kLirc:
      return NewLircWriter(limitBytes);
    case OutputFormat::kBroadlink:
      return NewBroadlinkWriter(limitBytes);
    case OutputFormat::kCsv:
      return NewCsvWriter(limitBytes);
    case OutputFormat::kEsphome:
      return NewEsphomeWriter(limitBytes);
    case OutputFormat::kText:
    case OutputFormat::kJson:
      return nullptr;
  }
  return nullptr;
}

bool ExportImage(OutputFormat format, const ConfigImage& image, const DecoderLibrary* library,
                 ExportFileSink& files, ExportSummary* summary, ExportLimits limits) {
  const std::unique_ptr<ExportWriter> writer = NewExportWriter(format, limits.exportBytes);
  // The result is kept so that the summary is taken after Finish, and is filled in even when
  // writing failed.
  const bool written = ExportImage(*writer, image, library, files, limits.walk);
  *summary = SummaryOf(*writer);
  return written;
}

bool ExportImage(ExportWriter& writer, const ConfigImage& image, const DecoderLibrary* library,
                 ExportFileSink& files, WalkLimits limits) {
  Walk(image, library, limits, writer);
  return writer.Finish(files);
}

std::string NoCodeToExport(OutputFormat format) {
  return std::string("no IR code to export as ") + FormatName(format);
}

std::string LabelUtf8(const Label& label) {
  // A glyph's name wins over the other fields, including beyondFile.
  if (label.glyphName != nullptr) return label.glyphName;
  std::string text;
  if (!label.beyondFile && label.text != nullptr) {
    AppendWindows1252AsUtf8(text, label.text, label.length);
  }
  return text;
}

// A code that cannot be sent is still returned: unavailable says why, durationsUs stays empty, and
// the words and decodes gathered before the checks remain. Read errors are tested first, as the
// later branches rely on a completely read record.
ExportSignal ExportSignalOf(const IrCodeRecord& record, const Decode* decodes,
                            std::size_t decodeCount, const char* shortFormError, bool withText) {
  ExportSignal signal;
  signal.address = record.address;
  signal.format = record.code.format;
  if (withText) AppendProntoHex(signal.pronto, record.dumpWords.data(), record.dumpWords.size());
  for (std::size_t i = 0; i < decodeCount; ++i) {
    // Library decodes are never exported; a short form's own comes below.
    if (decodes[i].source == DecodeSource::kBuiltIn || decodes[i].source == DecodeSource::kExtended)
      signal.decodes.push_back(decodes[i]);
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
    if (withText) signal.label = signal.name;
    signal.carrierHz = 1000.0 * static_cast<double>(record.CarrierKHz());
    std::vector<float> durations;
    record.code.Durations(durations);
    // Durations come two to a pair with the once part first: with oncePairs 2, the first 4 values
    // are the once part and the rest the repeat part.
    const std::size_t onceCount = 2 * std::size_t{record.code.oncePairs};
    AppendSent(signal.durationsUs, Rounded(durations.data(), onceCount),
               Rounded(durations.data() + onceCount, durations.size() - onceCount));
    if (signal.durationsUs.empty()) signal.unavailable = "the code has no bursts";
    return signal;
  }
  if (!IsShortFormWord(record.code.format)) {
    signal.unavailable = "format ";
    AppendHexWord(signal.unavailable, record.code.format);
    signal.unavailable += " is not analysed";
    return signal;
  }
  const Decode* shortForm = ShortFormDecodeIn(decodes, decodeCount);
  if (shortForm == nullptr) {
    // The specific reason is preferred, and the general one stands in when none was given.
    signal.unavailable = shortFormError != nullptr ? shortFormError : "not a short form";
    return signal;
  }
  // The durations are worked out from the decoded parameters, as a short form has no burst pairs
  // to read them from.
  const RenderedShortForm rendered = RenderShortForm(ShortFormOf(*shortForm));
  signal.carrierHz = 1000.0 * rendered.carrierKHz;
  AppendSent(signal.durationsUs, rendered.once, rendered.repeat);
  // The loop above passed over this decode by its source, so it is added just once, and last.
  signal.decodes.push_back(*shortForm);
  return signal;
}

std::vector<ExportDevice> ExportDevicesOf(const ConfigImage& image, const DecoderLibrary* library,
                                          WalkLimits limits) {
  ModelKeeper keeper;
  Walk(image, library, limits, keeper);
  // Devices returns a reference, so without the move the whole vector would be copied. Finish is
  // not needed, because Render has already stored the devices.
  return std::move(keeper.Devices());
}
