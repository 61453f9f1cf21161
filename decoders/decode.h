#pragma once
// A decode of a learned code as data: which decoder found it, the protocol
// and the numbers it carries, and what its piece of the listing shows.
#include <cstdint>
#include <string>

// Who found a decode.
enum class DecodeSource : std::uint8_t {
  kBuiltIn,  // one of the built-in frame decoders
  kLibrary,  // the external decoder library
  kPronto,   // the parameters of a short Pronto form
};

// Which piece of text a decode prints: one per print sequence of the decoders.
enum class DecodeForm : std::uint8_t {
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

constexpr std::int64_t kNoNumber = INT64_MIN;

struct Decode {
  DecodeSource source = DecodeSource::kBuiltIn;
  DecodeForm form = DecodeForm::kLibrary;
  std::string protocol;  // as the listing names it: "NEC", "SONY12", "Old Panasonic", ...
  // The numbers the decode carries, kNoNumber where the protocol has none.
  std::int64_t device = kNoNumber;
  std::int64_t subdevice = kNoNumber;
  std::int64_t function = kNoNumber;
  // The EFCs the piece shows, in order.
  std::uint8_t efcCount = 0;
  std::uint8_t efc[4] = {};
  // A decode whose check bits disagree shows its decoded bits as an error word.
  bool hasErrorWord = false;
  std::uint64_t errorWord = 0;
  // NEC: a check byte that complements the command in its upper nibble only
  // carries a unit number.
  std::int64_t unit = kNoNumber;
  bool toggle = false;    // RC5: the field bit of an odd press ("ODD")
  bool backHalf = false;  // Denon, Sharp: the frame that sends bits 5-14 inverted
  // Pulse-width and phase frames: the number of bits decoded; for phase
  // frames also the bits, the first decoded one least significant.
  int bitCount = 0;
  std::uint64_t bits = 0;
  // Texts the external library reported with the decode (never the built-ins).
  std::string miscText;
  std::string extraText;

  void AddEfc(int value) { efc[efcCount++] = static_cast<std::uint8_t>(value); }
};

// The decode's piece of the listing, as the text listing prints it (its
// leading tab or tabs and, for a library decode and S24, its line end
// included).
void AppendDecodeText(const Decode& decode, std::string& text);

// Short names of the source for output formats: "builtin", "library", "pronto".
const char* DecodeSourceName(DecodeSource source);

struct ShortFormCode;

// The decode of a short Pronto form: its protocol's numbers.
Decode ShortFormDecode(const ShortFormCode& code);
