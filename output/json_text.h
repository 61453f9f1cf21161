#pragma once
// Pieces of JSON text: strings from the file's 8-bit text, numbers as the
// JSON outputs write them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class JsonWriter;

// Bytes of 8-bit text read as Windows-1252 (the five bytes that code page
// leaves undefined as U+0081, U+008D, U+008F, U+0090 and U+009D), appended as
// UTF-8.
void AppendWindows1252AsUtf8(std::string& text, const std::uint8_t* bytes, std::size_t count);

// A JSON string of UTF-8 text: quotes, backslashes and control characters
// escaped, so that no text can break the document.
void AppendJsonString(std::string& text, std::string_view utf8);
void WriteJsonString(JsonWriter& json, std::string_view utf8);

// A JSON string of 8-bit text read as Windows-1252.
void AppendJsonString1252(std::string& text, std::string_view bytes);
void WriteJsonString1252(JsonWriter& json, std::string_view bytes);
