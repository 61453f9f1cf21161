// An ESPHome package of template buttons, each sending one learned code
// through the device's remote_transmitter as Pronto hex. A button's name is
// the device's and the code's, unique in the file; its id is "cfgshow_" and
// the name in lower case with every other character as '_', so that it is a
// C++ identifier that clashes with no id of the user's own and no keyword.
//
// transmit_pronto sends at the carrier that the code's frequency word gives;
// whether it modulates at all is the transmitter's own setting. Only learned
// modulated codes (format 0000) are buttons: an unmodulated code would be
// sent modulated.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "export/export_common.h"
#include "export/export_model.h"
#include "export/export_names.h"
#include "export/export_writer.h"
#include "ircode/number_text.h"
#include "ircode/pronto_code.h"

namespace {

constexpr char kHeader[] =
    "# ESPHome buttons that send learned infrared codes, written by cfgshow.\n"
    "# Put this file beside the configuration of a device that has a remote_transmitter\n"
    "# and add, with this file's name:\n"
    "#   packages: { remote: !include remote.esphome.yaml }\n"
    "# With several transmitters, add \"transmitter_id: ...\" to each action.\n";
constexpr char kButtonsKey[] = "button:\n";
constexpr char kNoButtons[] = "button: []\n";
constexpr char kIdPrefix[] = "cfgshow_";

std::string LeftOutReason(const ExportSignal& signal) {
  const std::string common = ReasonNoFormatSends(signal);
  if (!common.empty()) return common;
  if (signal.format == kFormatWithoutCarrier) {
    return "no carrier, but the transmitter's own setting decides modulation: it would be sent "
           "modulated";
  }
  if (signal.format != kFormatWithCarrier) {
    std::string reason = "format ";
    AppendHexWord(reason, signal.format);
    return reason + " is not a learned code, which transmit_pronto needs";
  }
  if (!(signal.carrierHz > 0)) return "a carrier of 0 Hz";
  return "";
}

// The name as a YAML string in double quotes.
std::string QuotedName(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// Lower-case ASCII letters and digits kept, every other character (a whole
// UTF-8 sequence counting as one) as '_'.
std::string IdOf(const std::string& name) {
  std::string id = kIdPrefix;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c >= 'A' && c <= 'Z') {
      id += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      id += c;
    } else if (byte < 0x80 || byte >= 0xC0) {
      id += '_';  // a UTF-8 sequence's continuation bytes add nothing
    }
  }
  return id;
}

void AppendButton(std::string& text, const std::string& name, const std::string& id,
                  const std::string& pronto) {
  text += "  - platform: template\n    name: ";
  text += QuotedName(name);
  text += "\n    id: ";
  text += id;
  text += "\n    on_press:\n      - remote_transmitter.transmit_pronto:\n          data: \"";
  text += pronto;
  text += "\"\n";
}

// Names given so far in the file: a name is free unless given, else
// NAME_2, NAME_3... (the first free one).
class TakenNames {
 public:
  std::string Free(const std::string& name) {
    if (taken_.count(name) == 0) return name;
    // The next number to try for the name, so that many copies of one name
    // take linear time.
    int& number = nextNumber_.emplace(name, 2).first->second;
    std::string candidate;
    do {
      candidate = name + "_" + std::to_string(number++);
    } while (taken_.count(candidate) != 0);
    return candidate;
  }
  void Take(const std::string& name) { taken_.insert(name); }

 private:
  std::set<std::string> taken_;
  std::map<std::string, int> nextNumber_;
};

class EsphomeWriter : public OneFileWriter {
 public:
  explicit EsphomeWriter(std::uint64_t limitBytes) : OneFileWriter(limitBytes, kHeader) {
    Room(sizeof kNoButtons - 1);
  }
  bool WantsCodeText() const override { return true; }

 protected:
  bool WriteFiles(ExportFileSink& sink) override {
    if (!anyButton_) text_.Append(kNoButtons);
    if (Stopped()) text_.Append("# " + StopText() + "\n");
    return WriteFile(sink, {});
  }

  void Render(const ExportDevice& device) override {
    std::vector<const ExportSignal*> sent;
    std::vector<std::string> baseNames;
    std::string comments;
    for (const ExportSignal& signal : device.signals) {
      const std::string reason = LeftOutReason(signal);
      if (!reason.empty()) {
        const std::string note = LeftOutNote(device, signal, kFreeTextNames, reason);
        comments += "# " + note + "\n";
        Notes().Add(note);
        continue;
      }
      sent.push_back(&signal);
      baseNames.push_back(SignalBaseName(signal, kFreeTextNames));
    }
    if (!Room(comments.size())) {
      LeaveOut(sent.size());
      return;
    }
    text_.Append(comments);
    const std::vector<std::string> names = UniqueNames(baseNames, kFreeTextNames);
    const std::string deviceName = DeviceBaseName(device, kFreeTextNames);
    std::string piece;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string name = names_.Free(deviceName + " " + names[i]);
      const std::string id = ids_.Free(IdOf(name));
      piece.clear();
      if (!anyButton_) piece += kButtonsKey;
      AppendButton(piece, name, id, sent[i]->pronto);
      if (!Room(piece.size())) {
        LeaveOut(names.size() - i);
        return;
      }
      names_.Take(name);
      ids_.Take(id);
      anyButton_ = true;
      text_.Append(piece);
      CountWritten(1);
    }
  }

 private:
  // Each unique in the file.
  TakenNames names_;
  TakenNames ids_;
  bool anyButton_ = false;
};

}  // namespace

std::unique_ptr<ExportWriter> NewEsphomeWriter(std::uint64_t limitBytes) {
  return std::make_unique<EsphomeWriter>(limitBytes);
}

ExportResult ExportEsphome(const std::vector<ExportDevice>& devices) {
  return ExportWith(*NewEsphomeWriter(), devices);
}
