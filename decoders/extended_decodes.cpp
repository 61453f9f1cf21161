/*
 * Copies one extended match field by field into a fresh Decode; whatever is not assigned here,
 * such as the form and the EFC count, keeps its default.
 */
#include "decoders/extended_decodes.h"

Decode DecodeOfExtended(const ExtendedDecode& extended) {
  Decode decode;
  decode.source = DecodeSource::kExtended;
  decode.protocol = ExtendedProtocolId(extended.protocol);
  decode.extendedName = extended.name;
  decode.device = extended.device;
  decode.subdevice = extended.subdevice;
  decode.function = extended.function;
  decode.deviceIsDefault = extended.deviceIsDefault;
  decode.subdeviceIsDefault = extended.subdeviceIsDefault;
  decode.functionIsDefault = extended.functionIsDefault;
  // The count must not be negative: the cast would turn -1 into a huge size request.
  decode.parameters.reserve(static_cast<std::size_t>(extended.parameterCount));
  for (int i = 0; i < extended.parameterCount; ++i) {
    const ExtendedParameter& parameter = extended.parameters[i];
    decode.parameters.push_back({parameter.name, parameter.value, parameter.isDefault});
  }
  return decode;
}
