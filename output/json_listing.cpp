#include "output/json_listing.h"

#include <algorithm>
#include <cstring>

#include "decoders/short_form_decode.h"
#include "ircode/number_text.h"
#include "ircode/pronto_short_forms.h"
#include "output/decode_text.h"
#include "output/json_text.h"
#include "output/text_listing.h"

namespace {

constexpr char kReadError[] = "Error in address";

// The names of the action types that the remote knows.
const char* ActionTypeName(std::uint8_t type) {
  switch (type) {
    case 1:
      return "ir code";
    case 2:
      return "button alias";
    case 3:
      return "jump to panel";
    case 4:
      return "delay";
    case 5:
      return "hard-key alias";
    case 6:
      return "device alias";
    case 7:
      return "timer";
    case 8:
      return "beep";
    default:
      return nullptr;
  }
}

void AppendNumberOrNull(std::string& out, std::int64_t value) {
  if (value == kNoNumber) {
    out += "null";
  } else {
    AppendDecimal(out, value);
  }
}

// The label's text, or null where the text listing shows an error instead;
// the errors go to the node's list.
void AppendLabelJson(const LabelRead& read, std::string& out, std::vector<std::string>& errors) {
  for (int i = 0; i < read.fieldErrors; ++i) errors.emplace_back(kReadError);
  const Label& label = read.label;
  if (label.beyondFile) {
    std::string message = "Error in string address 0x";
    AppendHex(message, label.address);
    errors.push_back(message);
    out += "null";
  } else if (label.glyphName != nullptr) {
    AppendJsonString(out, label.glyphName);
  } else if (label.text == nullptr) {
    out += "null";  // a code given without a record: it has no name
  } else {
    AppendJsonString1252(out,
                         std::string_view(reinterpret_cast<const char*>(label.text), label.length));
  }
}

// A child entry's position within its panel or frame, and its record's size.
void AppendPlacement(const Placement& placement, std::string& out) {
  out += ",\"x\":";
  AppendDecimal(out, placement.x);
  out += ",\"y\":";
  AppendDecimal(out, placement.y);
  out += ",\"width\":";
  AppendDecimal(out, placement.width);
  out += ",\"height\":";
  AppendDecimal(out, placement.height);
}

void AppendErrors(const std::vector<std::string>& errors, std::string& out) {
  out += "\"errors\":[";
  for (std::size_t i = 0; i < errors.size(); ++i) {
    if (i > 0) out += ',';
    AppendJsonString(out, errors[i]);
  }
  out += ']';
}

// Codes are made of few distinct durations, and codes of one carrier share
// them: the texts of the durations met last are kept and written again.
// The longest shortest text of a float ("-1.17549435e-38"), with room to
// copy it in one piece.
constexpr std::size_t kLongestFloatText = 16;

class DurationTexts {
 public:
  struct Entry {
    float duration = 0;
    std::uint8_t length = 0;  // 0: empty
    char text[kLongestFloatText];
  };

  const Entry& Of(float duration) {
    std::uint32_t bits;
    std::memcpy(&bits, &duration, sizeof bits);
    Entry& entry = entries_[(bits * 0x9E3779B1u) >> (32 - kEntryBits)];
    if (!(entry.length != 0 && entry.duration == duration)) {
      std::string text;
      AppendShortest(text, duration);
      entry.duration = duration;
      entry.length = static_cast<std::uint8_t>(text.size());
      text.copy(entry.text, text.size());
    }
    return entry;
  }

 private:
  static constexpr int kEntryBits = 8;
  Entry entries_[1 << kEntryBits];
};

void AppendDurations(const float* durations, std::size_t count, std::string& out) {
  thread_local DurationTexts texts;
  const std::size_t start = out.size();
  out.resize(start + 2 + (kLongestFloatText + 1) * count);
  char* text = &out[start];
  *text++ = '[';
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) *text++ = ',';
    const DurationTexts::Entry& entry = texts.Of(durations[i]);
    std::memcpy(text, entry.text, kLongestFloatText);  // one piece, the text and what follows
    text += entry.length;
  }
  *text++ = ']';
  out.resize(static_cast<std::size_t>(text - out.data()));
}

}  // namespace

