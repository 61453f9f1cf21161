/*
 * Turns decoded records of a remote's configuration (labels, colours, button screens, actions,
 * header, timers, icons) into JSON through the JsonWriter the caller hands in. Some functions
 * write one complete value, such as a label or an action; others add members to an object the
 * caller must already have open, such as the header or a button's screen. The header leads to the
 * timers, each timer to its start and end actions, and each action to the meaning DescribeAction
 * finds for it. Most output goes through the writer's nested Attribute, Object and Array calls,
 * while frequent short runs are formatted in place with a JsonPiece in a room of fixed size.
 * Nothing is kept here between calls, so the order of the document is the order of the calls.
 */
#include "output/json_screen.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "config/file_format.h"
#include "config/screen_format.h"
#include "ircode/base64.h"
#include "output/json_piece.h"

namespace {

// The names of the action types that the remote knows.
const char* ActionTypeName(std::uint8_t type) {
  // kActionTypeMarantzJump has no case here, so such an action gets a null name, although
  // WriteMeaning still describes it as a jump. The null pointer for other types reaches
  // WriteStringOrNull, which turns it into JSON null.
  switch (type) {
    case kActionTypeIrCode:
      return "ir code";
    case kActionTypeButtonAlias:
      return "button alias";
    case kActionTypeJump:
      return "jump to panel";
    case kActionTypeDelay:
      return "delay";
    case kActionTypeKeyAlias:
      return "hard-key alias";
    case kActionTypeDeviceAlias:
      return "device alias";
    case kActionTypeTimer:
      return "timer";
    case kActionTypeBeep:
      return "beep";
    default:
      return nullptr;
  }
}

void WriteStringOrNull(JsonWriter& json, const char* text) {
  if (text != nullptr) {
    json.String(text);
  } else {
    json.Null();
  }
}

// A device, panel or button an action names: its address as stored, and its
// name when the record lies within the file.
void WriteTarget(JsonWriter& json, const char* role, const ActionTarget& target) {
  // The address is written even when the record lies outside the file, so a reader can still see
  // where the action pointed.
  json.Attribute(role, [&] {
    json.Object([&] {
      json.NumberAttribute("address", target.address);
      json.Attribute("in_file", [&] { json.Bool(target.inFile); });
      json.Attribute("name", [&] {
        if (target.inFile) {
          WriteLabelText(json, target.name);
        } else {
          json.Null();
        }
      });
    });
  });
}

// Adds members to the "meaning" object that WriteOtherActionJson has opened. A type without a case
// adds none and leaves that object empty; its raw numbers still stand in "type" and "values".
void WriteMeaning(JsonWriter& json, const ActionMeaning& meaning) {
  switch (meaning.values.type) {
    case kActionTypeIrCode:
      json.NumberAttribute("ir_code", meaning.record);
      break;
    case kActionTypeButtonAlias:
      WriteTarget(json, "device", meaning.device);
      WriteTarget(json, "button", meaning.target);
      break;
    case kActionTypeJump:
    case kActionTypeMarantzJump:
      WriteTarget(json, "device", meaning.device);
      // A jump carries either "special" or "panel", not both: a special jump has no panel address
      // to show.
      if (meaning.special != SpecialJump::kNone) {
        json.Attribute("special", [&] { json.String(SpecialJumpName(meaning.special)); });
      } else {
        WriteTarget(json, "panel", meaning.target);
      }
      break;
    case kActionTypeDelay:
      json.NumberAttribute("milliseconds", meaning.delayMilliseconds);
      break;
    case kActionTypeKeyAlias:
      WriteTarget(json, "device", meaning.device);
      json.NumberAttribute("key_code", meaning.keyCode);
      json.Attribute("key", [&] { WriteStringOrNull(json, meaning.keyName); });
      break;
    case kActionTypeDeviceAlias:
      WriteTarget(json, "device", meaning.device);
      break;
    case kActionTypeTimer:
      json.NumberAttribute("timer", meaning.record);
      break;
    case kActionTypeBeep:
      json.NumberAttribute("milliseconds", meaning.beep.milliseconds);
      json.NumberAttribute("frequency_hz", meaning.beep.frequencyHz);
      json.NumberAttribute("duty_percent", meaning.beep.dutyPercent);
      break;
    default:
      break;
  }
}

// Bits 0 to 6 are the days, tested from the lowest up, so days = 0x05 lists DayName(0) and
// DayName(2). The weekly flag comes from the same byte but becomes a member of its own.
void WriteDays(JsonWriter& json, std::uint8_t days) {
  json.Attribute("days", [&] {
    json.Array([&] {
      for (int day = 0; day < 7; ++day) {
        if ((days >> day) & 1) json.String(DayName(day));
      }
    });
  });
  json.Attribute("weekly", [&] { json.Bool((days & kTimerWeekly) != 0); });
}

void WriteTimerTime(JsonWriter& json, const char* name, std::uint8_t days, std::uint16_t minutes,
                    const ConfigImage& image, const RecordLayout& layout,
                    const ActionValues& action) {
  json.Attribute(name, [&] {
    json.Object([&] {
      WriteDays(json, days);
      json.NumberAttribute("minutes", minutes);
      json.Attribute("action", [&] {
        // A timer end without an action gives null, which keeps it apart from an action of unknown
        // type, written as an object with a null name.
        if (action.type == kActionTypeNothing) {
          json.Null();
        } else {
          WriteOtherActionJson(json, image, layout, action);
        }
      });
    });
  });
}

// Whether the icon's record header was read in full, so that its size and
// encoding mean something.
bool EncodingKnown(const Icon& icon) {
  // Any other fault leaves the encoding known, so an icon can be faulty and still have its
  // encoding named.
  return icon.fault != IconFault::kPastTheEnd && icon.fault != IconFault::kSizeTooSmall &&
         icon.fault != IconFault::kUnknownType;
}

// An icon object's text besides its pixels, at most.
constexpr std::uint64_t kIconObjectBytes = 320;

// The longest colours object, and a button's members after its ID tag.
constexpr std::size_t kColoursRoom = 72;
// JsonPiece checks no bounds, so this must cover the longest text WriteButtonScreenJson can put.
// With four states it is 128 + 4 * (16 + 72) = 480 bytes; a new member there may need a larger
// room.
constexpr std::size_t kButtonScreenRoom = 128 + kButtonStates * (16 + kColoursRoom);
// An icon's fields before its pixels.
constexpr std::size_t kIconFieldsRoom = 160;

}  // namespace

