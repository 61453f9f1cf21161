#pragma once
// A JSON document written as it goes, into a string that its owner hands on
// in blocks. Objects and arrays are scopes: the writer places every comma,
// colon and bracket, so that what is written is well formed by
// construction. A member of an object is an attribute: its name, then one
// value (or one scope) that follows.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void ObjectBegin() { Open('{'); }
  void ObjectEnd() { Close('}'); }
  void ArrayBegin() { Open('['); }
  void ArrayEnd() { Close(']'); }
  // The name of the next member of the open object; its value follows.
  void AttributeBegin(const char* name);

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
  // Before a value: a comma where one came before it in its scope.
  void Separate();
  void Open(char bracket);
  void Close(char bracket);

  std::string& out_;
  // Whether each open scope already holds a member or element.
  std::vector<bool> filled_;
  bool afterName_ = false;
};