void AppendDecodeJson(const Decode& decode, std::string& out) {
  out += "{\"source\":";
  AppendJsonString(out, DecodeSourceName(decode.source));
  out += ",\"protocol\":";
  AppendJsonString1252(out, ProtocolName(decode));
  out += ",\"device\":";
  AppendNumberOrNull(out, decode.device);
  out += ",\"subdevice\":";
  AppendNumberOrNull(out, decode.subdevice);
  out += ",\"function\":";
  AppendNumberOrNull(out, decode.function);
  out += ",\"efc\":[";
  for (int i = 0; i < decode.efcCount; ++i) {
    if (i > 0) out += ',';
    AppendDecimal(out, decode.efc[i]);
  }
  out += ']';
  if (decode.hasErrorWord) {
    out += ",\"error_word\":";
    AppendDecimal(out, static_cast<std::int64_t>(decode.errorWord));
  }
  if (decode.unit != kNoNumber) {
    out += ",\"unit\":";
    AppendDecimal(out, decode.unit);
  }
  if (decode.toggle) out += ",\"toggle\":true";
  if (decode.backHalf) out += ",\"back_half\":true";
  if (decode.bitCount != 0) {
    out += ",\"bits\":";
    AppendDecimal(out, decode.bitCount);
  }
  if (decode.Form() == PrintForm::kPhaseBits) {
    out += ",\"value\":\"0x";
    AppendHex(out, decode.bits);
    out += '"';
  }
  if (decode.source == DecodeSource::kLibrary) {
    out += ",\"misc\":";
    AppendJsonString1252(out, decode.miscText);
    out += ",\"extra\":";
    AppendJsonString1252(out, decode.extraText);
  }
  out += ",\"text\":";
  std::string text;
  AppendDecodeText(decode, text);
  if (decode.source == DecodeSource::kLibrary && !text.empty() && text.back() == '\n') {
    text.pop_back();  // a library decode's line, without its line end
  }
  AppendJsonString1252(out, text);
  out += '}';
}

void AppendIrCodeJson(const IrCodeRecord& record, const Decode* decodes, std::size_t decodeCount,
                      const char* shortFormError, bool withAddress, std::string& out) {
  std::vector<std::string> errors(static_cast<std::size_t>(record.headerErrors), kReadError);
  out += '{';
  if (withAddress) {
    out += "\"address\":";
    AppendDecimal(out, record.address);
    out += ',';
  }
  const bool analysed = record.learned && record.consistent;
  out += "\"label\":";
  if (analysed) {
    AppendLabelJson(record.name, out, errors);
  } else {
    out += "null";
  }
  if (record.learned && !record.consistent) {
    std::string message;
    AppendInconsistentLengths(record, message);
    errors.push_back(message);
  }
  for (int i = 0; i < record.burstErrors; ++i) errors.emplace_back(kReadError);
  for (std::size_t i = 0; i < record.dumpErrors.size(); ++i) errors.emplace_back(kReadError);
  out += ",\"format\":";
  AppendDecimal(out, record.code.format);
  out += ",\"frequency_word\":";
  if (record.learned) {
    AppendDecimal(out, record.code.frequencyWord);
  } else {
    out += "null";
  }
  // A short Pronto form names its protocol's carrier; a learned code's
  // carrier is computed from its frequency word.
  const Decode* shortForm = ShortFormDecodeIn(decodes, decodeCount);
  out += ",\"carrier_hz\":";
  const float carrierKHz = record.CarrierKHz();
  if (analysed && carrierKHz != 0.0f) {
    AppendShortest(out, 1000.0 * static_cast<double>(carrierKHz));
  } else if (shortForm != nullptr) {
    AppendShortest(out, 1000.0 * ShortFormCarrierKHz(ShortFormOf(*shortForm).protocol));
  } else {
    out += "null";
  }
  if (analysed) {
    thread_local std::vector<float> durations;
    record.code.Durations(durations);
    const std::size_t onceCount = 2 * std::size_t{record.code.oncePairs};
    out += ",\"once\":";
    AppendDurations(durations.data(), onceCount, out);
    out += ",\"repeat\":";
    AppendDurations(durations.data() + onceCount, durations.size() - onceCount, out);
  } else {
    out += ",\"once\":null,\"repeat\":null";
  }
  out += ",\"pronto\":\"";
  AppendProntoHex(out, record.dumpWords.data(), record.dumpWords.size());
  out += "\",\"decodes\":[";
  for (std::size_t i = 0; i < decodeCount; ++i) {
    if (i > 0) out += ',';
    AppendDecodeJson(decodes[i], out);
  }
  out += ']';
  if (shortFormError != nullptr) {
    out += ",\"short_form_error\":";
    AppendJsonString(out, shortFormError);
  }
  out += ',';
  AppendErrors(errors, out);
  out += '}';
}

