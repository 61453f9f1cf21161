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

// The rows of the built-in decoders, the short Pronto forms and the library.
namespace protocol {
constexpr ProtocolId kPanasonic = 0;
constexpr ProtocolId kNec = 1;
constexpr ProtocolId kNec2 = 2;
constexpr ProtocolId kOldPanasonic = 3;
constexpr ProtocolId kS42 = 4;
constexpr ProtocolId kS24 = 5;
constexpr ProtocolId kRca = 6;
constexpr ProtocolId kEmerson = 7;
constexpr ProtocolId kS16b = 8;
constexpr ProtocolId kJvc1 = 9;
constexpr ProtocolId kS16 = 10;
constexpr ProtocolId kJvc2 = 11;
constexpr ProtocolId kS16a = 12;
constexpr ProtocolId kJvcA = 13;
constexpr ProtocolId kDenon = 14;
constexpr ProtocolId kSharp = 15;
constexpr ProtocolId kJerrold = 16;
constexpr ProtocolId kX10 = 17;
constexpr ProtocolId kSony12 = 18;
constexpr ProtocolId kSony15 = 19;
constexpr ProtocolId kSony20 = 20;
constexpr ProtocolId kSony = 21;  // every other length, named by its bit count
constexpr ProtocolId kRc5 = 22;
constexpr ProtocolId kPhase = 23;
constexpr ProtocolId kFurby = 24;
constexpr ProtocolId kRc5x = 25;
constexpr ProtocolId kRc6 = 26;
constexpr ProtocolId kNec1 = 27;
// A decode of the library, which names its protocol itself.
constexpr ProtocolId kLibrary = 28;
}  // namespace protocol

// The row of a protocol; ids past the table's end read as the library's row.
const ProtocolRow& ProtocolOf(ProtocolId id);
std::size_t ProtocolCount();
