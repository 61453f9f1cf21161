#include "output/json_writer.h"

#include "ircode/number_text.h"
#include "output/json_text.h"

void JsonWriter::LongAttributeBegin(std::string_view name) {
  Separate();
  out_ += '"';
  out_ += name;
  out_ += "\":";
  afterName_ = true;
}

void JsonWriter::Number(std::int64_t value) {
  Separate();
  AppendDecimal(out_, value);
}

void JsonWriter::NumberOrNull(std::int64_t value, std::int64_t none) {
  if (value == none) {
    Null();
  } else {
    Number(value);
  }
}

void JsonWriter::Shortest(double value) {
  Separate();
  AppendShortest(out_, value);
}

void JsonWriter::Bool(bool value) {
  Separate();
  out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  Separate();
  out_ += "null";
}

void JsonWriter::String(std::string_view utf8) {
  Separate();
  AppendJsonString(out_, utf8);
}

void JsonWriter::String1252(std::string_view bytes) {
  Separate();
  AppendJsonString1252(out_, bytes);
}

std::string& JsonWriter::RawValue() {
  Separate();
  return out_;
}
