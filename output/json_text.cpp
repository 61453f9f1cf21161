#include "output/json_text.h"

#include "ircode/number_text.h"

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the undefined ones map to the C1 control
// of the same number.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& text, std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    text += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    text += static_cast<char>(0xC0 | codePoint >> 6);
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | codePoint >> 12);
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// A quote, a backslash or a control character as JSON escapes it.
void AppendEscaped(std::string& text, char c) {
  switch (c) {
    case '"':
    case '\\':
      text += '\\';
      text += c;
      return;
    case '\n':
      text += "\\n";
      return;
    case '\t':
      text += "\\t";
      return;
    case '\r':
      text += "\\r";
      return;
    default:
      text += "\\u00";
      AppendHex(text, static_cast<unsigned char>(c), 2);
  }
}

}  // namespace

void AppendWindows1252AsUtf8(std::string& text, const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t byte = bytes[i];
    AppendUtf8(text, byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte);
  }
}

void AppendJsonString(std::string& text, std::string_view utf8) {
  text += '"';
  std::size_t plainFrom = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 0x20 && byte != 0x7F && c != '"' && c != '\\') || byte >= 0x80) continue;
    // A run of characters that need no escape goes as it is.
    text.append(utf8.data() + plainFrom, i - plainFrom);
    plainFrom = i + 1;
    AppendEscaped(text, c);
  }
  text.append(utf8.data() + plainFrom, utf8.size() - plainFrom);
  text += '"';
}

void AppendJsonString1252(std::string& text, std::string_view bytes) {
  text += '"';
  std::size_t plainFrom = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') continue;
    // A run of printable ASCII goes as it is.
    text.append(bytes.data() + plainFrom, i - plainFrom);
    plainFrom = i + 1;
    if (byte >= 0x80) {
      AppendUtf8(text, byte < 0xA0 ? kHighControls[byte - 0x80] : byte);
    } else {
      AppendEscaped(text, c);
    }
  }
  text.append(bytes.data() + plainFrom, bytes.size() - plainFrom);
  text += '"';
}
