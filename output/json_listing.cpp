#include "output/json_listing.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "config/file_format.h"
#include "decoders/short_form_decode.h"
#include "ircode/number_text.h"
#include "ircode/pronto_short_forms.h"
#include "output/decode_text.h"
#include "output/json_piece.h"
#include "output/json_screen.h"
#include "output/json_text.h"
#include "output/json_writer.h"
#include "output/text_listing.h"

namespace {

// The label's text, or null where the text listing shows an error instead;
// the errors go to the node's list.
void WriteLabel(JsonWriter& json, const LabelRead& read, std::vector<std::string>& errors) {
  for (int i = 0; i < read.fieldErrors; ++i) errors.emplace_back(kReadError);
  const Label& label = read.label;
  if (label.beyondFile) {
    std::string message = "Error in string address 0x";
    AppendHex(message, label.address);
    errors.push_back(message);
    json.Null();
  } else {
    WriteLabelText(json, label);  // null for a code given without a record: it has no name
  }
}

// A child entry's position within its panel or frame, and its record's size.
void WritePlacement(JsonWriter& json, const Placement& placement) {
  json.NumberAttribute("x", placement.x);
  json.NumberAttribute("y", placement.y);
  json.NumberAttribute("width", placement.width);
  json.NumberAttribute("height", placement.height);
}

// Codes are made of few distinct durations, and codes of one carrier share
// them: the texts of the durations met last are kept and written again, and
// so are those of the pairs of a mark and its space, which repeat as a
// whole. The longest shortest text of a float ("-1.17549435e-38"), and of a
// pair (two and a comma), with room to copy each in one piece.
constexpr std::size_t kLongestFloatText = 16;
constexpr std::size_t kLongestPairText = 2 * kLongestFloatText;

template <typename Bits, std::size_t kTextRoom>
struct DurationText {
  Bits bits = 0;            // of the float, or of the pair's two
  std::uint8_t length = 0;  // 0: empty
  char text[kTextRoom];
};

class DurationTexts {
 public:
  using Single = DurationText<std::uint32_t, kLongestFloatText>;
  using Pair = DurationText<std::uint64_t, kLongestPairText>;

  const Single& Of(float duration) {
    std::uint32_t bits;
    std::memcpy(&bits, &duration, sizeof bits);
    const Single& entry = singles_[Index(bits)];
    if (entry.length != 0 && entry.bits == bits) return entry;
    return Made(bits, duration);
  }
  // The pair at durations, as two values of an array.
  const Pair& OfPair(const float* durations) {
    std::uint64_t bits;
    std::memcpy(&bits, durations, sizeof bits);
    const Pair& entry = pairs_[Index(bits)];
    if (entry.length != 0 && entry.bits == bits) return entry;
    return MadePair(bits, durations);
  }

 private:
  // Few texts are ever kept: the tables are large so that two that are
  // used in turn seldom take the same place.
  static constexpr int kEntryBits = 10;

  static std::size_t Index(std::uint64_t bits) {
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15u) >> (64 - kEntryBits));
  }

  // Out of the loop that writes the texts, so that its values stay in
  // registers there.
  [[gnu::noinline]] const Single& Made(std::uint32_t bits, float duration) {
    Single& entry = singles_[Index(bits)];
    std::string text;
    AppendShortest(text, duration);
    entry.bits = bits;
    entry.length = static_cast<std::uint8_t>(text.size());
    text.copy(entry.text, text.size());
    return entry;
  }
  [[gnu::noinline]] const Pair& MadePair(std::uint64_t bits, const float* durations) {
    Pair& entry = pairs_[Index(bits)];
    const Single& mark = Of(durations[0]);
    std::memcpy(entry.text, mark.text, mark.length);
    entry.text[mark.length] = ',';
    const Single& space = Of(durations[1]);
    std::memcpy(entry.text + mark.length + 1, space.text, space.length);
    entry.bits = bits;
    entry.length = static_cast<std::uint8_t>(mark.length + 1 + space.length);
    return entry;
  }

  Single singles_[1 << kEntryBits];
  Pair pairs_[1 << kEntryBits];
};

