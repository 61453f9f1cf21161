#include "decoders/decode.h"

#include "decoders/decoder_support.h"
#include "ircode/number_text.h"
#include "ircode/pronto_short_forms.h"

void AppendDecodeText(const Decode& decode, std::string& text) {
  switch (decode.form) {
    case DecodeForm::kPanasonic:
    case DecodeForm::kNec:
    case DecodeForm::kOldPanasonic:
    case DecodeForm::kS42:
    case DecodeForm::kS24:
    case DecodeForm::kRcaEmerson:
      AppendLongFrameDecodeText(decode, text);
      return;
    case DecodeForm::kS16b:
    case DecodeForm::kDeviceCommand:
    case DecodeForm::kJvcA:
    case DecodeForm::kDenonSharp:
    case DecodeForm::kJerrold:
    case DecodeForm::kX10:
      AppendShortFrameDecodeText(decode, text);
      return;
    case DecodeForm::kSony:
    case DecodeForm::kRc5:
    case DecodeForm::kPhaseBits:
    case DecodeForm::kFurby:
      AppendPulseWidthPhaseDecodeText(decode, text);
      return;
    case DecodeForm::kLibrary:
      AppendLibraryDecodeText(decode, text);
      return;
    case DecodeForm::kShortForm:
      AppendShortFormDecodeText(decode, text);
      return;
  }
}

const char* DecodeSourceName(DecodeSource source) {
  switch (source) {
    case DecodeSource::kBuiltIn:
      return "builtin";
    case DecodeSource::kLibrary:
      return "library";
    case DecodeSource::kPronto:
      return "pronto";
  }
  return "builtin";
}

Decode ShortFormDecode(const ShortFormCode& code) {
  Decode decode;
  decode.source = DecodeSource::kPronto;
  decode.form = DecodeForm::kShortForm;
  decode.protocol = ShortFormName(code.protocol);
  decode.device = code.device;
  decode.subdevice = code.subdevice < 0 ? kNoNumber : code.subdevice;
  decode.function = code.function;
  return decode;
}

// A library decode stands on a line of its own, two tabs in: its protocol,
// then each number it reported, the EFCs of its command codes and its text.
void AppendLibraryDecodeText(const Decode& decode, std::string& text) {
  text += "\t\t(";
  text += decode.protocol;
  text += "):";
  if (decode.device != kNoNumber) AppendDecimal(text, decode.device);
  if (decode.subdevice != kNoNumber) {
    text += '.';
    AppendDecimal(text, decode.subdevice);
  }
  if (decode.function != kNoNumber) {
    text += ':';
    AppendDecimal(text, decode.function);
  }
  for (int i = 0; i < decode.efcCount; ++i) {
    text += i == 0 ? " EFC=" : " or ";
    AppendZeroPadded(text, decode.efc[i], 3);
  }
  if (!decode.miscText.empty()) {
    text += " {";
    text += decode.miscText;
    text += '}';
  }
  text += '\n';
}

// A short Pronto form, in the style of the built-in decodes: the protocol,
// the device, the subdevice where the form has one (for NEC1 only when it is
// not the complement of the device), and the function.
void AppendShortFormDecodeText(const Decode& decode, std::string& text) {
  text += "\t(";
  text += decode.protocol;
  text += "):";
  AppendDecimal(text, decode.device);
  const bool necComplement = decode.protocol == "NEC1" && decode.subdevice == 255 - decode.device;
  if (decode.subdevice != kNoNumber && !necComplement) {
    text += '.';
    AppendDecimal(text, decode.subdevice);
  }
  text += ':';
  AppendDecimal(text, decode.function);
}
