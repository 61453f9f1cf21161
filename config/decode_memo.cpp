#include "config/decode_memo.h"

#include <algorithm>

// A decode made afresh and given the packed fields equals the one packed
// when everything else about it is as a fresh decode has it.
bool DecodeMemo::Plain(const Decode& decode) {
  return decode.libraryProtocol.empty() && decode.miscText.empty() && decode.extraText.empty() &&
         decode.extendedName[0] == '\0' && !decode.deviceIsDefault && !decode.subdeviceIsDefault &&
         !decode.functionIsDefault && decode.parameters.empty();
}

void DecodeMemo::Reserve(std::size_t records, std::size_t decodes) {
  spans_.reserve(records);
  packed_.reserve(decodes);
}

void DecodeMemo::Add(const Decode* decodes, std::size_t count) {
  *added_ = {packed_.size(), count};
  for (std::size_t i = 0; i < count; ++i) {
    const Decode& decode = decodes[i];
    PackedDecode packed{};
    packed.device = decode.device;
    packed.subdevice = decode.subdevice;
    packed.function = decode.function;
    packed.unit = decode.unit;
    packed.errorWord = decode.errorWord;
    packed.bits = decode.bits;
    packed.bitCount = decode.bitCount;
    packed.whole = -1;
    packed.protocol = decode.protocol;
    packed.source = decode.source;
    packed.efcCount = decode.efcCount;
    std::copy(decode.efc, decode.efc + 4, packed.efc);
    packed.hasErrorWord = decode.hasErrorWord;
    packed.toggle = decode.toggle;
    packed.backHalf = decode.backHalf;
    if (!Plain(decode)) {
      packed.whole = static_cast<std::int32_t>(whole_.size());
      whole_.push_back(decode);
    }
    packed_.push_back(packed);
  }
}

bool DecodeMemo::Find(std::uint32_t address, std::vector<Decode>& decodes) {
  const auto [found, added] = spans_.try_emplace(address, Span{0, 0});
  if (added) {
    added_ = &found->second;
    return false;
  }
  decodes.clear();
  const PackedDecode* packed = packed_.data() + found->second.first;
  for (std::size_t i = 0; i < found->second.count; ++i, ++packed) {
    if (packed->whole >= 0) {
      decodes.push_back(whole_[static_cast<std::size_t>(packed->whole)]);
      continue;
    }
    Decode& decode = decodes.emplace_back();
    decode.device = packed->device;
    decode.subdevice = packed->subdevice;
    decode.function = packed->function;
    decode.unit = packed->unit;
    decode.errorWord = packed->errorWord;
    decode.bits = packed->bits;
    decode.bitCount = packed->bitCount;
    decode.protocol = packed->protocol;
    decode.source = packed->source;
    decode.efcCount = packed->efcCount;
    std::copy(packed->efc, packed->efc + 4, decode.efc);
    decode.hasErrorWord = packed->hasErrorWord;
    decode.toggle = packed->toggle;
    decode.backHalf = packed->backHalf;
  }
  return true;
}