// The durations as a JSON array, pairs of them at a time, as many as the
// writer's room holds.
void WriteDurations(JsonWriter& json, const float* durations, std::size_t count) {
  // On the heap, made at the first JSON listing's first code: as a
  // thread_local object of its own it would be in every run's start-up.
  thread_local std::unique_ptr<DurationTexts> made;
  if (made == nullptr) made = std::make_unique<DurationTexts>();
  DurationTexts& texts = *made;
  constexpr std::size_t kPairsPerRoom = JsonWriter::kLongestRoom / (kLongestPairText + 1);
  char* text = json.ValueRoom(1);
  *text++ = '[';
  json.Wrote(text);
  std::size_t i = 0;
  while (count - i >= 2) {
    const std::size_t end = i + 2 * std::min((count - i) / 2, kPairsPerRoom);
    text = json.Room((kLongestPairText + 1) * ((end - i) / 2));
    for (; i < end; i += 2) {
      if (i > 0) *text++ = ',';
      const DurationTexts::Pair& entry = texts.OfPair(durations + i);
      std::memcpy(text, entry.text, kLongestPairText);  // one piece, the text and what follows
      text += entry.length;
    }
    json.Wrote(text);
  }
  text = json.Room(kLongestFloatText + 2);
  if (i < count) {  // a last one of its own
    if (i > 0) *text++ = ',';
    const DurationTexts::Single& entry = texts.Of(durations[i]);
    std::memcpy(text, entry.text, kLongestFloatText);
    text += entry.length;
  }
  *text++ = ']';
  json.Wrote(text);
}

// The words as the string of their Pronto hex, as many at a time as the
// writer's room holds.
void WriteProntoHex(JsonWriter& json, const std::uint16_t* words, std::size_t count) {
  constexpr std::size_t kWordsPerRoom = (JsonWriter::kLongestRoom - 1) / 5;
  const std::uint16_t* const end = words + count;
  char* out = json.ValueRoom(2);
  *out++ = '"';
  while (words != end) {
    const std::size_t piece = std::min(static_cast<std::size_t>(end - words), kWordsPerRoom);
    json.Wrote(out);
    out = WriteHexWordsWithBlanks(json.Room(5 * piece + 1), words, piece);
    words += piece;
  }
  if (count > 0) --out;  // the last blank becomes the closing quote
  *out++ = '"';
  json.Wrote(out);
}

// "extended"
constexpr std::size_t kLongestSourceName = 8;
// The members of a decode's numbers and flags at their longest.
constexpr std::size_t kLongestDecodeNumbers =
    sizeof "\"device\":,\"subdevice\":,\"function\":,\"efc\":[],\"error_word\":,\"unit\":" +
    sizeof ",\"toggle\":true,\"back_half\":true,\"bits\":" + 6 * JsonWriter::kLongestNumber + 4 * 4;

}  // namespace

