#pragma once
// JSON text written in place, in a JsonWriter's room (ValueRoom or Room):
// the writer's checks once for a run of members the listing writes
// thousands of times.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "config/screen_colours.h"
#include "output/json_writer.h"

class JsonPiece {
 public:
  explicit JsonPiece(char* at) : at_(at) {}
  template <std::size_t kLength>
  void Put(const char (&text)[kLength]) {
    std::memcpy(at_, text, kLength - 1);
    at_ += kLength - 1;
  }
  void PutName(const char* text) {  // a name of this program's own, shorter than 32
    const std::size_t length = std::strlen(text);
    std::memcpy(at_, text, length);
    at_ += length;
  }
  void Number(std::uint32_t value) { at_ = std::to_chars(at_, at_ + 10, value).ptr; }
  // A signed number, and null for the value none.
  void Decimal(std::int64_t value) { at_ = JsonWriter::WriteDecimal(at_, value); }
  void DecimalOrNull(std::int64_t value, std::int64_t none) {
    if (value != none) {
      Decimal(value);
    } else {
      Put("null");
    }
  }
  void Rgb(Rgb rgb) {
    static const char kDigits[] = "0123456789abcdef";
    *at_++ = '#';
    for (int i = 0; i < 6; ++i) *at_++ = kDigits[(rgb >> (20 - 4 * i)) & 0xF];
  }
  // {"raw":N,"foreground":"#rrggbb","background":"#rrggbb"}
  void Colours(const ElementColours& colours) {
    Put("{\"raw\":");
    Number(colours.raw);
    Put(",\"foreground\":\"");
    Rgb(colours.foregroundRgb);
    Put("\",\"background\":\"");
    Rgb(colours.backgroundRgb);
    Put("\"}");
  }
  char* End() const { return at_; }

 private:
  char* at_;
};
