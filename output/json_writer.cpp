#include "output/json_writer.h"

#include <charconv>

#include "ircode/number_text.h"
#include "output/json_text.h"

JsonWriter::JsonWriter(std::string& out)
    : out_(out), buffer_(new char[kBufferBytes]), at_(buffer_.get()), end_(at_ + kBufferBytes) {}

void JsonWriter::Flush() {
  out_.append(buffer_.get(), Buffered());
  at_ = buffer_.get();
}

void JsonWriter::LongText(std::string_view text) {
  Flush();
  out_.append(text.data(), text.size());
}

void JsonWriter::AttributeBegin(std::string_view name) {
  if (name.size() > kLongestRoom - 4) {
    if (comma_) Text(",");
    Text("\"");
    Text(name);
    Text("\":");
  } else {
    char* at = Room(name.size() + 4);
    if (comma_) *at++ = ',';
    *at++ = '"';
    std::memcpy(at, name.data(), name.size());
    at += name.size();
    *at++ = '"';
    *at++ = ':';
    at_ = at;
  }
  comma_ = false;
}

char* JsonWriter::LongDecimal(char* out, std::int64_t value) {
  return std::to_chars(out, out + kLongestNumber, value).ptr;
}

void JsonWriter::Shortest(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (shortestText_.empty() || bits != shortestBits_) {
    shortestText_.clear();
    AppendShortest(shortestText_, value);
    shortestBits_ = bits;
  }
  RawValue(shortestText_);
}

void JsonWriter::String(std::string_view utf8) {
  Separate();
  WriteJsonString(*this, utf8);
}

void JsonWriter::String1252(std::string_view bytes) {
  Separate();
  WriteJsonString1252(*this, bytes);
}
