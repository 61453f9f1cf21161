#pragma once
// A JSON document written as it goes. Objects and arrays are scopes: the
// writer places every comma, colon and bracket, so that what is written is
// well formed by construction. A member of an object is an attribute: its
// name, then one value (or one scope) that follows.
//
// The text is composed in a buffer of the writer's own, written through a
// pointer without a bound check per byte, and handed on to the string given
// in pieces: when the buffer is full, at Flush and when the writer ends. A
// listing's writer is handed whole blocks of it, which reach the file
// straight from that buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "output/listing_writer.h"

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out);
  explicit JsonWriter(ListingWriter& out);
  ~JsonWriter() { Flush(); }
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  // Hands on what the buffer holds.
  void Flush();
  // The bytes written and not yet handed on.
  std::size_t Buffered() const { return static_cast<std::size_t>(at_ - buffer_.get()); }

  void ObjectBegin() { Open('{'); }
  void ObjectEnd() { Close('}'); }
  void ArrayBegin() { Open('['); }
  void ArrayEnd() { Close(']'); }
  // The name of the next member of the open object; its value follows. A
  // name of the program's own, given as a literal, is copied in one piece.
  template <std::size_t kSize>
  void AttributeBegin(const char (&name)[kSize]) {
    static_assert(kSize - 1 <= kLongestRoom - 4, "a name the buffer holds in one piece");
    char* at = Room(kSize + 3);
    if (comma_) *at++ = ',';
    *at++ = '"';
    std::memcpy(at, name, kSize - 1);
    at += kSize - 1;
    *at++ = '"';
    *at++ = ':';
    at_ = at;
    comma_ = false;
  }
  void AttributeBegin(std::string_view name);
  // An attribute of a number (or null for the value none), in one piece: the
  // listing writes a great many of them.
  template <std::size_t kSize>
  void NumberAttribute(const char (&name)[kSize], std::int64_t value) {
    AttributeBegin(name);
    char* at = Room(kLongestNumber);
    at_ = WriteDecimal(at, value);
    comma_ = true;
  }
  template <std::size_t kSize>
  void NumberOrNullAttribute(const char (&name)[kSize], std::int64_t value, std::int64_t none) {
    AttributeBegin(name);
    NumberOrNull(value, none);
  }

  // Values: in an array, or as an attribute's.
  void Number(std::int64_t value) {
    char* at = ValueRoom(kLongestNumber);
    at_ = WriteDecimal(at, value);
  }
  void NumberOrNull(std::int64_t value, std::int64_t none) {
    if (value == none) {
      Null();
    } else {
      Number(value);
    }
  }
  // The shortest text that reads back as the value.
  void Shortest(double value);
  void Bool(bool value) { RawValue(value ? std::string_view("true") : std::string_view("false")); }
  void Null() { RawValue("null"); }
  // UTF-8 text, and 8-bit text read as Windows-1252.
  void String(std::string_view utf8);
  void String1252(std::string_view bytes);
  // A value given as its JSON text, written as it is.
  void RawValue(std::string_view text) {
    Separate();
    Text(text);
  }
  // An empty string to compose a value's text in, kept between uses so that
  // the listing does not allocate one for every value.
  std::string& Scratch() {
    scratch_.clear();
    return scratch_;
  }

  // For a value written in place: the comma before it where one is due,
  // then room for size bytes (at most kLongestRoom) at the pointer returned;
  // Wrote takes the end of what was written there. (Members of the open
  // object may be written there the same way, each `"name":value`,
  // separated by commas: what is written very often, in one piece.)
  char* ValueRoom(std::size_t size) {
    Separate();
    return Room(size);
  }
  char* Room(std::size_t size) {
    if (static_cast<std::size_t>(end_ - at_) < size) MakeRoom();
    return at_;
  }
  void Wrote(char* end) { at_ = end; }
  // Text written as it is, of any length.
  void Text(std::string_view text) {
    if (text.size() > kLongestRoom) return LongText(text);
    char* at = Room(text.size());
    std::memcpy(at, text.data(), text.size());
    at_ = at + text.size();
  }

  // The most room that ValueRoom and Room give.
  static constexpr std::size_t kLongestRoom = 1024;
  // The longest text of a number ("-9223372036854775808"), and the
  // number's text written at out (which has room for it); returns its end.
  static constexpr std::size_t kLongestNumber = 20;
  static char* WriteDecimal(char* out, std::int64_t value) {
    if (static_cast<std::uint64_t>(value) < 10) {  // the most frequent, by far
      *out = static_cast<char>('0' + value);
      return out + 1;
    }
    return LongDecimal(out, value);
  }

  // A scope around what body writes.
  template <typename Body>
  void Object(const Body& body) {
    ObjectBegin();
    body();
    ObjectEnd();
  }
  template <typename Body>
  void Array(const Body& body) {
    ArrayBegin();
    body();
    ArrayEnd();
  }
  // An attribute whose value body writes.
  template <typename Name, typename Body>
  void Attribute(const Name& name, const Body& body) {
    AttributeBegin(name);
    body();
  }

 private:
  static constexpr std::size_t kBufferBytes = 16 * 1024;
  // For a listing's writer: a block and the most room asked for at once, so
  // that whole blocks are handed on whenever room runs short.
  static constexpr std::size_t kListingBufferBytes = ListingWriter::kBlockBytes + kLongestRoom;
  static char* LongDecimal(char* out, std::int64_t value);

  // Before a value: a comma where a value or member came before it in its
  // scope.
  void Separate() {
    if (comma_) {
      *Room(1) = ',';
      ++at_;
    }
    comma_ = true;
  }
  void Open(char bracket) {
    Separate();
    *Room(1) = bracket;
    ++at_;
    comma_ = false;
  }
  // Whatever closes, it was a value of the scope around it: what comes next
  // there takes a comma.
  void Close(char bracket) {
    *Room(1) = bracket;
    ++at_;
    comma_ = true;
  }
  // To the listing's writer or the string.
  void Hand(const char* data, std::size_t size);
  void LongText(std::string_view text);
  // Hands on what the buffer holds, or its whole blocks for a listing.
  void MakeRoom();

  std::string* string_ = nullptr;
  ListingWriter* listing_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  char* at_;
  char* end_;
  // Whether what comes next in the open scope takes a comma before it: a
  // value or member came before, and no attribute's name just now.
  bool comma_ = false;
  std::string scratch_;
  // The text of the last value written shortest, and that value's bits:
  // the codes of a device mostly share one carrier.
  std::uint64_t shortestBits_ = 0;
  std::string shortestText_;
};
