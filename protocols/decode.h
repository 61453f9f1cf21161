#pragma once
// A decode of a code as data, whoever found it: the built-in decoders, the
// external library or the parameters of a short Pronto form. Its protocol is
// a row of the protocol table; how it looks in an output is up to that
// output.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "protocols/protocol_table.h"

// Who found a decode.
enum class DecodeSource : std::uint8_t {
  kBuiltIn,   // one of the built-in frame decoders
  kLibrary,   // the external decoder library
  kPronto,    // the parameters of a short Pronto form
  kExtended,  // the extended decoder set (one of its protocols, as data)
};

// A number the decode does not carry.
constexpr std::int64_t kNoNumber = INT64_MIN;

// A named parameter of an extended decode besides its device, subdevice and
// function ("T", "OEM", "E", ...).
struct DecodeParameter {
  const char* name = "";
  std::int64_t value = 0;
  bool isDefault = false;  // equals the protocol's default for it
};

struct Decode {
  DecodeSource source = DecodeSource::kBuiltIn;
  ProtocolId protocol = protocol::kLibrary;
  // The numbers the decode carries, kNoNumber where it has none.
  std::int64_t device = kNoNumber;
  std::int64_t subdevice = kNoNumber;
  std::int64_t function = kNoNumber;
  // The EFCs the decode shows, in order.
  std::uint8_t efcCount = 0;
  std::uint8_t efc[4] = {};
  // A decode whose check bits disagree shows its decoded bits as an error word.
  bool hasErrorWord = false;
  std::uint64_t errorWord = 0;
  // NEC: a check byte that complements the command in its upper nibble only
  // carries a unit number.
  std::int64_t unit = kNoNumber;
  bool toggle = false;    // the field bit of an odd press (protocols with kToggleBit)
  bool backHalf = false;  // the frame that sends its bits inverted (kBackHalf)
  // Pulse-width and phase frames: the number of bits decoded; for phase
  // frames also the bits, the first decoded one least significant.
  int bitCount = 0;
  std::uint64_t bits = 0;
  // The library's own name of its protocol, and the texts it reported with
  // the decode (never the built-ins').
  std::string libraryProtocol;
  std::string miscText;
  std::string extraText;
  // An extended decode: its protocol's name as printed (text that lives as
  // long as the program), which of its numbers equal the protocol's
  // defaults, and its other parameters.
  const char* extendedName = "";
  bool deviceIsDefault = false;
  bool subdeviceIsDefault = false;
  bool functionIsDefault = false;
  std::vector<DecodeParameter> parameters;

  void AddEfc(int value) { efc[efcCount++] = static_cast<std::uint8_t>(value); }
  const ProtocolRow& Row() const { return ProtocolOf(protocol); }
  // How the decode is printed: a short form's and the library's in forms of
  // their own, a built-in one in its protocol's.
  PrintForm Form() const;
  // A decode that shows an error word or a unit number: its numbers are not
  // all the frame says.
  bool Flagged() const { return hasErrorWord || unit != kNoNumber; }
};

// The protocol's name as the listing prints it ("NEC", "SONY12", "Old
// Panasonic", the library's own).
std::string ProtocolName(const Decode& decode);
void AppendProtocolName(const Decode& decode, std::string& text);

// Short names of the source for output formats: "builtin", "library",
// "pronto", "extended".
const char* DecodeSourceName(DecodeSource source);

// The index of a code's best decode: its first extended one when it has
// one, else its first; -1 when it has none.
std::ptrdiff_t BestDecodeIndex(const Decode* decodes, std::size_t count);

// The decode that the exports and the page's downloads go by: the first
// extended one, else the first built-in or short-form one (never the
// library's); nullptr when there is none.
const Decode* BestDecodeNotLibrary(const Decode* decodes, std::size_t count);
