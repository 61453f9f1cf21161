#include "protocols/decode.h"

PrintForm Decode::Form() const {
  switch (source) {
    case DecodeSource::kBuiltIn:
      return Row().form;
    case DecodeSource::kLibrary:
      return PrintForm::kLibrary;
    case DecodeSource::kPronto:
      return PrintForm::kShortForm;
  }
  return Row().form;
}

void AppendProtocolName(const Decode& decode, std::string& text) {
  if (decode.source == DecodeSource::kLibrary) {
    text += decode.libraryProtocol;
    return;
  }
  const ProtocolRow& row = decode.Row();
  text += row.name;
  if (row.Has(kNamedByBitCount)) text += std::to_string(decode.bitCount);
}

std::string ProtocolName(const Decode& decode) {
  std::string name;
  AppendProtocolName(decode, name);
  return name;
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
