#include "output/decode_text.h"

#include <cstring>
#include <string_view>

#include "ircode/number_text.h"
#include "output/extended_decode_text.h"

// The blanks around error words, the double blank before most EFCs, the
// single one before Panasonic's and the "?" of uncertain EFCs are those of
// the listing as it has always been printed.

namespace {

// A built-in or short-form decode's piece, put together in a buffer of its
// own and added to the listing's text at once: a piece is a dozen short
// parts, each of which would be an append of its own.
class PieceText {
 public:
  explicit PieceText(std::string& text) : text_(text) {}
  PieceText(const PieceText&) = delete;
  PieceText& operator=(const PieceText&) = delete;

  PieceText& operator+=(char c) {
    if (at_ == End()) Flush();
    *at_++ = c;
    return *this;
  }
  PieceText& operator+=(std::string_view part) {
    if (part.size() > static_cast<std::size_t>(End() - at_)) {
      Flush();
      if (part.size() > sizeof buffer_) {
        text_.append(part.data(), part.size());
        return *this;
      }
    }
    std::memcpy(at_, part.data(), part.size());
    at_ += part.size();
    return *this;
  }
  // Room for a number's text (kNumberTextRoom bytes) at the returned place;
  // Wrote takes the end of what was written there.
  char* NumberRoom() {
    if (static_cast<std::size_t>(End() - at_) < kNumberTextRoom) Flush();
    return at_;
  }
  void Wrote(char* end) { at_ = end; }
  // Adds what was put together to the text.
  void Flush() {
    text_.append(buffer_, static_cast<std::size_t>(at_ - buffer_));
    at_ = buffer_;
  }

 private:
  char* End() { return buffer_ + sizeof buffer_; }

  std::string& text_;
  char buffer_[160];
  char* at_ = buffer_;
};

// The numbers written into a piece, besides those appended to a text.
using ::AppendDecimal;
using ::AppendHex;
using ::AppendZeroPadded;

void AppendDecimal(PieceText& text, std::int64_t value) {
  text.Wrote(WriteDecimal(text.NumberRoom(), value));
}

void AppendZeroPadded(PieceText& text, std::uint64_t value, int width) {
  text.Wrote(WriteZeroPadded(text.NumberRoom(), value, width));
}

void AppendHex(PieceText& text, std::uint64_t value, int minDigits = 1) {
  text.Wrote(WriteHex(text.NumberRoom(), value, minDigits));
}

void AppendEfc(PieceText& text, std::string_view label, int efc) {
  text += label;
  AppendZeroPadded(text, static_cast<std::uint64_t>(efc), 3);
}

void AppendDeviceFunction(PieceText& text, const Decode& decode) {
  text += ':';
  AppendDecimal(text, decode.device);
  text += ':';
  AppendDecimal(text, decode.function);
}

void AppendErrorWord(PieceText& text, const Decode& decode, int digits = 1) {
  if (!decode.hasErrorWord) return;
  text += " Error 0x";
  AppendHex(text, decode.errorWord, digits);
  text += ' ';
}

// "\t(NAME)" of a built-in or short-form decode: its protocol's name, with
// the bit count where the protocol is named by it (as AppendProtocolName).
void AppendProtocol(PieceText& text, const Decode& decode) {
  const ProtocolRow& row = decode.Row();
  text += "\t(";
  text += std::string_view(row.name);
  if (row.Has(kNamedByBitCount)) AppendDecimal(text, decode.bitCount);
  text += ')';
}

// Long pulse-distance frames.

void AppendPanasonic(const Decode& decode, PieceText& text) {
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

void AppendNec(const Decode& decode, PieceText& text) {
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

void AppendOldPanasonic(const Decode& decode, PieceText& text) {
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

void AppendS42(const Decode& decode, PieceText& text) {
  if (decode.hasErrorWord) {
    text += " Error 0x";
    AppendHex(text, decode.errorWord >> 32, 3);
    AppendHex(text, decode.errorWord & 0xFFFFFFFFu, 8);
    text += ' ';
  }
  AppendDeviceFunction(text, decode);
  AppendEfc(text, "  EFC=", decode.efc[0]);
}

void AppendS24(const Decode& decode, PieceText& text) {
  AppendDeviceFunction(text, decode);
  AppendEfc(text, "  ?EFC = ", decode.efc[0]);
  text += '\n';  // the S24 piece has always ended its line itself
}

void AppendRcaEmerson(const Decode& decode, PieceText& text) {
  AppendErrorWord(text, decode);
  AppendDeviceFunction(text, decode);
  if (decode.Row().Has(kWideEfcGap)) text += ' ';
  AppendEfc(text, "  ?EFC = ", decode.efc[0]);
}

// Short pulse-distance frames: the EFC of some is certain, of others not;
// X10 shows none.
void AppendShortFrame(const Decode& decode, PieceText& text, bool certainEfc) {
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

void AppendSony(const Decode& decode, PieceText& text) {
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

void AppendRc5(const Decode& decode, PieceText& text) {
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
void AppendPhaseBits(const Decode& decode, PieceText& text) {
  const int topByte = (decode.bitCount - 1) / 8;
  text += "\tSome kind of phase encoding, ";
  AppendDecimal(text, decode.bitCount);
  text += " bits, LSB value = 0x";
  AppendHex(text, (decode.bits >> (8 * topByte)) & 0xFF);
  for (int i = topByte - 1; i >= 0; --i) AppendHex(text, (decode.bits >> (8 * i)) & 0xFF, 2);
}

void AppendFurby(const Decode& decode, PieceText& text) {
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
void AppendShortForm(const Decode& decode, PieceText& text) {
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

// A built-in or short-form decode's piece after its protocol.
void AppendFields(PrintForm form, const Decode& decode, PieceText& text) {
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

}  // namespace

void AppendDecodeText(const Decode& decode, std::string& text) {
  const PrintForm form = decode.Form();
  if (form == PrintForm::kLibrary) {
    AppendLibrary(decode, text);
    return;
  }
  if (form == PrintForm::kExtended) {
    AppendExtendedDecodeText(decode, text);
    return;
  }
  PieceText piece(text);
  if (form == PrintForm::kPhaseBits) {
    AppendPhaseBits(decode, piece);
  } else {
    AppendProtocol(piece, decode);
    AppendFields(form, decode, piece);
  }
  piece.Flush();
}
