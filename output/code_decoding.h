#pragma once
// Pronto hex codes given as text (on the command line or a line each on the
// standard input), decoded as the listing decodes the codes of a file.
#include <cstdint>
#include <string>
#include <vector>

#include "config/ir_code_record.h"
#include "decoders/code_analysis.h"
#include "export/export_model.h"

// One code to decode, and where it came from for messages ("argument 2",
// "line 5").
struct CodeText {
  std::string text;
  std::string origin;
  // Why the code was refused before it was read ("the line is longer than
  // 4 MiB"); empty for a code to decode.
  std::string refused;
};

// The codes of the arguments: an argument of several words is one code;
// consecutive arguments of one word each are joined into one, so that a code
// pasted without quotes is one code.
std::vector<CodeText> CodesOfArguments(const std::vector<std::string>& arguments);

// The code of one line of input (numbered from 1, without its line feed):
// false for a blank line or one that starts with '#'. A CR at its end and a
// UTF-8 byte order mark at the start of the first line are passed over.
bool CodeOfLine(std::string line, std::uint64_t number, CodeText* code);

// "line N", where a code of a line came from.
std::string LineOrigin(std::uint64_t number);

// The codes of the lines of a text: one a line, as CodeOfLine reads them.
std::vector<CodeText> CodesOfLines(const std::string& text);

struct DecodedCode {
  bool valid = false;
  std::string error;    // why the code is not valid Pronto hex
  IrCodeRecord record;  // the code's words as a record without a name
  std::vector<Decode> decodes;
};

// Reads and analyses one code: a learned code (0000, 0100) through the
// decoders (and the library, when the analyzer has one), a short form by its
// parameters; other formats are valid but have no decodes.
DecodedCode DecodeCode(const std::string& text, CodeAnalyzer& analyzer);

// What the text listing shows for the code after its name, up to and
// including the line end after the carrier, less the first tab (the
// extended set's decodes only with extended).
void AppendDecodedCodeText(const DecodedCode& code, std::string& text, bool extended = false);

// The code as one line of JSON, shaped like an IR code of the JSON listing.
void AppendDecodedCodeJson(const DecodedCode& code, std::string& text);

// The exports hold the codes as one device of this name; each signal is
// named code_N by its number among the codes given, and its notes name its
// origin ("line 3"); withText: also its words and, as its place, the
// number of its origin.
constexpr char kDecodedDeviceName[] = "decoded";
ExportSignal DecodedCodeSignal(const DecodedCode& code, std::uint64_t number,
                               const std::string& origin, bool withText);