void WriteDecodeJson(JsonWriter& json, const Decode& decode) {
  json.ObjectBegin();
  json.Attribute("source", [&] {
    // The sources' names are plain words.
    JsonPiece piece(json.ValueRoom(kLongestSourceName + 2));
    piece.Put("\"");
    piece.PutName(DecodeSourceName(decode.source));
    piece.Put("\"");
    json.Wrote(piece.End());
  });
  json.Attribute("protocol", [&] {
    if (decode.source == DecodeSource::kLibrary) {
      json.String1252(decode.libraryProtocol);
    } else {
      // The table's names are plain ASCII.
      std::string& name = json.Scratch();
      name += '"';
      AppendProtocolName(decode, name);
      name += '"';
      json.RawValue(name);
    }
  });
  // The numbers and the flags, a decode's most frequent members, in one
  // piece.
  JsonPiece piece(json.ValueRoom(kLongestDecodeNumbers));
  piece.Put("\"device\":");
  piece.DecimalOrNull(decode.device, kNoNumber);
  piece.Put(",\"subdevice\":");
  piece.DecimalOrNull(decode.subdevice, kNoNumber);
  piece.Put(",\"function\":");
  piece.DecimalOrNull(decode.function, kNoNumber);
  piece.Put(",\"efc\":[");
  for (int i = 0; i < decode.efcCount; ++i) {
    if (i > 0) piece.Put(",");
    piece.Decimal(decode.efc[i]);
  }
  piece.Put("]");
  if (decode.hasErrorWord) {
    piece.Put(",\"error_word\":");
    piece.Decimal(static_cast<std::int64_t>(decode.errorWord));
  }
  if (decode.unit != kNoNumber) {
    piece.Put(",\"unit\":");
    piece.Decimal(decode.unit);
  }
  if (decode.toggle) piece.Put(",\"toggle\":true");
  if (decode.backHalf) piece.Put(",\"back_half\":true");
  if (decode.bitCount != 0) {
    piece.Put(",\"bits\":");
    piece.Decimal(decode.bitCount);
  }
  json.Wrote(piece.End());
  if (decode.Form() == PrintForm::kPhaseBits) {
    json.Attribute("value", [&] {
      std::string& value = json.Scratch();
      value += "\"0x";
      AppendHex(value, decode.bits);
      value += '"';
      json.RawValue(value);
    });
  }
  if (decode.source == DecodeSource::kLibrary) {
    json.Attribute("misc", [&] { json.String1252(decode.miscText); });
    json.Attribute("extra", [&] { json.String1252(decode.extraText); });
  }
  if (decode.source == DecodeSource::kExtended) {
    // The parameters' names are those of the protocol's definition, plain
    // identifiers.
    json.Attribute("parameters", [&] {
      json.Object([&] {
        for (const DecodeParameter& parameter : decode.parameters) {
          json.Attribute(parameter.name, [&] { json.Number(parameter.value); });
        }
      });
    });
  }
  std::string& text = json.Scratch();
  AppendDecodeText(decode, text);
  if (decode.source == DecodeSource::kLibrary && !text.empty() && text.back() == '\n') {
    text.pop_back();  // a library decode's line, without its line end
  }
  json.Attribute("text", [&] { json.String1252(text); });
  json.ObjectEnd();
}

void WriteIrCodeJson(JsonWriter& json, const IrCodeRecord& record, const Decode* decodes,
                     std::size_t decodeCount, const char* shortFormError, bool withAddress) {
  // (Made one by one: the message is longer than a string holds without
  // allocating, and most codes have none.)
  std::vector<std::string> errors;
  for (int i = 0; i < record.headerErrors; ++i) errors.emplace_back(kReadError);
  json.ObjectBegin();
  if (withAddress) json.NumberAttribute("address", record.address);
  const bool analysed = record.learned && record.consistent;
  json.Attribute("label", [&] {
    if (analysed) {
      WriteLabel(json, record.name, errors);
    } else {
      json.Null();
    }
  });
  if (record.learned && !record.consistent) {
    std::string message;
    AppendInconsistentLengths(record, message);
    errors.push_back(message);
  }
  for (int i = 0; i < record.burstErrors; ++i) errors.emplace_back(kReadError);
  for (std::size_t i = 0; i < record.dumpErrors.size(); ++i) errors.emplace_back(kReadError);
  json.NumberAttribute("format", record.code.format);
  json.Attribute("frequency_word", [&] {
    if (record.learned) {
      json.Number(record.code.frequencyWord);
    } else {
      json.Null();
    }
  });
  // A short Pronto form names its protocol's carrier; a learned code's
  // carrier is computed from its frequency word.
  const Decode* shortForm = ShortFormDecodeIn(decodes, decodeCount);
  const float carrierKHz = record.CarrierKHz();
  json.Attribute("carrier_hz", [&] {
    if (analysed && carrierKHz != 0.0f) {
      json.Shortest(1000.0 * static_cast<double>(carrierKHz));
    } else if (shortForm != nullptr) {
      json.Shortest(1000.0 * ShortFormCarrierKHz(ShortFormOf(*shortForm).protocol));
    } else {
      json.Null();
    }
  });
  if (analysed) {
    thread_local std::vector<float> durations;
    record.code.Durations(durations);
    const std::size_t onceCount = 2 * std::size_t{record.code.oncePairs};
    json.Attribute("once", [&] { WriteDurations(json, durations.data(), onceCount); });
    json.Attribute("repeat", [&] {
      WriteDurations(json, durations.data() + onceCount, durations.size() - onceCount);
    });
  } else {
    json.Attribute("once", [&] { json.Null(); });
    json.Attribute("repeat", [&] { json.Null(); });
  }
  json.Attribute("pronto",
                 [&] { WriteProntoHex(json, record.dumpWords.data(), record.dumpWords.size()); });
  json.Attribute("decodes", [&] {
    json.Array([&] {
      for (std::size_t i = 0; i < decodeCount; ++i) WriteDecodeJson(json, decodes[i]);
    });
  });
  json.NumberOrNullAttribute("best", BestDecodeIndex(decodes, decodeCount), -1);
  if (shortFormError != nullptr) {
    json.Attribute("short_form_error", [&] { json.String(shortFormError); });
  }
  WriteErrors(json, errors);
  json.ObjectEnd();
}

