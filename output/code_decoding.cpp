/*
 * Turns Pronto hex given as arguments or as lines of text into decoded codes, and writes each one
 * as text, JSON or an export signal. CodesOfArguments and CodesOfLines split the input into texts
 * tagged with their origin. DecodeCode parses one text into a record with its decodes, and the
 * three output functions read that result. Learned codes get their decodes from the analyzer,
 * short forms from the parameters in their words.
 */
#include "output/code_decoding.h"

#include "decoders/short_form_decode.h"
#include "ircode/number_text.h"
#include "ircode/pronto_short_forms.h"
#include "output/decode_text.h"
#include "output/export_listing.h"
#include "output/json_listing.h"
#include "output/text_listing.h"

namespace {

// Blanks, tabs and commas separate words, so "0000,006C" has several and "0000," has one.
bool HasSeveralWords(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t,");
  if (start == std::string::npos) return false;
  const std::size_t gap = text.find_first_of(" \t,", start);
  return gap != std::string::npos && text.find_first_not_of(" \t,", gap) != std::string::npos;
}

// Control bytes as \xHH, so that a message shows them instead of acting on
// the terminal (or ending early at a NUL).
std::string EscapedControls(const std::string& text) {
  static const char kHexDigits[] = "0123456789abcdef";
  std::string escaped;
  for (const char c : text) {
    // Through the unsigned type, UTF-8 bytes from 0x80 up are not taken for negative values below
    // 0x20 and pass unchanged. Byte 0x1B becomes \x1b.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      escaped += "\\x";
      escaped += kHexDigits[byte >> 4];
      escaped += kHexDigits[byte & 0xF];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

// An argument with several words is a code of its own, and a run of single-word arguments is
// joined into one. "0000" "006C" "0000 006D" gives two codes, with origins "argument 1" and
// "argument 3".
std::vector<CodeText> CodesOfArguments(const std::vector<std::string>& arguments) {
  std::vector<CodeText> codes;
  bool joining = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string origin = "argument " + std::to_string(i + 1);
    if (HasSeveralWords(arguments[i])) {
      codes.push_back({arguments[i], origin, ""});
      joining = false;
    } else if (joining) {
      codes.back().text += " " + arguments[i];
    } else {
      codes.push_back({arguments[i], origin, ""});
      joining = true;
    }
  }
  return codes;
}

bool CodeOfLine(std::string line, std::uint64_t number, CodeText* code) {
  if (number == 1 && line.compare(0, sizeof kByteOrderMark - 1, kByteOrderMark) == 0) {
    line.erase(0, sizeof kByteOrderMark - 1);
  }
  // Removed before the blank test, so that an empty line ending in CR LF counts as blank.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line[first] == '#') return false;
  *code = {std::move(line), LineOrigin(number), ""};
  return true;
}

std::string LineOrigin(std::uint64_t number) { return "line " + std::to_string(number); }

std::vector<CodeText> CodesOfLines(const std::string& text) {
  std::vector<CodeText> codes;
  std::size_t start = 0;
  // Skipped lines are counted too, so an origin gives the line's place in the text. A final
  // newline starts no further line.
  for (std::uint64_t line = 1; start < text.size(); ++line) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    CodeText code;
    if (CodeOfLine(text.substr(start, end - start), line, &code)) codes.push_back(std::move(code));
    start = end + 1;
  }
  return codes;
}

// The result is valid only when the last step is reached. After a failure, error holds the reason
// and the record may be partly filled.
DecodedCode DecodeCode(const std::string& text, CodeAnalyzer& analyzer) {
  DecodedCode decoded;
  std::vector<std::uint16_t> words;
  if (!ParseProntoHexWords(text, words, decoded.error)) {
    decoded.error = EscapedControls(decoded.error);  // it quotes the word
    return decoded;
  }
  ProntoCode code;
  if (!ProntoCodeFromWords(words, code, decoded.error)) return decoded;
  IrCodeRecord& record = decoded.record;
  record.learned = code.Learned();
  record.consistent = true;
  record.dumpWords = words;
  // A short form with bad parameters fails the whole code. An unlearned code of another format
  // passes as valid without decodes.
  if (!record.learned && IsShortFormWord(code.format) &&
      !AddShortFormDecode(words, decoded.decodes, decoded.error)) {
    return decoded;
  }
  record.code = std::move(code);
  // The analyzer reads the record's own code, since the local one has been moved from.
  if (record.learned) analyzer.Analyze(record.code, decoded.decodes);
  decoded.valid = true;
  return decoded;
}

void AppendDecodedCodeText(const DecodedCode& code, std::string& text, bool extended) {
  std::string line;
  if (code.record.learned) {
    AppendDecodesAndCarrier(code.record, code.decodes.data(), code.decodes.size(), line, extended);
  } else {
    // A short form shows its decode and its protocol's carrier in the same
    // shape; another format shows no decode and no carrier.
    AppendDecodePieces(code.decodes.data(), code.decodes.size(), line, extended);
    const Decode* shortForm = ShortFormDecodeIn(code.decodes.data(), code.decodes.size());
    line += "\tfreq=";
    AppendFixed1(line,
                 shortForm != nullptr
                     ? static_cast<float>(ShortFormCarrierKHz(ShortFormOf(*shortForm).protocol))
                     : 0.0f);
    line += "KHz\n";
  }
  // Drops a leading tab, which separates columns and has nothing before it here.
  text.append(line, line[0] == '\t' ? 1 : 0, std::string::npos);
}

void AppendDecodedCodeJson(const DecodedCode& code, std::string& text) {
  AppendIrCodeJson(code.record, code.decodes.data(), code.decodes.size(), nullptr, false, text);
  text += '\n';
}

ExportSignal DecodedCodeSignal(const DecodedCode& code, std::uint64_t number,
                               const std::string& origin, bool withText) {
  ExportSignal signal =
      ExportSignalOf(code.record, code.decodes.data(), code.decodes.size(), nullptr, withText);
  signal.name = "code_" + std::to_string(number);
  signal.origin = origin;
  // "argument 2", "line 3": the place is the number.
  if (withText) signal.place = origin.substr(origin.rfind(' ') + 1);
  return signal;
}
