#pragma once
// Pronto hex codes given as text (on the command line or a line each on the
// standard input), decoded as the listing decodes the codes of a file.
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
};

// The codes of the arguments: an argument of several words is one code;
// consecutive arguments of one word each are joined into one, so that a code
// pasted without quotes is one code.
std::vector<CodeText> CodesOfArguments(const std::vector<std::string>& arguments);

// The codes of the lines of a text: one a line, blank lines and lines that
// start with '#' passed over.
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
// including the line end after the carrier, less the first tab.
void AppendDecodedCodeText(const DecodedCode& code, std::string& text);

// The code as one line of JSON, shaped like an IR code of the JSON listing.
void AppendDecodedCodeJson(const DecodedCode& code, std::string& text);

// The codes as one device named "decoded", for the exports; each signal is
// named code_N by its number among the codes given.
ExportDevice DecodedCodesDevice(const std::vector<DecodedCode>& codes);
