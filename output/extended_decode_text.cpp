/*
 * Builds the text of an extended decode; the ExtendedDecode overload converts to a Decode first,
 * so both take the same path through AppendNumber.
 */
#include "output/extended_decode_text.h"

#include "decoders/extended_decodes.h"
#include "ircode/number_text.h"

namespace {

// Absent fields (kNoNumber) and defaults add nothing, not even the blank: D=4 with a default S of
// 251 gives just " D=4".
void AppendNumber(std::string& text, const char* name, std::int64_t value, bool isDefault) {
  if (value == kNoNumber || isDefault) return;
  text += ' ';
  text += name;
  text += '=';
  AppendDecimal(text, value);
}

}  // namespace

void AppendExtendedDecodeText(const Decode& decode, std::string& text) {
  text += '\t';
  text += decode.extendedName;
  AppendNumber(text, "D", decode.device, decode.deviceIsDefault);
  AppendNumber(text, "S", decode.subdevice, decode.subdeviceIsDefault);
  AppendNumber(text, "F", decode.function, decode.functionIsDefault);
  for (const DecodeParameter& parameter : decode.parameters) {
    AppendNumber(text, parameter.name, parameter.value, parameter.isDefault);
  }
}

void AppendExtendedDecodeText(const ExtendedDecode& decode, std::string& text) {
  AppendExtendedDecodeText(DecodeOfExtended(decode), text);
}