void AppendIrCodeJson(const IrCodeRecord& record, const Decode* decodes, std::size_t decodeCount,
                      const char* shortFormError, bool withAddress, std::string& out) {
  JsonWriter json(out);
  WriteIrCodeJson(json, record, decodes, decodeCount, shortFormError, withAddress);
}

JsonListing::JsonListing(ListingWriter& json, const ConfigImage& image, const std::string& fileName)
    : writer_(json),
      json_(json),
      image_(image),
      layout_(LayoutFor(image.Capabilities())),
      icons_(image_) {
  json_.ObjectBegin();
  json_.Attribute("format", [&] { json_.String("cfgshow listing"); });
  json_.NumberAttribute("version", kJsonListingVersion);
  json_.Attribute("file", [&] {
    json_.Object([&] {
      json_.Attribute("name", [&] { json_.String(fileName); });
      json_.NumberAttribute("bytes", image_.LoadedByteCount());
      // Whether the file had more than the bytes read.
      json_.Attribute("truncated", [&] { json_.Bool(image_.Truncated()); });
      json_.NumberAttribute("capabilities", image_.Capabilities());
      json_.Attribute("layout", [&] {
        json_.Object([&] {
          json_.Attribute("devices", [&] { json_.String(layout_.deviceLayout); });
          json_.Attribute("frames", [&] { json_.String(layout_.frameLayout); });
        });
      });
    });
  });
  WriteHeaderJson(json_, image_, layout_, ReadHeaderFields(image_));
  json_.AttributeBegin("lists");
  json_.ArrayBegin();
  open_.emplace_back();
}

// The icon field of an element: the icon is read now, so that the bytes of
// its entry in "icons" count towards the document's bound from here on.
void JsonListing::WriteIcon(std::uint32_t address) {
  json_.NumberOrNull(address, 0);
  NoteIcon(address);
}

// An icon field that points outside the file names no icon record: the
// element is drawn without one, and "icons" has no entry for it.
void JsonListing::NoteIcon(std::uint32_t address) {
  if (address == 0 || (address & kAddressMask) >= image_.LoadedByteCount()) return;
  const std::size_t known = icons_.Icons().size();
  icons_.At(address);
  if (icons_.Icons().size() != known) iconBytes_ += IconJsonBytes(icons_.Icons().back());
}

// Opens an object of the document: what begin writes, then the attribute
// whose array holds the object's children, left open.
template <typename Begin>
void JsonListing::Open(const char* children, const Begin& begin) {
  json_.ObjectBegin();
  open_.emplace_back();
  begin();
  json_.AttributeBegin(children);
  json_.ArrayBegin();
}

// Closes the open array and the object around it, with its errors.
void JsonListing::Close() {
  json_.ArrayEnd();
  WriteErrors(json_, open_.back().errors);
  json_.ObjectEnd();
  open_.pop_back();
}

void JsonListing::AddError(const std::string& message) { open_.back().errors.push_back(message); }

void JsonListing::BeginList(const char* listName) {
  Open("devices", [&] { json_.Attribute("name", [&] { json_.String(listName); }); });
}

void JsonListing::EndList() { Close(); }

void JsonListing::BeginDevice(const DeviceEvent& device) {
  Open("hard_keys", [&] {
    json_.NumberAttribute("address", device.address);
    json_.Attribute("name", [&] { WriteLabel(json_, device.name, open_.back().errors); });
    json_.Attribute("icons", [&] {
      json_.Object([&] {
        json_.Attribute("unselected", [&] { WriteIcon(device.screen.unselectedIcon); });
        json_.Attribute("selected", [&] { WriteIcon(device.screen.selectedIcon); });
      });
    });
  });
}

