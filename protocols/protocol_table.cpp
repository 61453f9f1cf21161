/*
 * Expands the header's row list into a constant table indexed by protocol id.
 */
#include "protocols/protocol_table.h"

#include <iterator>

namespace {

#define CFGSHOW_PROTOCOL_ROW(id, name, form, deviceBits, subdeviceBits, functionBits, flags, \
                             errorWordDigits)                                                \
  {name, PrintForm::form, deviceBits, subdeviceBits, functionBits, flags, errorWordDigits},
constexpr ProtocolRow kRows[] = {CFGSHOW_PROTOCOL_ROWS(CFGSHOW_PROTOCOL_ROW)};
#undef CFGSHOW_PROTOCOL_ROW
static_assert(std::size(kRows) == protocol::kBuiltInCount, "a row for every id");

}  // namespace

const ProtocolRow& ProtocolOf(ProtocolId id) {
  // The 30 rows have ids 0 to 29; id 30, the first extended one, and those above it read as row
  // kExtended.
  return id < std::size(kRows) ? kRows[id] : kRows[protocol::kExtended];
}

std::size_t ProtocolCount() { return std::size(kRows); }
