#pragma once
// A JSON document written as it goes, into a string that its owner hands on
// in blocks. Objects and arrays are scopes: the writer places every comma,
// colon and bracket, so that what is written is well formed by
// construction. A member of an object is an attribute: its name, then one
// value (or one scope) that follows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void ObjectBegin() { Open('{'); }
  void ObjectEnd() { Close('}'); }
  void ArrayBegin() { Open('['); }
  void ArrayEnd() { Close(']'); }
  // The name of the next member of the open object; its value follows.
  void AttributeBegin(std::string_view name) {
    // The comma, the quoted name and the colon in one append: the listing
    // writes a great many of them.
    char text[kShortName + 4];
    if (name.size() > kShortName) return LongAttributeBegin(name);
    std::size_t length = 0;
    if (Filled()) text[length++] = ',';
    text[length++] = '"';
    name.copy(text + length, name.size());
    length += name.size();
    text[length++] = '"';
    text[length++] = ':';
    out_.append(text, length);
    afterName_ = true;
  }

  // Values: in an array, or as an attribute's.
  void Number(std::int64_t value);
  void NumberOrNull(std::int64_t value, std::int64_t none);
  // The shortest text that reads back as the value.
  void Shortest(double value);
  void Bool(bool value);
  void Null();
  // UTF-8 text, and 8-bit text read as Windows-1252.
  void String(std::string_view utf8);
  void String1252(std::string_view bytes);
  // A value whose text the caller appends to the string returned (that
  // text must be one JSON value).
  std::string& RawValue();
  // Members of the open object whose text the caller appends to the string
  // returned, each `"name":value`, separated by commas (for what is written
  // very often, in one piece).
  std::string& RawMembers() {
    Separate();
    return out_;
  }
  // An empty string to compose a value's text in, kept between uses so that
  // the listing does not allocate one for every value.
  std::string& Scratch() {
    scratch_.clear();
    return scratch_;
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
  template <typename Body>
  void Attribute(const char* name, const Body& body) {
    AttributeBegin(name);
    body();
  }

 private:
  static constexpr std::size_t kShortName = 40;
  void LongAttributeBegin(std::string_view name);
  // Whether a comma goes before the next value or name, noting that one
  // comes now.
  bool Filled() {
    if (afterName_) {
      afterName_ = false;
      return false;
    }
    if (filled_.empty()) return false;
    const bool filled = filled_.back() != 0;
    filled_.back() = 1;
    return filled;
  }
  // Before a value: a comma where one came before it in its scope.
  void Separate() {
    if (Filled()) out_ += ',';
  }
  void Open(char bracket) {
    Separate();
    out_ += bracket;
    filled_.push_back(0);
  }
  void Close(char bracket) {
    out_ += bracket;
    filled_.pop_back();
  }

  std::string& out_;
  // Whether each open scope already holds a member or element (0 or 1).
  std::string filled_;
  bool afterName_ = false;
  std::string scratch_;
};