// A device's hard keys are done: its panels follow.
void JsonListing::OpenPanels() {
  Node& device = open_.back();
  if (device.devicePanelsOpen) return;
  json_.ArrayEnd();
  json_.AttributeBegin("panels");
  json_.ArrayBegin();
  device.devicePanelsOpen = true;
}

void JsonListing::EndDevice() {
  OpenPanels();
  Close();
}

void JsonListing::BeginHardKey(const HardKeyEvent& key) {
  Open("actions", [&] {
    json_.Attribute("key", [&] { json_.String(key.keyName); });
    if (key.labelled) {
      json_.Attribute("label", [&] { WriteLabel(json_, key.label, open_.back().errors); });
    }
    json_.NumberAttribute("action_list", key.actionList);
  });
}

void JsonListing::EndHardKey() { Close(); }

void JsonListing::BeginPanel(const PanelEvent& panel) {
  OpenPanels();
  Open("children", [&] {
    json_.NumberAttribute("address", panel.address);
    json_.Attribute("name", [&] { WriteLabel(json_, panel.name, open_.back().errors); });
    json_.Attribute("hidden", [&] { json_.Bool(panel.hidden); });
  });
}

void JsonListing::EndPanel() { Close(); }

void JsonListing::BeginFrame(const FrameEvent& frame) {
  Open("children", [&] {
    json_.Attribute("type", [&] { json_.String("frame"); });
    json_.NumberAttribute("address", frame.address);
    WritePlacement(json_, frame.placement);
    const FrameScreen& screen = frame.screen;
    json_.Attribute("name", [&] { WriteLabelText(json_, screen.name.label); });
    json_.Attribute("icon", [&] { WriteIcon(screen.icon); });
    json_.NumberAttribute("font_size", screen.fontSize);
    json_.NumberAttribute("text_options", screen.textOptions);
    json_.Attribute("colours", [&] { WriteColoursJson(json_, screen.colours); });
  });
}

void JsonListing::EndFrame() { Close(); }

void JsonListing::BeginButton(const ButtonEvent& button) {
  Open("actions", [&] {
    json_.Attribute("type", [&] { json_.String("button"); });
    json_.NumberAttribute("address", button.address);
    WritePlacement(json_, button.placement);
    json_.Attribute("name", [&] { WriteLabel(json_, button.name, open_.back().errors); });
    json_.Attribute("has_ir_code", [&] { json_.Bool(button.hasIrCode); });
    json_.NumberAttribute("action_list", button.actionList);
    for (const std::uint32_t icon : button.screen.icons) NoteIcon(icon);
    WriteButtonScreenJson(json_, button.screen);
  });
}

void JsonListing::EndButton() { Close(); }

void JsonListing::UnknownChild(const UnknownChildEvent& child) {
  json_.Object([&] {
    json_.Attribute("type", [&] { json_.String("unknown"); });
    json_.NumberAttribute("kind", child.kind);
    json_.NumberAttribute("address", child.record);
    WriteValues(json_, child.firstValue, child.secondValue);
    WriteErrors(json_,
                std::vector<std::string>(static_cast<std::size_t>(child.readErrors), kReadError));
  });
}

void JsonListing::OtherAction(const OtherActionEvent& action) {
  WriteOtherActionJson(json_, image_, layout_,
                       {action.type, action.firstValue, action.secondValue});
}

void JsonListing::IrCode(const IrCodeEvent& code) {
  json_.Object([&] {
    json_.NumberAttribute("type", 1);
    json_.Attribute("name", [&] { json_.String("ir code"); });
    json_.Attribute("ir_code", [&] {
      WriteIrCodeJson(json_, code.record, code.decodes, code.decodeCount, code.shortFormError,
                      true);
    });
  });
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
  json_.ArrayEnd();
  WriteErrors(json_, open_.front().errors);
  json_.Attribute("icons", [&] {
    json_.Array([&] {
      for (const Icon& icon : icons_.Icons()) {
        WriteIconJson(json_, icon);
      }
    });
  });
  json_.Attribute("stopped", [&] {
    if (stopped_ != nullptr) {
      json_.String(stopped_);
    } else {
      json_.Null();
    }
  });
  json_.ObjectEnd();
  json_.Flush();
  writer_.Text() += '\n';
}
