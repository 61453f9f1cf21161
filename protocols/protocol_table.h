#pragma once
// The IR protocols that a decode can name, as data: one row per protocol
// with the name the listing prints, the fields it carries and their widths,
// how its decode is printed and what else sets it apart. A protocol is the
// index of its row; code asks the row and never branches on the index, so
// that rows can come from data (the extended decoder set adds its own after
// the built-in ones).
#include <cstddef>
#include <cstdint>

using ProtocolId = std::uint16_t;

// How a built-in decode of the protocol is printed: one form per print
// sequence of the listing. A short Pronto form's decode and the library's
// have forms of their own whatever their protocol (Decode::Form()).
enum class PrintForm : std::uint8_t {
  kPanasonic,
  kNec,
  kOldPanasonic,
  kS42,
  kS24,
  kRcaEmerson,
  kS16b,
  kDeviceCommand,  // JVC1, s16, JVC2, s16a
  kJvcA,
  kDenonSharp,
  kJerrold,
  kX10,
  kSony,
  kRc5,
  kPhaseBits,
  kFurby,
  kLibrary,
  kShortForm,
  kExtended,
};

// What sets a protocol apart, beyond its fields.
enum ProtocolFlag : std::uint16_t {
  kToggleBit = 1 << 0,          // a field bit that flips with every press (RC5's "ODD")
  kBackHalf = 1 << 1,           // a second frame sends the bits inverted (Denon, Sharp)
  kHidesComplement = 1 << 2,    // a subdevice that complements the device is not printed
  kWideEfcGap = 1 << 3,         // one more blank before its EFC (RCA)
  kNamedByBitCount = 1 << 4,    // the printed name ends in the decode's bit count
  kNeverClaimed = 1 << 5,       // the library cannot claim it (the generic phase decode)
  kShortFormProtocol = 1 << 6,  // a short Pronto form names it
};

struct ProtocolRow {
  const char* name;  // as the listing prints it
  PrintForm form;
  // The widths in bits of the device, subdevice and function fields; 0 where
  // the protocol has no such field.
  std::uint8_t deviceBits;
  std::uint8_t subdeviceBits;
  std::uint8_t functionBits;
  std::uint16_t flags;
  // The least number of hexadecimal digits of a flagged decode's error word,
  // where its print form does not fix them.
  std::uint8_t errorWordDigits;

  bool Has(ProtocolFlag flag) const { return (flags & flag) != 0; }
};

// The rows of the built-in decoders, the short Pronto forms and the
// library, a line each: X(id, name as printed, print form, device bits,
// subdevice bits, function bits, flags, error word digits). A new protocol
// is one line here (and its decoder). SONY stands for every length without
// a row of its own; the library's row for every protocol it names itself.
#define CFGSHOW_PROTOCOL_ROWS(X)                                                  \
  X(kPanasonic, "PANASONIC", kPanasonic, 8, 8, 8, 0, 0)                           \
  X(kNec, "NEC", kNec, 8, 8, 8, kHidesComplement, 0)                              \
  X(kNec2, "NEC2", kNec, 8, 8, 8, kHidesComplement, 0)                            \
  X(kOldPanasonic, "Old Panasonic", kOldPanasonic, 5, 0, 6, 0, 0)                 \
  X(kS42, "s42", kS42, 13, 0, 8, 0, 0)                                            \
  X(kS24, "S24", kS24, 4, 0, 8, 0, 0)                                             \
  X(kRca, "RCA", kRcaEmerson, 4, 0, 8, kWideEfcGap, 0)                            \
  X(kEmerson, "Emerson", kRcaEmerson, 6, 0, 6, 0, 0)                              \
  X(kS16b, "s16b", kS16b, 4, 0, 8, 0, 4)                                          \
  X(kJvc1, "JVC1", kDeviceCommand, 8, 0, 8, 0, 4)                                 \
  X(kS16, "s16", kDeviceCommand, 8, 0, 8, 0, 4)                                   \
  X(kJvc2, "JVC2", kDeviceCommand, 8, 0, 8, 0, 4)                                 \
  X(kS16a, "s16a", kDeviceCommand, 8, 0, 8, 0, 4)                                 \
  X(kJvcA, "JVC-A", kJvcA, 8, 0, 8, 0, 4)                                         \
  X(kDenon, "DENON", kDenonSharp, 5, 0, 8, kBackHalf, 4)                          \
  X(kSharp, "SHARP", kDenonSharp, 5, 0, 8, kBackHalf, 4)                          \
  X(kJerrold, "JERROLD", kJerrold, 0, 0, 5, 0, 4)                                 \
  X(kX10, "X10IR", kX10, 0, 0, 5, 0, 3)                                           \
  X(kSony12, "SONY12", kSony, 5, 0, 7, 0, 0)                                      \
  X(kSony15, "SONY15", kSony, 8, 0, 7, 0, 0)                                      \
  X(kSony20, "SONY20", kSony, 5, 8, 7, 0, 0)                                      \
  X(kSony, "SONY", kSony, 0, 0, 8, kNamedByBitCount, 0)                           \
  X(kRc5, "RC5", kRc5, 5, 0, 6, kToggleBit | kShortFormProtocol, 0)               \
  X(kPhase, "phase", kPhaseBits, 0, 0, 0, kNeverClaimed, 0)                       \
  X(kFurby, "Furby", kFurby, 0, 0, 13, 0, 0)                                      \
  X(kRc5x, "RC5x", kShortForm, 5, 7, 6, kShortFormProtocol, 0)                    \
  X(kRc6, "RC6", kShortForm, 8, 0, 8, kShortFormProtocol, 0)                      \
  X(kNec1, "NEC1", kShortForm, 8, 8, 8, kHidesComplement | kShortFormProtocol, 0) \
  X(kLibrary, "", kLibrary, 0, 0, 0, 0, 0)                                        \
  X(kExtended, "", kExtended, 0, 0, 0, kNeverClaimed, 0)

namespace protocol {
#define CFGSHOW_PROTOCOL_ID(id, ...) id,
enum : ProtocolId { CFGSHOW_PROTOCOL_ROWS(CFGSHOW_PROTOCOL_ID) kBuiltInCount };
#undef CFGSHOW_PROTOCOL_ID
// The protocols of the extended decoder set follow, one id per row of its
// table (in the table's order); their decodes name themselves.
constexpr ProtocolId kFirstExtended = kBuiltInCount;
}  // namespace protocol

// The id of the extended set's row.
inline ProtocolId ExtendedProtocolId(std::int32_t row) {
  return static_cast<ProtocolId>(protocol::kFirstExtended + row);
}

// The row of a protocol; an id of the extended set reads as the row
// kExtended (its decodes carry their names).
const ProtocolRow& ProtocolOf(ProtocolId id);
std::size_t ProtocolCount();
