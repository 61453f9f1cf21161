#pragma once
// Pieces that the export writers share.
#include <cstdint>
#include <string>
#include <vector>

#include "export/export_model.h"
#include "export/export_names.h"

// A device as notes name it: LIST "DEVICE", with the name the format would
// give (the list left out when empty).
std::string DeviceNote(const ExportDevice& device, const NameRules& rules);

// A note or file comment on a code: LIST "DEVICE" "SIGNAL" (code ADDRESS):
// TEXT, with the names the format would give (the list left out when empty)
// and the record's address in 8 hexadecimal digits, or the origin of a code
// given to decode in its place ("line 3"); on one line.
std::string CodeNote(const ExportDevice& device, const ExportSignal& signal, const NameRules& rules,
                     const std::string& text);

// The note on a code left out of an export for the given reason.
std::string LeftOutNote(const ExportDevice& device, const ExportSignal& signal,
                        const NameRules& rules, const std::string& reason);

// The decode of a code that the exports go by: its best that is not the
// library's (the first extended one, else the first built-in or short-form
// one), none when it has none.
const Decode* ExportedDecode(const std::vector<Decode>& decodes);

// Why no format can send the code, or "" when a format may.
std::string ReasonNoFormatSends(const ExportSignal& signal);

// The carrier rounded to whole hertz (saturated to the range of the result;
// learned carriers lie far below 2^32 Hz).
std::uint32_t RoundedHz(double carrierHz);
