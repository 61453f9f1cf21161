#include "output/decode_text.h"

#include "ircode/number_text.h"
#include "output/extended_decode_text.h"

// The blanks around error words, the double blank before most EFCs, the
// single one before Panasonic's and the "?" of uncertain EFCs are those of
// the listing as it has always been printed.

namespace {

void AppendEfc(std::string& text, const char* label, int efc) {
  text += label;
  AppendZeroPadded(text, static_cast<std::uint64_t>(efc), 3);
}

void AppendDeviceFunction(std::string& text, const Decode& decode) {
  text += ':';
  AppendDecimal(text, decode.device);
  text += ':';
  AppendDecimal(text, decode.function);
}

void AppendErrorWord(std::string& text, const Decode& decode, int digits = 1) {
  if (!decode.hasErrorWord) return;
  text += " Error 0x";
  AppendHex(text, decode.errorWord, digits);
  text += ' ';
}

void AppendProtocol(std::string& text, const Decode& decode) {
  text += "\t(";
  AppendProtocolName(decode, text);
  text += ')';
}

// Long pulse-distance frames.

void AppendPanasonic(const Decode& decode, std::string& text) {
  if (decode.hasErrorWord) {
    text += " Error ";
    AppendHex(text, decode.errorWord >> 32, 4);
    AppendHex(text, decode.errorWord & 0xFFFFFFFFu, 8);
    text += ' ';
  }
  text += ':';
  AppendDecimal(text, decode.device);
  if (decode.subdevice != 0) {
    text += '.';
    AppendDecimal(text, decode.subdevice);
  }
  text += ':';
  AppendDecimal(text, decode.function);
  AppendEfc(text, " EFC = ", decode.efc[0]);
}

void AppendNec(const Decode& decode, std::string& text) {
  if (decode.unit != kNoNumber) {
    text += " Unit=";
    AppendDecimal(text, decode.unit);
    text += ' ';
  } else {
    AppendErrorWord(text, decode);
  }
  text += ':';
  AppendDecimal(text, decode.device);
  if (decode.subdevice != 255 - decode.device) {
    text += '.';
    AppendDecimal(text, decode.subdevice);
  }
  text += ':';
  AppendDecimal(text, decode.function);
  AppendEfc(text, "  EFC=", decode.efc[0]);
}

void AppendOldPanasonic(const Decode& decode, std::string& text) {
  AppendErrorWord(text, decode);
  AppendDeviceFunction(text, decode);
  if (decode.efcCount == 1) {
    AppendEfc(text, "  EFC=", decode.efc[0]);
  } else {
    AppendEfc(text, "  EFC = ", decode.efc[0]);
    AppendEfc(text, " ? ", decode.efc[1]);
    AppendEfc(text, " ? ", decode.efc[2]);
  }
}

void AppendS42(const Decode& decode, std::string& text) {
  if (decode.hasErrorWord) {
    text += " Error 0x";
    AppendHex(text, decode.errorWord >> 32, 3);
    AppendHex(text, decode.errorWord & 0xFFFFFFFFu, 8);
    text += ' ';
  }
  AppendDeviceFunction(text, decode);
  AppendEfc(text, "  EFC=", decode.efc[0]);
}

void AppendS24(const Decode& decode, std::string& text) {
  AppendDeviceFunction(text, decode);
  AppendEfc(text, "  ?EFC = ", decode.efc[0]);
  text += '\n';  // the S24 piece has always ended its line itself
}

void AppendRcaEmerson(const Decode& decode, std::string& text) {
  AppendErrorWord(text, decode);
  AppendDeviceFunction(text, decode);
  if (decode.Row().Has(kWideEfcGap)) text += ' ';
  AppendEfc(text, "  ?EFC = ", decode.efc[0]);
}

// Short pulse-distance frames: the EFC of some is certain, of others not;
// X10 shows none.
void AppendShortFrame(const Decode& decode, std::string& text, bool certainEfc) {
  AppendErrorWord(text, decode, decode.Row().errorWordDigits);
  text += ':';
  if (decode.device != kNoNumber) AppendDecimal(text, decode.device);
  text += ':';
  AppendDecimal(text, decode.function);
  if (decode.efcCount == 0) return;
  text += certainEfc ? "  EFC=" : "  ?EFC=";
  AppendZeroPadded(text, decode.efc[0], 3);
  if (decode.backHalf) text += " back half";
}

// Pulse-width, phase and four-level frames.

void AppendSony(const Decode& decode, std::string& text) {
  text += ':';
  if (decode.device != kNoNumber) {
    AppendDecimal(text, decode.device);
    if (decode.subdevice != kNoNumber) {
      text += '.';
      AppendDecimal(text, decode.subdevice);
    }
  }
  text += ':';
  AppendDecimal(text, decode.function);
  if (decode.efcCount == 0) return;  // a frame too short for a device
  text += "  EFC = ";
  AppendZeroPadded(text, decode.efc[0], 3);
  text += " ? ";
  AppendZeroPadded(text, decode.efc[1], 3);
}

void AppendRc5(const Decode& decode, std::string& text) {
  AppendDeviceFunction(text, decode);
  if (decode.toggle) text += " ODD";
  text += "  ?EFC ";
  for (int i = 0; i < 4; ++i) {
    if (i > 0) text += " ? ";
    AppendZeroPadded(text, decode.efc[i], 3);
  }
}

// The bits as one hexadecimal number, the first decoded bit least
// significant, in whole bytes below the top one.
void AppendPhaseBits(const Decode& decode, std::string& text) {
  const int topByte = (decode.bitCount - 1) / 8;
  text += "\tSome kind of phase encoding, ";
  AppendDecimal(text, decode.bitCount);
  text += " bits, LSB value = 0x";
  AppendHex(text, (decode.bits >> (8 * topByte)) & 0xFF);
  for (int i = topByte - 1; i >= 0; --i) AppendHex(text, (decode.bits >> (8 * i)) & 0xFF, 2);
}

void AppendFurby(const Decode& decode, std::string& text) {
  text += "::0x";
  AppendHex(text, static_cast<std::uint64_t>(decode.function));
}

// A library decode stands on a line of its own, two tabs in: its protocol,
// then each number it reported, the EFCs of its command codes and its text.
void AppendLibrary(const Decode& decode, std::string& text) {
  text += "\t\t(";
  text += decode.libraryProtocol;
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
// the device, the subdevice where the form has one (not where the protocol
// hides a complement of the device), and the function.
void AppendShortForm(const Decode& decode, std::string& text) {
  text += ':';
  AppendDecimal(text, decode.device);
  const bool hidden = decode.Row().Has(kHidesComplement) && decode.subdevice == 255 - decode.device;
  if (decode.subdevice != kNoNumber && !hidden) {
    text += '.';
    AppendDecimal(text, decode.subdevice);
  }
  text += ':';
  AppendDecimal(text, decode.function);
}

}  // namespace

void AppendDecodeText(const Decode& decode, std::string& text) {
  const PrintForm form = decode.Form();
  if (form == PrintForm::kLibrary) {
    AppendLibrary(decode, text);
    return;
  }
  if (form == PrintForm::kPhaseBits) {
    AppendPhaseBits(decode, text);
    return;
  }
  if (form == PrintForm::kExtended) {
    AppendExtendedDecodeText(decode, text);
    return;
  }
  AppendProtocol(text, decode);
  switch (form) {
    case PrintForm::kPanasonic:
      return AppendPanasonic(decode, text);
    case PrintForm::kNec:
      return AppendNec(decode, text);
    case PrintForm::kOldPanasonic:
      return AppendOldPanasonic(decode, text);
    case PrintForm::kS42:
      return AppendS42(decode, text);
    case PrintForm::kS24:
      return AppendS24(decode, text);
    case PrintForm::kRcaEmerson:
      return AppendRcaEmerson(decode, text);
    case PrintForm::kDeviceCommand:
    case PrintForm::kJerrold:
      return AppendShortFrame(decode, text, true);
    case PrintForm::kS16b:
    case PrintForm::kJvcA:
    case PrintForm::kDenonSharp:
    case PrintForm::kX10:
      return AppendShortFrame(decode, text, false);
    case PrintForm::kSony:
      return AppendSony(decode, text);
    case PrintForm::kRc5:
      return AppendRc5(decode, text);
    case PrintForm::kFurby:
      return AppendFurby(decode, text);
    case PrintForm::kShortForm:
      return AppendShortForm(decode, text);
    case PrintForm::kLibrary:
    case PrintForm::kPhaseBits:
    case PrintForm::kExtended:
      return;  // printed above
  }
}