JsonListing::JsonListing(ListingWriter& json, const JsonFileInfo& file)
    : json_(json), out_(json.Text()) {
  out_ += "{\"format\":\"cfgshow listing\",\"version\":";
  AppendDecimal(out_, kJsonListingVersion);
  out_ += ",\"file\":{\"name\":";
  AppendJsonString(out_, file.name);
  out_ += ",\"bytes\":";
  AppendDecimal(out_, file.bytes);
  out_ += file.truncated ? ",\"truncated\":true" : ",\"truncated\":false";
  out_ += ",\"capabilities\":";
  AppendDecimal(out_, file.capabilities);
  out_ += ",\"layout\":{\"devices\":";
  AppendJsonString(out_, file.layout->deviceLayout);
  out_ += ",\"frames\":";
  AppendJsonString(out_, file.layout->frameLayout);
  out_ += "}},\"lists\":[";
  open_.emplace_back();
  arrayHasElement_.push_back(false);
}

void JsonListing::Comma() {
  if (arrayHasElement_.back()) out_ += ',';
  arrayHasElement_.back() = true;
}

// Opens an object in the current array, with the given fields and ending
// in an open array of its own.
void JsonListing::Open(const char* fields) {
  Comma();
  out_ += fields;
  open_.emplace_back();
  arrayHasElement_.push_back(false);
}

// Closes the open array and the object around it, with its errors.
void JsonListing::Close() {
  out_ += "],";
  AppendErrors(open_.back().errors, out_);
  out_ += '}';
  open_.pop_back();
  arrayHasElement_.pop_back();
  Written();
}

void JsonListing::AddError(const std::string& message) { open_.back().errors.push_back(message); }

void JsonListing::BeginList(const char* listName) {
  Open("{\"name\":");
  AppendJsonString(out_, listName);
  out_ += ",\"devices\":[";
}

void JsonListing::EndList() { Close(); }

void JsonListing::BeginDevice(const DeviceEvent& device) {
  Open("{\"address\":");
  AppendDecimal(out_, device.address);
  out_ += ",\"name\":";
  AppendLabelJson(device.name, out_, open_.back().errors);
  out_ += ",\"hard_keys\":[";
}

void JsonListing::EndDevice() {
  if (!open_.back().devicePanelsOpen) out_ += "],\"panels\":[";
  Close();
}

void JsonListing::BeginHardKey(const HardKeyEvent& key) {
  Open("{\"key\":");
  AppendJsonString(out_, key.keyName);
  if (key.labelled) {
    out_ += ",\"label\":";
    AppendLabelJson(key.label, out_, open_.back().errors);
  }
  out_ += ",\"action_list\":";
  AppendDecimal(out_, key.actionList);
  out_ += ",\"actions\":[";
}