// A glyph name wins over the text. The text is taken by its length, not up to a terminator, and is
// left unread when the label runs beyond the file; a label of length zero within it is an empty
// string, not null.
void WriteLabelText(JsonWriter& json, const Label& label) {
  if (label.glyphName != nullptr) {
    json.String(label.glyphName);
  } else if (label.text != nullptr && !label.beyondFile) {
    json.String1252(std::string_view(reinterpret_cast<const char*>(label.text), label.length));
  } else {
    json.Null();
  }
}

// The array is written even when there are no errors, as [].
void WriteErrors(JsonWriter& json, const std::vector<std::string>& errors) {
  json.Attribute("errors", [&] {
    json.Array([&] {
      for (const std::string& error : errors) json.String(error);
    });
  });
}

void WriteValues(JsonWriter& json, std::uint32_t first, std::uint32_t second) {
  json.Attribute("values", [&] {
    json.Array([&] {
      json.Number(first);
      json.Number(second);
    });
  });
}

// At its longest, with a raw value of ten digits, the object takes 64 bytes of the 72 in the room.
// Wrote must follow with the piece's end, as that tells the writer how much of the room was used.
void WriteColoursJson(JsonWriter& json, const ElementColours& colours) {
  JsonPiece piece(json.ValueRoom(kColoursRoom));
  piece.Colours(colours);
  json.Wrote(piece.End());
}

// Needs an open object. Colours are grouped by field here, with one entry per state in each array,
// unlike the single object of WriteColoursJson.
void WriteButtonScreenJson(JsonWriter& json, const ButtonScreen& screen) {
  json.Attribute("id_tag", [&] { WriteLabelText(json, screen.idTag.label); });
  // Members, in the room of one value: a comma where one is due.
  JsonPiece piece(json.ValueRoom(kButtonScreenRoom));
  // The piece puts its own commas from here on, so a member added in the middle must bring its
  // comma with it.
  piece.Put("\"font_size\":");
  piece.Number(screen.fontSize);
  piece.Put(",\"text_options\":");
  piece.Number(screen.textOptions);
  if (screen.active) {
    piece.Put(",\"active\":true");
  } else {
    piece.Put(",\"active\":false");
  }
  // Each of the four in the order of the states.
  const auto states = [&](const auto& write) {
    for (int state = 0; state < kButtonStates; ++state) {
      if (state != 0) piece.Put(",");
      write(state);
    }
  };
  const auto rgbs = [&](Rgb ElementColours::*member) {
    states([&](int state) {
      piece.Put("\"");
      piece.Rgb(screen.colours[state].*member);
      piece.Put("\"");
    });
  };
  piece.Put(",\"icons\":[");
  // Address 0 means no icon: icons of 4660, 0, 0, 0 give [4660,null,null,null], and the position
  // still tells the state.
  states([&](int state) { piece.DecimalOrNull(screen.icons[state], 0); });
  piece.Put("],\"colours\":{\"raw\":[");
  states([&](int state) { piece.Number(screen.colours[state].raw); });
  piece.Put("],\"foreground\":[");
  rgbs(&ElementColours::foregroundRgb);
  piece.Put("],\"background\":[");
  rgbs(&ElementColours::backgroundRgb);
  piece.Put("]}");
  json.Wrote(piece.End());
}

// Writes a whole object. The type and both stored values stay beside the meaning, so nothing is
// lost when the type is unknown.
void WriteOtherActionJson(JsonWriter& json, const ConfigImage& image, const RecordLayout& layout,
                          const ActionValues& action) {
  json.Object([&] {
    json.NumberAttribute("type", action.type);
    json.Attribute("name", [&] { WriteStringOrNull(json, ActionTypeName(action.type)); });
    WriteValues(json, action.firstValue, action.secondValue);
    json.Attribute("meaning", [&] {
      json.Object([&] { WriteMeaning(json, DescribeAction(image, layout, action)); });
    });
  });
}

