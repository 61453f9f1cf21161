#include "output/extended_decode_text.h"

#include "ircode/number_text.h"

namespace {

void AppendNumber(std::string& text, const char* name, std::int64_t value, bool isDefault) {
  if (value == kNoExtendedNumber || isDefault) return;
  text += ' ';
  text += name;
  text += '=';
  AppendDecimal(text, value);
}

}  // namespace

void AppendExtendedDecodeText(const ExtendedDecode& decode, std::string& text) {
  text += '\t';
  text += decode.name;
  AppendNumber(text, "D", decode.device, decode.deviceIsDefault);
  AppendNumber(text, "S", decode.subdevice, decode.subdeviceIsDefault);
  AppendNumber(text, "F", decode.function, decode.functionIsDefault);
  for (int i = 0; i < decode.parameterCount; ++i) {
    const ExtendedParameter& parameter = decode.parameters[i];
    AppendNumber(text, parameter.name, parameter.value, parameter.isDefault);
  }
}
