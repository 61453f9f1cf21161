/*
 * Supplies the wording and small decisions that the export writers share: notes on codes, the
 * reasons no format can send one, the decode to go by and the carrier in whole hertz. LeftOutNote
 * builds on CodeNote, which builds on DeviceNote, and none of them keeps any state.
 */
#include "export/export_common.h"

#include <cmath>
#include <cstdio>
#include <limits>

std::string DeviceNote(const ExportDevice& device, const NameRules& rules) {
  return (device.list.empty() ? "" : device.list + " ") + "\"" + DeviceBaseName(device, rules) +
         "\"";
}

std::string CodeNote(const ExportDevice& device, const ExportSignal& signal, const NameRules& rules,
                     const std::string& text) {
  char address[sizeof "code XXXXXXXX"];
  std::snprintf(address, sizeof address, "code %08X", static_cast<unsigned>(signal.address));
  std::string note = DeviceNote(device, rules) + " \"" + SignalBaseName(signal, rules) + "\" (" +
                     (signal.origin.empty() ? address : signal.origin) + "): " + text;
  // Whatever the reason's text holds, a note is one line.
  for (char& c : note) {
    // The unsigned cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
    // there and be blanked as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return note;
}

std::string LeftOutNote(const ExportDevice& device, const ExportSignal& signal,
                        const NameRules& rules, const std::string& reason) {
  return CodeNote(device, signal, rules, "left out: " + reason);
}

const Decode* ExportedDecode(const std::vector<Decode>& decodes) {
  return BestDecodeNotLibrary(decodes.data(), decodes.size());
}

std::string ReasonNoFormatSends(const ExportSignal& signal) {
  // Tested first because such a code has no durations either, and the next test would hide the
  // specific reason.
  if (!signal.unavailable.empty()) return signal.unavailable;
  if (signal.durationsUs.empty()) return "the code holds no durations";
  return "";
}

std::uint32_t RoundedHz(double carrierHz) {
  constexpr double kLargest = std::numeric_limits<std::uint32_t>::max();
  const double rounded = std::floor(carrierHz + 0.5);
  // Written as a negated test because every comparison with NaN is false.
  if (!(rounded > 0)) return 0;  // NaN included
  // Converting a double beyond the integer's range is undefined, so the limit is applied before
  // the cast.
  return rounded >= kLargest ? std::numeric_limits<std::uint32_t>::max()
                             : static_cast<std::uint32_t>(rounded);
}
