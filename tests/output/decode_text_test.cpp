// The text of a decode, print form by print form: the decode's fields as the
// listing shows them (the decoder tests check that the decoders give these
// fields; here only how they read).
#include "output/decode_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace cfgtest {
namespace {

// Sets only the fields that nearly every print form shows; the rest keep the defaults of Decode,
// and the helpers below or the caller change them. The EFCs are added in list order, which is the
// order the text shows them in.
Decode Fields(ProtocolId protocol, std::int64_t device, std::int64_t subdevice,
              std::int64_t function, std::initializer_list<int> efcs = {}) {
  Decode decode;
  decode.protocol = protocol;
  decode.device = device;
  decode.subdevice = subdevice;
  decode.function = function;
  for (int efc : efcs) decode.AddEfc(efc);
  return decode;
}

// Takes the decode by value and returns the changed copy, so calls can be nested inside a table
// row. The flag is set together with the word, as the text depends on both.
Decode WithErrorWord(Decode decode, std::uint64_t word) {
  decode.hasErrorWord = true;
  decode.errorWord = word;
  return decode;
}

// The source takes part in choosing the print form: the kPronto rows expect a short form without
// any EFC, and the kLibrary row a line of its own.
Decode WithSource(Decode decode, DecodeSource source) {
  decode.source = source;
  return decode;
}

// The expected text is the entire output, with its leading tabs and, for the forms that end their
// line, the newline.
struct TextCase {
  const char* what;
  Decode decode;
  const char* text;
};

// Spacing, question marks and digit counts differ by protocol and are compared exactly, so similar
// rows are not interchangeable. EFCs are padded to three digits (24 gives 024), and error words to
// a width of the protocol's own: 0x17 prints as 0x0017 for s16b, 0xA5 as 0x0A5 for X10.
std::vector<TextCase> TextCases() {
  using namespace protocol;
  // Marks a number as absent, which is not the same as 0: device 0 prints as ":0:23" in the s16b
  // row, while the absent device of JERROLD leaves "::21".
  const std::int64_t none = kNoNumber;
  // Subdevice 18 is shown because it is not the complement of device 64 (255 - 64 = 191). In the
  // rows with device 4, subdevice 251 is the complement and stays hidden.
  Decode unit = Fields(kNec, 64, 18, 8, {53});
  unit.unit = 2;
  Decode rc5 = Fields(kRc5, 16, none, 16, {183, 167, 191, 175});
  // The toggle prints as ODD, between the function and the EFCs.
  rc5.toggle = true;
  Decode backHalf = Fields(kDenon, 8, none, 69, {31});
  backHalf.backHalf = true;
  Decode sony20 = Fields(kSony20, 26, 73, 5, {15, 7});
  sony20.bitCount = 20;
  Decode sony5 = Fields(kSony, none, none, 21);
  // For kSony the bit count becomes part of the printed name, here SONY5.
  sony5.bitCount = 5;
  Decode phase = Fields(kPhase, none, none, none);
  phase.bitCount = 20;
  // Five hex digits, matching the 20 bits set above; this form prints the bits in place of device,
  // function and EFC.
  phase.bits = 0xA1234;
  Decode library = WithSource(Fields(kLibrary, 7, none, 3, {234, 5}), DecodeSource::kLibrary);
  // The library form takes its printed name from this string and not from the protocol id.
  library.libraryProtocol = "GOLD";
  library.miscText = "misc text";
  return {
      {"Panasonic", Fields(kPanasonic, 128, 5, 61, {24}), "\t(PANASONIC):128.5:61 EFC = 024"},
      {"Panasonic, subdevice 0", Fields(kPanasonic, 128, 0, 61, {24}),
       "\t(PANASONIC):128:61 EFC = 024"},
      {"Panasonic, error word", WithErrorWord(Fields(kPanasonic, 128, 5, 61, {24}), 0x3D05802002),
       "\t(PANASONIC) Error 003D05802002 :128.5:61 EFC = 024"},
      {"NEC, subdevice the device's complement", Fields(kNec, 4, 251, 8, {53}),
       "\t(NEC):4:8  EFC=053"},
      {"NEC2, unit", WithSource(unit, DecodeSource::kBuiltIn), "\t(NEC) Unit=2 :64.18:8  EFC=053"},
      {"NEC, error word", WithErrorWord(Fields(kNec, 4, 251, 8, {53}), 0x708FB04),
       "\t(NEC) Error 0x708FB04 :4:8  EFC=053"},
      {"Old Panasonic, one EFC", Fields(kOldPanasonic, 10, none, 10, {106}),
       "\t(Old Panasonic):10:10  EFC=106"},
      {"Old Panasonic, three EFCs", Fields(kOldPanasonic, 3, none, 10, {149, 245, 85}),
       "\t(Old Panasonic):3:10  EFC = 149 ? 245 ? 085"},
      {"s42, error word", WithErrorWord(Fields(kS42, 291, none, 3, {12}), 0x7C0FDB8123),
       "\t(s42) Error 0x07C0FDB8123 :291:3  EFC=012"},
      {"S24 ends its line", Fields(kS24, 6, none, 33, {89}), "\t(S24):6:33  ?EFC = 089\n"},
      {"RCA, one more blank", Fields(kRca, 5, none, 48, {147}), "\t(RCA):5:48   ?EFC = 147"},
      {"Emerson", Fields(kEmerson, 5, none, 48, {147}), "\t(Emerson):5:48  ?EFC = 147"},
      {"s16b, error word of four digits", WithErrorWord(Fields(kS16b, 0, none, 23, {122}), 0x17),
       "\t(s16b) Error 0x0017 :0:23  ?EFC=122"},
      {"JVC1, a certain EFC", Fields(kJvc1, 3, none, 21, {120}), "\t(JVC1):3:21  EFC=120"},
      {"JVC-A", Fields(kJvcA, 21, none, 3, {187}), "\t(JVC-A):21:3  ?EFC=187"},
      {"DENON, back half", backHalf, "\t(DENON):8:69  ?EFC=031 back half"},
      {"JERROLD", Fields(kJerrold, none, none, 21, {55}), "\t(JERROLD)::21  EFC=055"},
      {"X10, error word of three digits, no EFC", WithErrorWord(Fields(kX10, none, none, 5), 0xA5),
       "\t(X10IR) Error 0x0A5 ::5"},
      {"SONY20", sony20, "\t(SONY20):26.73:5  EFC = 015 ? 007"},
      {"SONY of 5 bits, named by its length", sony5, "\t(SONY5)::21"},
      {"RC5, odd press", rc5, "\t(RC5):16:16 ODD  ?EFC 183 ? 167 ? 191 ? 175"},
      {"phase bits", phase, "\tSome kind of phase encoding, 20 bits, LSB value = 0xA1234"},
      {"Furby", Fields(kFurby, none, none, 0x1A5), "\t(Furby)::0x1A5"},
      {"library, on a line of its own", library, "\t\t(GOLD):7:3 EFC=234 or 005 {misc text}\n"},
      {"short form RC5", WithSource(Fields(kRc5, 3, none, 12), DecodeSource::kPronto),
       "\t(RC5):3:12"},
      {"short form RC5x", WithSource(Fields(kRc5x, 5, 70, 25), DecodeSource::kPronto),
       "\t(RC5x):5.70:25"},
      {"short form NEC1, complement hidden",
       WithSource(Fields(kNec1, 4, 251, 8), DecodeSource::kPronto), "\t(NEC1):4:8"},
      {"short form NEC1, subdevice shown",
       WithSource(Fields(kNec1, 4, 5, 8), DecodeSource::kPronto), "\t(NEC1):4.5:8"},
  };
}

TEST(DecodeText, EveryPrintForm) {
  for (const TextCase& c : TextCases()) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty string because the function appends; text carried over would
    // make every later comparison fail.
    std::string text;
    AppendDecodeText(c.decode, text);
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
}  // namespace cfgtest