void JsonListing::EndHardKey() { Close(); }

void JsonListing::BeginPanel(const PanelEvent& panel) {
  Node& device = open_.back();
  if (!device.devicePanelsOpen) {
    // The device's hard keys are done: its panels follow.
    out_ += "],\"panels\":[";
    device.devicePanelsOpen = true;
    arrayHasElement_.back() = false;
  }
  Open("{\"address\":");
  AppendDecimal(out_, panel.address);
  out_ += ",\"name\":";
  AppendLabelJson(panel.name, out_, open_.back().errors);
  out_ += ",\"children\":[";
}

void JsonListing::EndPanel() { Close(); }

void JsonListing::BeginFrame(const FrameEvent& frame) {
  Open("{\"type\":\"frame\",\"address\":");
  AppendDecimal(out_, frame.address);
  AppendPlacement(frame.placement, out_);
  out_ += ",\"children\":[";
}

void JsonListing::EndFrame() { Close(); }

void JsonListing::BeginButton(const ButtonEvent& button) {
  Open("{\"type\":\"button\",\"address\":");
  AppendDecimal(out_, button.address);
  AppendPlacement(button.placement, out_);
  out_ += ",\"name\":";
  AppendLabelJson(button.name, out_, open_.back().errors);
  out_ += button.hasIrCode ? ",\"has_ir_code\":true" : ",\"has_ir_code\":false";
  out_ += ",\"action_list\":";
  AppendDecimal(out_, button.actionList);
  out_ += ",\"actions\":[";
}

void JsonListing::EndButton() { Close(); }

void JsonListing::UnknownChild(const UnknownChildEvent& child) {
  Comma();
  out_ += "{\"type\":\"unknown\",\"kind\":";
  AppendDecimal(out_, child.kind);
  out_ += ",\"address\":";
  AppendDecimal(out_, child.record);
  out_ += ",\"values\":[";
  AppendDecimal(out_, child.firstValue);
  out_ += ',';
  AppendDecimal(out_, child.secondValue);
  out_ += "],";
  AppendErrors(std::vector<std::string>(static_cast<std::size_t>(child.readErrors), kReadError),
               out_);
  out_ += '}';
  Written();
}

void JsonListing::OtherAction(const OtherActionEvent& action) {
  Comma();
  out_ += "{\"type\":";
  AppendDecimal(out_, action.type);
  out_ += ",\"name\":";
  const char* name = ActionTypeName(action.type);
  if (name != nullptr) {
    AppendJsonString(out_, name);
  } else {
    out_ += "null";
  }
  out_ += ",\"values\":[";
  AppendDecimal(out_, action.firstValue);
  out_ += ',';
  AppendDecimal(out_, action.secondValue);
  out_ += "]}";
}

void JsonListing::IrCode(const IrCodeEvent& code) {
  Comma();
  out_ += "{\"type\":1,\"name\":\"ir code\",\"ir_code\":";
  AppendIrCodeJson(code.record, code.decodes, code.decodeCount, code.shortFormError, true, out_);
  out_ += '}';
  Written();
}

void JsonListing::ReadError() { AddError(kReadError); }

void JsonListing::CycleFound(CycleKind kind, const char* listName, std::uint32_t address) {
  std::string message;
  AppendCycleMessage(kind, listName, address, message);
  AddError(message);
}

void JsonListing::LimitReached(LimitKind kind) {
  stopped_ = kind == LimitKind::kWork ? "too much work" : "listing too long";
  AddError(LimitMessage(kind));
}

void JsonListing::EndListing() {
  out_ += "],";
  AppendErrors(open_.front().errors, out_);
  out_ += ",\"stopped\":";
  if (stopped_ != nullptr) {
    AppendJsonString(out_, stopped_);
  } else {
    out_ += "null";
  }
  out_ += "}\n";
  Written();
}
