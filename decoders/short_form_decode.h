#pragma once
// The decode of a short Pronto form (5000, 5001, 6000, 900A): its protocol's
// numbers, read once where a code is read (the walk, --decode) and attached
// to its decodes with the source pronto; whoever renders the code takes the
// form's carrier and bursts from that decode.
#include <cstdint>
#include <string>
#include <vector>

#include "ircode/pronto_short_forms.h"
#include "protocols/decode.h"

// Reads the words of a code whose format word is a short form's. Appends its
// decode and returns true; false with a short reason in error where the
// code breaks its form.
bool AddShortFormDecode(const std::vector<std::uint16_t>& words, std::vector<Decode>& decodes,
                        std::string& error);

// The first decode of a short form among the decodes; nullptr where there is
// none.
const Decode* ShortFormDecodeIn(const Decode* decodes, std::size_t count);

// The form's code, carrier and bursts, from its decode.
ShortFormCode ShortFormOf(const Decode& decode);
