/*
 * Turns the words of a short Pronto code into a Decode and back into a ShortFormCode, with one
 * table giving the protocol in both directions. The two sides share two conventions: the source
 * kPronto, by which the decode is found again, and the absent subdevice, negative in a code and
 * kNoNumber in a decode.
 */
#include "decoders/short_form_decode.h"

#include <iterator>

namespace {

// The protocol that each short form names.
struct FormProtocol {
  ShortFormProtocol form;
  ProtocolId protocol;
};
constexpr FormProtocol kFormProtocols[] = {
    {ShortFormProtocol::kRc5, protocol::kRc5},
    {ShortFormProtocol::kRc5x, protocol::kRc5x},
    {ShortFormProtocol::kRc6, protocol::kRc6},
    {ShortFormProtocol::kNec1, protocol::kNec1},
};

}  // namespace

bool AddShortFormDecode(const std::vector<std::uint16_t>& words, std::vector<Decode>& decodes,
                        std::string& error) {
  ShortFormCode code{};
  // Parsing comes before the append, so a code that breaks its form leaves the decodes as they
  // were.
  if (!ParseShortForm(words, code, error)) return false;
  Decode& decode = decodes.emplace_back();
  decode.source = DecodeSource::kPronto;
  for (const FormProtocol& entry : kFormProtocols) {
    if (entry.form == code.protocol) decode.protocol = entry.protocol;
  }
  decode.device = code.device;
  decode.subdevice = code.subdevice < 0 ? kNoNumber : code.subdevice;
  decode.function = code.function;
  return true;
}

const Decode* ShortFormDecodeIn(const Decode* decodes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (decodes[i].source == DecodeSource::kPronto) return &decodes[i];
  }
  return nullptr;
}

ShortFormCode ShortFormOf(const Decode& decode) {
  ShortFormCode code{};
  for (const FormProtocol& entry : kFormProtocols) {
    if (entry.protocol == decode.protocol) code.protocol = entry.form;
  }
  code.device = static_cast<int>(decode.device);
  code.subdevice = decode.subdevice == kNoNumber ? -1 : static_cast<int>(decode.subdevice);
  code.function = static_cast<int>(decode.function);
  return code;
}
