/*
 * Tells how a decode is printed and named, and picks the best of a code's decodes. The source is
 * looked at before the protocol row, because library and extended decodes carry their own names.
 */
#include "protocols/decode.h"

PrintForm Decode::Form() const {
  switch (source) {
    case DecodeSource::kBuiltIn:
      return Row().form;
    case DecodeSource::kLibrary:
      return PrintForm::kLibrary;
    case DecodeSource::kPronto:
      return PrintForm::kShortForm;
    case DecodeSource::kExtended:
      return PrintForm::kExtended;
  }
  return Row().form;
}

void AppendProtocolName(const Decode& decode, std::string& text) {
  if (decode.source == DecodeSource::kLibrary) {
    text += decode.libraryProtocol;
    return;
  }
  if (decode.source == DecodeSource::kExtended) {
    text += decode.extendedName;
    return;
  }
  const ProtocolRow& row = decode.Row();
  text += row.name;
  // A decode of the row "SONY" with bitCount 8 is named "SONY8".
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
    case DecodeSource::kExtended:
      return "extended";
  }
  return "builtin";
}

// Sources library, built-in, extended give 2; without the extended one the result is 0, even
// though that is the library's.
std::ptrdiff_t BestDecodeIndex(const Decode* decodes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (decodes[i].source == DecodeSource::kExtended) return static_cast<std::ptrdiff_t>(i);
  }
  return count != 0 ? 0 : -1;
}

// Library, then built-in gives the built-in one. An extended decode further on still wins, so the
// loop cannot stop at the first candidate.
const Decode* BestDecodeNotLibrary(const Decode* decodes, std::size_t count) {
  const Decode* first = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    if (decodes[i].source == DecodeSource::kExtended) return &decodes[i];
    if (first == nullptr && decodes[i].source != DecodeSource::kLibrary) first = &decodes[i];
  }
  return first;
}
