#include "output/text_listing.h"

#include <cstring>

#include "ircode/number_text.h"
#include "output/decode_text.h"

namespace {

void AppendReadErrors(int count, std::string& text) {
  for (int i = 0; i < count; ++i) text += kReadError;
}

void AppendAddress(std::string& text, std::uint32_t address) { AppendHex(text, address, 8); }

// A dumped word's text: four hexadecimal digits and a blank ("%04X ").
constexpr std::uint64_t kDumpWordBytes = 5;

// A code's text up to its dump: its read errors, and a learned code's line
// (its name, decodes and carrier) or why it has none.
void AppendIrCodeHead(const IrCodeEvent& code, std::string& text, bool extended) {
  const IrCodeRecord& record = code.record;
  AppendReadErrors(record.headerErrors, text);
  if (!record.learned) return;
  if (!record.consistent) {
    AppendInconsistentLengths(record, text);
    text += '\n';
  } else {
    text += '\t';
    AppendLabelText(record.name, text);
    AppendReadErrors(record.burstErrors, text);
    AppendDecodesAndCarrier(record, code.decodes, code.decodeCount, text, extended);
  }
}

}  // namespace

void AppendLabelText(const LabelRead& read, std::string& text) {
  AppendReadErrors(read.fieldErrors, text);
  const Label& label = read.label;
  if (label.beyondFile) {
    text += "Error in string address 0x";
    AppendHex(text, label.address);
    return;
  }
  text += '"';
  if (label.glyphName != nullptr) {
    text += label.glyphName;
  } else {
    // The bytes as stored, whatever they are.
    text.append(reinterpret_cast<const char*>(label.text), label.length);
  }
  text += '"';
}

void AppendDecodePieces(const Decode* decodes, std::size_t decodeCount, std::string& text,
                        bool extended) {
  for (std::size_t i = 0; i < decodeCount; ++i) {
    if (extended || decodes[i].source != DecodeSource::kExtended)
      AppendDecodeText(decodes[i], text);
  }
}

void AppendDecodesAndCarrier(const IrCodeRecord& record, const Decode* decodes,
                             std::size_t decodeCount, std::string& text, bool extended) {
  AppendDecodePieces(decodes, decodeCount, text, extended);
  // "\tfreq=" + the carrier + "KHz\n", put together and appended at once.
  char carrier[kNumberTextRoom + 16] = "\tfreq=";
  char* end = WriteFixed1(carrier + 6, record.CarrierKHz());
  std::memcpy(end, "KHz\n", 4);
  text.append(carrier, static_cast<std::size_t>(end + 4 - carrier));
}

void AppendInconsistentLengths(const IrCodeRecord& record, std::string& text) {
  text += "Inconsistent lengths: ";
  AppendDecimal(text, record.sizeLessShift);
  text += " total bytes != 14 overhead + 4*(";
  AppendDecimal(text, record.code.oncePairs);
  text += " once + ";
  AppendDecimal(text, record.code.repeatPairs);
  text += " again)";
}

void AppendCycleMessage(CycleKind kind, const char* listName, std::uint32_t address,
                        std::string& text) {
  switch (kind) {
    case CycleKind::kDeviceList:
      text += "Error in ";
      text += listName;
      text += " list: ";
      break;
    case CycleKind::kPanelList:
      text += "Error in panel list: ";
      break;
    case CycleKind::kFrame:
      text += "Error in frame: ";
      break;
  }
  AppendAddress(text, address);
  text += kind == CycleKind::kFrame ? " contains itself" : " listed already";
}

const char* LimitMessage(LimitKind kind) {
  return kind == LimitKind::kWork ? "Error: too much work, listing stopped"
                                  : "Error: listing too long, listing stopped";
}

namespace {

// Every dumped word is followed by a blank, the last one too.
void AppendDump(const IrCodeRecord& record, std::string& text) {
  std::size_t from = 0;
  for (std::uint32_t error : record.dumpErrors) {
    AppendHexWordsWithBlanks(text, record.dumpWords.data() + from, error - from);
    text += kReadError;
    from = error;
  }
  AppendHexWordsWithBlanks(text, record.dumpWords.data() + from, record.dumpWords.size() - from);
}

}  // namespace

void AppendIrCodeText(const IrCodeEvent& code, std::string& text, bool extended) {
  AppendIrCodeHead(code, text, extended);
  text += '\t';
  AppendDump(code.record, text);
  text += '\n';
}

void TextListing::BeginDevice(const DeviceEvent& device) {
  text_ += "\n\n";
  text_ += device.listName;
  text_ += '(';
  AppendAddress(text_, device.address);
  text_ += ") ";
  AppendLabelText(device.name, text_);
  writer_.Written();
}

void TextListing::BeginHardKey(const HardKeyEvent& key) {
  text_ += key.heading;
  if (key.labelled) AppendLabelText(key.label, text_);
  writer_.Written();
}

void TextListing::BeginPanel(const PanelEvent& panel) {
  text_ += "\npanel ";
  AppendLabelText(panel.name, text_);
  writer_.Written();
}

void TextListing::BeginButton(const ButtonEvent& button) {
  if (!button.hasIrCode) return;
  text_ += "\n\t";
  AppendLabelText(button.name, text_);
  writer_.Written();
}

void TextListing::UnknownChild(const UnknownChildEvent& child) {
  AppendReadErrors(child.readErrors, text_);
  text_ += "\n\tUnknown(";
  AppendAddress(text_, child.record);
  text_ += ")=";
  AppendDecimal(text_, child.firstValue);
  text_ += ',';
  AppendDecimal(text_, child.secondValue);
  writer_.Written();
}

void TextListing::IrCode(const IrCodeEvent& code) {
  AppendIrCodeHead(code, text_, extended_);
  text_ += '\t';
  if (!writer_.CountsOnly()) {
    AppendDump(code.record, text_);
  } else {
    // Only the size counts: the dump, the bulk of the text, is counted
    // (its words have one length and no line end), the rest written.
    AppendReadErrors(static_cast<int>(code.record.dumpErrors.size()), text_);
    writer_.Counted(kDumpWordBytes * code.record.dumpWords.size());
  }
  text_ += '\n';
  writer_.Written();
}

void TextListing::ReadError() { text_ += kReadError; }

// A device list's cycle stands after an empty line, a panel chain's on a
// line of its own, a frame's as a child of its panel or frame.
void TextListing::CycleFound(CycleKind kind, const char* listName, std::uint32_t address) {
  text_ += kind == CycleKind::kDeviceList ? "\n\n" : kind == CycleKind::kPanelList ? "\n" : "\n\t";
  AppendCycleMessage(kind, listName, address, text_);
  writer_.Written();
}

void TextListing::LimitReached(LimitKind kind) {
  text_ += '\n';
  text_ += LimitMessage(kind);
}

// The listing ends with a line end, whatever came before it.
void TextListing::EndListing() { text_ += '\n'; }
