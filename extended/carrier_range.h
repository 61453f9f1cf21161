#pragma once
// The carriers a row of the protocol table accepts, as the bounds of the
// code's own carrier figure (kHz, a float): two comparisons where the row's
// rule takes a product and a difference in double.
#include "extended/protocol_table.h"

struct CarrierRange {
  enum class Kind : unsigned char { kAny, kRange, kAsk };
  Kind kind = Kind::kAsk;  // kAsk: the row's own rule decides
  float lowKHz = 0;        // kRange: lowKHz..highKHz, both accepted
  float highKHz = 0;
};

// Exactly the carriers protocol.AcceptsCarrier accepts (its rule accepts
// an interval of them: a tolerance around a carrier or a range).
CarrierRange AcceptedCarriers(const ExtendedProtocol& protocol);

inline bool Accepts(const CarrierRange& range, const ExtendedProtocol& protocol, float carrierKHz) {
  switch (range.kind) {
    case CarrierRange::Kind::kAny:
      return true;
    case CarrierRange::Kind::kRange:
      return carrierKHz >= range.lowKHz && carrierKHz <= range.highKHz;
    case CarrierRange::Kind::kAsk:
      break;
  }
  return protocol.AcceptsCarrier(carrierKHz);
}
