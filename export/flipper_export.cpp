// Flipper Zero infrared files: a header, then per signal a '#' line and its
// fields, one "key: value" per line. A parsed signal names a protocol and
// holds its address and command as 4 bytes, least significant first; a raw
// signal holds its carrier and every duration, marks first, final space
// included (the format has no gap field).
#include <cstdio>
#include <optional>

#include "export/export_common.h"
#include "export/export_model.h"
#include "export/export_writer.h"
#include "export/flipper_protocols.h"

namespace {

constexpr std::uint32_t kLowestCarrierHz = 10000;
constexpr std::uint32_t kHighestCarrierHz = 1000000;
// Firmware before January 2025 stops with an error when it sends a raw
// signal above this carrier.
constexpr std::uint32_t kHighestOldFirmwareCarrierHz = 56000;
constexpr std::size_t kMostRawDurations = 1024;
constexpr const char* kDutyCycle = "0.330000";
constexpr const char* kFileExtension = ".ir";
// Longest device name, which is the file's name without its extension.
constexpr std::size_t kLongestFileStem = 128;

// Blanks become '_' in all names, as in the Flipper's own files; a device's
// name is its file's name, legal on the Flipper's FAT card and on Windows and
// unique there (letter case aside).
const NameRules kSignalRules{false, "", false, false, 0};
const NameRules kDeviceRules{false, "/\\:*?\"<>|", true, true, kLongestFileStem};

struct FlipperEntry {
  std::optional<FlipperParsedSignal> parsed;
  std::string leftOutReason;  // non-empty: the signal is left out
  std::string warning;        // non-empty: a raw signal that older firmware cannot send
};

std::string RawLeftOutReason(const ExportSignal& signal) {
  const std::string common = ReasonNoFormatSends(signal);
  if (!common.empty()) return common;
  if (!(signal.carrierHz > 0)) return "no carrier, which a raw Flipper signal needs";
  const std::uint32_t hz = RoundedHz(signal.carrierHz);
  if (hz < kLowestCarrierHz || hz > kHighestCarrierHz) {
    return "carrier " + std::to_string(hz) + " Hz, outside the Flipper's " +
           std::to_string(kLowestCarrierHz) + " to " + std::to_string(kHighestCarrierHz) + " Hz";
  }
  if (signal.durationsUs.size() > kMostRawDurations) {
    return std::to_string(signal.durationsUs.size()) + " durations, more than the " +
           std::to_string(kMostRawDurations) + " of a raw Flipper signal";
  }
  return "";
}

FlipperEntry EntryOf(const ExportSignal& signal) {
  FlipperEntry entry;
  if (!signal.unavailable.empty()) {
    entry.leftOutReason = signal.unavailable;
    return entry;
  }
  entry.parsed = FlipperParsed(signal);
  if (entry.parsed) return entry;
  entry.leftOutReason = RawLeftOutReason(signal);
  const std::uint32_t hz = RoundedHz(signal.carrierHz);
  if (entry.leftOutReason.empty() && hz > kHighestOldFirmwareCarrierHz) {
    entry.warning = "raw signal at " + std::to_string(hz) +
                    " Hz: Flipper firmware before January 2025 stops with an error sending a raw "
                    "signal above " +
                    std::to_string(kHighestOldFirmwareCarrierHz) + " Hz";
  }
  return entry;
}

std::string FlipperBytes(std::uint32_t value) {
  char text[sizeof "XX XX XX XX"];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X", static_cast<unsigned>(value & 0xFF),
                static_cast<unsigned>(value >> 8 & 0xFF), static_cast<unsigned>(value >> 16 & 0xFF),
                static_cast<unsigned>(value >> 24));
  return text;
}

void AppendSignal(std::string& text, const std::string& name, const ExportSignal& signal,
                  const FlipperEntry& entry) {
  if (!entry.warning.empty()) text += "# " + entry.warning + "\n";
  text += "#\nname: " + name + "\n";
  if (entry.parsed) {
    text += "type: parsed\nprotocol: " + entry.parsed->protocol +
            "\naddress: " + FlipperBytes(entry.parsed->address) +
            "\ncommand: " + FlipperBytes(entry.parsed->command) + "\n";
    return;
  }
  text += "type: raw\nfrequency: " + std::to_string(RoundedHz(signal.carrierHz)) +
          "\nduty_cycle: " + kDutyCycle + "\ndata:";
  for (std::uint32_t duration : signal.durationsUs) text += " " + std::to_string(duration);
  text += "\n";
}

// One file per device, held until the end, when the devices' names (which
// depend on one another) are known.
class FlipperWriter : public ExportWriter {
 public:
  using ExportWriter::ExportWriter;

 protected:
  bool WriteFiles(ExportFileSink& sink) override {
    const std::vector<std::string> deviceNames = devices_.Names(kDeviceRules);
    if (Stopped() && !texts_.empty()) texts_.back() += "# " + StopText() + "\n";
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      const std::string& text = texts_[i];
      if (!sink.BeginFile(deviceNames[i] + kFileExtension) ||
          !sink.Write(text.data(), text.size()) || !sink.EndFile()) {
        return false;
      }
    }
    return true;
  }

  void Render(const ExportDevice& device) override {
    std::vector<FlipperEntry> entries;
    std::vector<std::string> baseNames;
    for (const ExportSignal& signal : device.signals) {
      entries.push_back(EntryOf(signal));
      FlipperEntry& entry = entries.back();
      if (entry.leftOutReason.empty()) {
        baseNames.push_back(SignalBaseName(signal, kSignalRules));
        if (!entry.warning.empty()) {
          entry.warning = CodeNote(device, signal, kSignalRules, entry.warning);
          Notes().Add(entry.warning);
        }
      } else {
        Notes().AddMade([&] {
          return LeftOutNote(device, signal, kSignalRules, entries.back().leftOutReason);
        });
      }
    }
    if (baseNames.empty()) return;

    const std::vector<std::string> names = UniqueNames(baseNames, kSignalRules);
    std::string text = "Filetype: IR signals file\nVersion: 1\n";
    if (!Room(text.size())) {
      LeaveOut(baseNames.size());
      return;
    }
    std::size_t nameIndex = 0;
    for (std::size_t i = 0; i < device.signals.size(); ++i) {
      std::string piece;
      if (entries[i].leftOutReason.empty()) {
        AppendSignal(piece, names[nameIndex], device.signals[i], entries[i]);
      } else {
        piece = "# " +
                LeftOutNote(device, device.signals[i], kSignalRules, entries[i].leftOutReason) +
                "\n";
      }
      if (!Room(piece.size())) {
        LeaveOut(baseNames.size() - nameIndex);
        break;
      }
      text += piece;
      if (entries[i].leftOutReason.empty()) ++nameIndex;
    }
    if (nameIndex == 0) return;  // no signal fitted
    CountWritten(nameIndex);
    devices_.Add(device);
    texts_.push_back(std::move(text));
  }

 private:
  WrittenDevices devices_;  // those with a file
  std::vector<std::string> texts_;
};

}  // namespace

std::unique_ptr<ExportWriter> NewFlipperWriter(std::uint64_t limitBytes) {
  return std::make_unique<FlipperWriter>(limitBytes);
}

ExportResult ExportFlipper(const std::vector<ExportDevice>& devices) {
  return ExportWith(*NewFlipperWriter(), devices);
}
