#include "output/json_text.h"

#include <algorithm>
#include <cstring>

#include "output/json_writer.h"

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the undefined ones map to the C1 control
// of the same number.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char* WriteUtf8(char* out, std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    *out++ = static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    *out++ = static_cast<char>(0xC0 | codePoint >> 6);
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    *out++ = static_cast<char>(0xE0 | codePoint >> 12);
    *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return out;
}

// How a byte goes into a JSON string: as it is, as an escape, or (a byte of
// 8-bit text) as the UTF-8 of its character.
enum class ByteForm : std::uint8_t { kPlain, kEscape, kHigh };

struct ByteForms {
  ByteForm of[256];
  constexpr ByteForms() : of() {
    for (int byte = 0; byte < 256; ++byte) {
      const bool escaped = byte < 0x20 || byte == '"' || byte == '\\' || byte == 0x7F;
      of[byte] = escaped ? ByteForm::kEscape : byte >= 0x80 ? ByteForm::kHigh : ByteForm::kPlain;
    }
  }
};
constexpr ByteForms kByteForms;

// The most bytes one byte of text becomes: "\u00XX".
constexpr std::size_t kLongestEscape = 6;

// A quote, a backslash or a control character as JSON escapes it.
char* WriteEscape(char* out, unsigned char byte) {
  static const char kHexDigits[] = "0123456789ABCDEF";
  *out++ = '\\';
  switch (byte) {
    case '"':
    case '\\':
      *out++ = static_cast<char>(byte);
      break;
    case '\n':
      *out++ = 'n';
      break;
    case '\t':
      *out++ = 't';
      break;
    case '\r':
      *out++ = 'r';
      break;
    default:
      std::memcpy(out, "u00", 3);
      out[3] = kHexDigits[byte >> 4];
      out[4] = kHexDigits[byte & 0xF];
      out += 5;
  }
  return out;
}

// Whether none of eight bytes needs more than a copy: each is printable
// ASCII other than a quote or a backslash (the tests on the eight at once
// are exact for whether any byte matches, though not for which).
bool EightPlain(const unsigned char* bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  const auto hasZero = [&](std::uint64_t value) { return (value - kOnes) & ~value & kHighBits; };
  const std::uint64_t below20 = (word - 0x20 * kOnes) & ~word & kHighBits;
  const std::uint64_t above7E = ((word + kOnes) | word) & kHighBits;
  return (below20 | above7E | hasZero(word ^ ('"' * kOnes)) | hasZero(word ^ ('\\' * kOnes))) == 0;
}

// The text of count bytes within a JSON string (at most kLongestEscape
// bytes each), runs of plain ASCII eight bytes at a time; bytes from 0x80
// are UTF-8 already, or Windows-1252 with from1252.
template <bool from1252>
char* WriteEscaped(char* out, const unsigned char* bytes, std::size_t count) {
  const unsigned char* const end = bytes + count;
  while (bytes != end) {
    if (end - bytes >= 8 && EightPlain(bytes)) {
      std::memcpy(out, bytes, 8);
      out += 8;
      bytes += 8;
      continue;
    }
    const unsigned char byte = *bytes++;
    const ByteForm form = kByteForms.of[byte];
    if (form == ByteForm::kEscape) {
      out = WriteEscape(out, byte);
    } else if (form == ByteForm::kHigh && from1252) {
      out = WriteUtf8(out, byte < 0xA0 ? kHighControls[byte - 0x80] : byte);
    } else {
      *out++ = static_cast<char>(byte);
    }
  }
  return out;
}

template <bool from1252>
void AppendQuoted(std::string& text, std::string_view bytes) {
  const std::size_t at = text.size();
  text.resize(at + 2 + kLongestEscape * bytes.size());
  char* out = &text[at];
  *out++ = '"';
  out = WriteEscaped<from1252>(out, reinterpret_cast<const unsigned char*>(bytes.data()),
                               bytes.size());
  *out++ = '"';
  text.resize(static_cast<std::size_t>(out - text.data()));
}

// A string in pieces that the writer's room holds.
template <bool from1252>
void WriteQuoted(JsonWriter& json, std::string_view bytes) {
  constexpr std::size_t kPieceBytes = (JsonWriter::kLongestRoom - 2) / kLongestEscape;
  const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  char* out = json.Room(2 + kLongestEscape * std::min(left, kPieceBytes));
  *out++ = '"';
  for (;;) {
    const std::size_t piece = std::min(left, kPieceBytes);
    out = WriteEscaped<from1252>(out, from, piece);
    from += piece;
    left -= piece;
    if (left == 0) break;
    json.Wrote(out);
    out = json.Room(1 + kLongestEscape * std::min(left, kPieceBytes));
  }
  *out++ = '"';
  json.Wrote(out);
}

}  // namespace

void AppendWindows1252AsUtf8(std::string& text, const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t byte = bytes[i];
    char utf8[3];
    const char* end =
        WriteUtf8(utf8, byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte);
    text.append(utf8, static_cast<std::size_t>(end - utf8));
  }
}

void AppendJsonString(std::string& text, std::string_view utf8) { AppendQuoted<false>(text, utf8); }

void WriteJsonString(JsonWriter& json, std::string_view utf8) { WriteQuoted<false>(json, utf8); }

void AppendJsonString1252(std::string& text, std::string_view bytes) {
  AppendQuoted<true>(text, bytes);
}

void WriteJsonString1252(JsonWriter& json, std::string_view bytes) {
  WriteQuoted<true>(json, bytes);
}
