/*
 * Moves composed JSON from the writer's buffer to a string or a ListingWriter, whichever the
 * constructor was given; the other pointer stays null. Callers ask for room, fill it through the
 * raw pointer and then move at_, so text that bypasses the buffer has to flush it first to keep
 * the order.
 */
#include "output/json_writer.h"

#include <charconv>

#include "ircode/number_text.h"
#include "output/json_text.h"

JsonWriter::JsonWriter(std::string& out)
    : string_(&out),
      buffer_(new char[kBufferBytes]),
      at_(buffer_.get()),
      end_(at_ + kBufferBytes) {}

JsonWriter::JsonWriter(ListingWriter& out)
    : listing_(&out),
      buffer_(new char[kListingBufferBytes]),
      at_(buffer_.get()),
      end_(at_ + kListingBufferBytes) {}

void JsonWriter::Hand(const char* data, std::size_t size) {
  if (listing_ != nullptr) {
    listing_->Append(data, size);
  } else {
    string_->append(data, size);
  }
}

void JsonWriter::Flush() {
  Hand(buffer_.get(), Buffered());
  at_ = buffer_.get();
}

void JsonWriter::MakeRoom() {
  if (listing_ == nullptr || Buffered() < ListingWriter::kBlockBytes) return Flush();
  // Room runs short past a whole block (at most kLongestRoom is asked for at
  // a time): the whole blocks go, what is left is moved to the front.
  const std::size_t whole = Buffered() - Buffered() % ListingWriter::kBlockBytes;
  // A listing's buffer holds 66,560 bytes: with 66,000 in it, 65,536 go and 464 stay.
  listing_->Append(buffer_.get(), whole);
  const std::size_t rest = Buffered() - whole;
  std::memmove(buffer_.get(), buffer_.get() + whole, rest);
  at_ = buffer_.get() + rest;
}

void JsonWriter::LongText(std::string_view text) {
  Flush();
  Hand(text.data(), text.size());
}

void JsonWriter::AttributeBegin(std::string_view name) {
  // The 4 is for a comma, two quotes and a colon; a longer name goes through Text, which takes any
  // length.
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
  // Bits are compared, not values, so that -0.0 does not reuse the text of 0.0. Empty text means
  // nothing is kept yet, since shortestBits_ starts at 0, which is also the bits of 0.0.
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
