#pragma once
// What the JSON listing adds for the screen and the setup around it: icons by
// their record address, colours both as stored and as the screen shows them,
// the header's fields, the timers, and what an action other than an IR code
// does.
#include <cstdint>
#include <string>
#include <vector>

#include "config/action_meaning.h"
#include "config/config_image.h"
#include "config/file_header.h"
#include "config/icon_reader.h"
#include "config/record_layout.h"
#include "config/screen_colours.h"
#include "config/screen_records.h"
#include "config/timer_list.h"
#include "output/json_writer.h"

// A label read for its text only, without errors: a glyph by its name,
// null for none or one past the loaded bytes.
void WriteLabelText(JsonWriter& json, const Label& label);
// "errors": the texts given, in order.
void WriteErrors(JsonWriter& json, const std::vector<std::string>& errors);
// "values": two raw values of a record.
void WriteValues(JsonWriter& json, std::uint32_t first, std::uint32_t second);
// {"raw", "foreground", "background"}: the stored value, then "#rrggbb".
void WriteColoursJson(JsonWriter& json, const ElementColours& colours);
// A button's members for the screen: its ID tag, font size, text options,
// whether it is active, and its "icons" and "colours" (raw, foreground and
// background) as arrays of its four states in the order inactive
// unselected, inactive selected, active unselected, active selected.
void WriteButtonScreenJson(JsonWriter& json, const ButtonScreen& screen);
// An action other than an IR code: its type, name, two raw values and what
// it means.
void WriteOtherActionJson(JsonWriter& json, const ConfigImage& image, const RecordLayout& layout,
                          const ActionValues& action);
// "looks_like_ccf", "header" and "timers", as attributes of the document.
void WriteHeaderJson(JsonWriter& json, const ConfigImage& image, const RecordLayout& layout,
                     const HeaderFields& header);
// One element of the "icons" array, with its fault as an error.
void WriteIconJson(JsonWriter& json, const Icon& icon);
// The most bytes WriteIconJson writes for the icon.
std::uint64_t IconJsonBytes(const Icon& icon);
