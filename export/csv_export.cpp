// A CSV table of every IR code action, for a spreadsheet or a code database:
// UTF-8, LF line ends, a header row, then a row per code in the order of the
// listing. A field that holds a comma, a double quote or a line end is
// quoted, its double quotes doubled (RFC 4180). Codes that no other format
// can send are rows too: their note says why the other exports leave them
// out.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export/export_common.h"
#include "export/export_model.h"
#include "export/export_names.h"
#include "export/export_writer.h"

namespace {

constexpr char kHeaderRow[] =
    "list,device,place,name,label,carrier_hz,protocol,device_number,subdevice,function,note,"
    "pronto\n";

void AppendField(std::string& row, const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) {
    row += field;
    return;
  }
  row += '"';
  for (char c : field) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

// A number of the decode, "" where it carries none or the protocol has no
// such field (an extended decode carries none where its protocol has none;
// the other decodes' protocols say which fields they have in their row).
std::string NumberField(const Decode& decode, std::int64_t number, std::uint8_t fieldBits) {
  const bool hasField = decode.source == DecodeSource::kExtended || fieldBits != 0;
  if (number == kNoNumber || !hasField) return "";
  return std::to_string(number);
}

// Why the other exports leave the code out, "" when they may send it.
std::string NoteOf(const ExportSignal& signal) {
  std::string reason = ReasonNoFormatSends(signal);
  if (reason.empty() && !(signal.carrierHz > 0)) reason = "no carrier";
  return reason.empty() ? "" : reason + "; left out of the other exports";
}

void AppendRow(std::string& row, const ExportDevice& device, const ExportSignal& signal,
               const std::string& name) {
  const Decode* decode = signal.unavailable.empty() ? ExportedDecode(signal.decodes) : nullptr;
  const std::vector<std::string> fields = {
      device.list,
      device.name,
      signal.place,
      name,
      signal.label,
      signal.carrierHz > 0 ? std::to_string(RoundedHz(signal.carrierHz)) : "",
      decode != nullptr ? ProtocolName(*decode) : "",
      decode != nullptr ? NumberField(*decode, decode->device, decode->Row().deviceBits) : "",
      decode != nullptr ? NumberField(*decode, decode->subdevice, decode->Row().subdeviceBits) : "",
      decode != nullptr ? NumberField(*decode, decode->function, decode->Row().functionBits) : "",
      NoteOf(signal),
      signal.pronto,
  };
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += ',';
    AppendField(row, fields[i]);
  }
  row += '\n';
}

class CsvWriter : public OneFileWriter {
 public:
  explicit CsvWriter(std::uint64_t limitBytes) : OneFileWriter(limitBytes, kHeaderRow) {}
  bool WantsCodeText() const override { return true; }

 protected:
  bool WriteFiles(ExportFileSink& sink) override { return WriteFile(sink, {}); }

  void Render(const ExportDevice& device) override {
    std::vector<std::string> baseNames;
    for (const ExportSignal& signal : device.signals) {
      baseNames.push_back(SignalBaseName(signal, kFreeTextNames));
    }
    const std::vector<std::string> names = UniqueNames(baseNames, kFreeTextNames);
    std::string row;
    for (std::size_t i = 0; i < names.size(); ++i) {
      row.clear();
      AppendRow(row, device, device.signals[i], names[i]);
      if (!Room(row.size())) {
        LeaveOut(names.size() - i);
        return;
      }
      text_.Append(row);
      CountWritten(1);
    }
  }
};

}  // namespace

std::unique_ptr<ExportWriter> NewCsvWriter(std::uint64_t limitBytes) {
  return std::make_unique<CsvWriter>(limitBytes);
}

ExportResult ExportCsv(const std::vector<ExportDevice>& devices) {
  return ExportWith(*NewCsvWriter(), devices);
}