// Adds "looks_like_ccf", "header" and "timers" side by side to the caller's open object.
void WriteHeaderJson(JsonWriter& json, const ConfigImage& image, const RecordLayout& layout,
                     const HeaderFields& header) {
  json.Attribute("looks_like_ccf", [&] { json.Bool(header.looksLikeCcf); });
  json.Attribute("header", [&] {
    json.Object([&] {
      json.NumberAttribute("version_address", header.versionField);
      json.Attribute("version", [&] { WriteLabelText(json, header.version); });
      json.Attribute("date", [&] {
        json.Object([&] {
          json.NumberAttribute("year", header.date.year);
          json.NumberAttribute("month", header.date.month);
          json.NumberAttribute("day", header.date.day);
          json.NumberAttribute("hour", header.date.hour);
          json.NumberAttribute("minute", header.date.minute);
          json.NumberAttribute("second", header.date.second);
        });
      });
      json.Attribute("model", [&] { json.String(header.model); });
      json.NumberAttribute("screen_width", header.screenWidth);
      json.NumberAttribute("screen_height", header.screenHeight);
      json.NumberAttribute("attributes_position", header.attributesPosition);
      json.NumberAttribute("attributes", header.attributes);
      json.NumberAttribute("timer_list", header.timerList);
      json.NumberAttribute("macro_panel", header.macroPanel);
      json.NumberAttribute("crc_position", header.crcPosition);
      json.Attribute("crc", [&] {
        // Without a stored CRC in the file there is nothing to compare, so the whole member is
        // null instead of a false "matches".
        if (header.crcInFile) {
          json.Object([&] {
            json.NumberAttribute("stored", header.storedCrc);
            json.NumberAttribute("computed", header.computedCrc);
            json.Attribute("matches", [&] { json.Bool(header.CrcMatches()); });
          });
        } else {
          json.Null();
        }
      });
    });
  });
  const TimerList timers = ReadTimers(image, header);
  json.Attribute("timers", [&] {
    json.Object([&] {
      json.Attribute("timers", [&] {
        json.Array([&] {
          for (const Timer& timer : timers.timers) {
            json.Object([&] {
              json.NumberAttribute("address", timer.address);
              WriteTimerTime(json, "start", timer.startDays, timer.startMinutes, image, layout,
                             timer.startAction);
              WriteTimerTime(json, "end", timer.endDays, timer.endMinutes, image, layout,
                             timer.endAction);
            });
          }
        });
      });
      // Errors met while reading the list stand beside the timers that were read, so a damaged
      // list still shows those.
      WriteErrors(json, timers.errors);
    });
  });
}

void WriteIconJson(JsonWriter& json, const Icon& icon) {
  // In one piece: a file may hold thousands of icon fields that lead
  // nowhere. The error is plain ASCII of this program's own.
  JsonPiece piece(json.ValueRoom(kIconFieldsRoom));
  // With five numbers of ten digits and an encoding name of 31 characters, this run takes 151
  // bytes, within the room of 160. It stops right after "pixels":, so the object stays unfinished
  // until the Text call below, and no other value may be written in between.
  piece.Put("{\"address\":");
  piece.Number(icon.address);
  piece.Put(",\"size\":");
  piece.Number(icon.size);
  piece.Put(",\"width\":");
  piece.Number(icon.width);
  piece.Put(",\"height\":");
  piece.Number(icon.height);
  piece.Put(",\"type\":");
  piece.Number(icon.type);
  piece.Put(",\"encoding\":");
  if (EncodingKnown(icon)) {
    piece.Put("\"");
    piece.PutName(IconEncodingName(icon.encoding));
    piece.Put("\"");
  } else {
    piece.Put("null");
  }
  piece.Put(",\"pixels\":");
  json.Wrote(piece.End());
  // Pixels have no fixed limit, so the rest is built in the writer's scratch string and not in the
  // room.
  std::string& out = json.Scratch();
  if (icon.Good()) {
    out += '"';
    AppendBase64(icon.pixels, out);
    out += '"';
  } else {
    out += "null";
  }
  out += ",\"errors\":[";
  // Depends on faultReported, not on Good(): an icon whose fault is not marked as reported has
  // null pixels and an empty errors array.
  if (icon.faultReported) {
    out += '"';
    out += IconFaultMessage(icon);
    out += '"';
  }
  out += "]}";
  json.Text(out);
}

// An upper estimate, made without writing the icon. Base64 takes four characters for each started
// group of three bytes: 4 pixel bytes give (4 + 2) / 3 * 4 = 8, so 328 in all. The size is widened
// to 64 bits before the arithmetic.
std::uint64_t IconJsonBytes(const Icon& icon) {
  return kIconObjectBytes + (std::uint64_t{icon.pixels.size()} + 2) / 3 * 4;
}
