/*
 * Gathers text in a buffer and sends it on once a block is full, keeping count of the bytes as the
 * destination holds them. With LF line ends whole blocks go and the remainder waits; with CR LF
 * the entire buffer is widened and sent; a counting writer drops its text after adding up its
 * size. Finish must come last, or the remainder is lost.
 */
#include "output/listing_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

DiscardDestination& Nowhere() {
  static DiscardDestination nowhere;
  return nowhere;
}

}  // namespace

ListingWriter::ListingWriter(ByteDestination& destination, bool crlfLineEnds)
    : destination_(destination), crlf_(crlfLineEnds) {
  buffer_.reserve(kBlockBytes + kBlockBytes / 4);
}

ListingWriter::ListingWriter(bool crlfLineEnds) : ListingWriter(Nowhere(), crlfLineEnds) {
  countsOnly_ = true;
}

// scanned_ remembers how far line ends were counted, so repeated calls look only at new text. Four
// bytes "a\nb\n" count as 6.
std::uint64_t ListingWriter::BytesWithCrLf() const {
  for (; scanned_ < buffer_.size(); ++scanned_) {
    if (buffer_[scanned_] == '\n') ++unflushedLineEnds_;
  }
  return flushedBytes_ + buffer_.size() + unflushedLineEnds_;
}

void ListingWriter::Flush(bool all) {
  if (buffer_.empty()) return;
  if (countsOnly_) {
    // Nothing to hand on: the text is counted as the destination would
    // hold it, and dropped.
    flushedBytes_ = Bytes();
    buffer_.clear();
    scanned_ = 0;
    unflushedLineEnds_ = 0;
    return;
  }
  const char* data = buffer_.data();
  std::size_t size = buffer_.size();
  std::size_t kept = 0;
  if (!all && !crlf_) {
    // With 70,000 bytes gathered, 65,536 go and 4,464 are kept.
    kept = size % kBlockBytes;
    size -= kept;
  }
  if (crlf_) {
    crlfBuffer_.clear();
    for (const char* at = data; at != data + size;) {
      const void* lineEnd = std::memchr(at, '\n', static_cast<std::size_t>(data + size - at));
      const char* end = lineEnd != nullptr ? static_cast<const char*>(lineEnd) : data + size;
      crlfBuffer_.append(at, end);
      if (lineEnd == nullptr) break;
      crlfBuffer_ += "\r\n";
      at = end + 1;
    }
    data = crlfBuffer_.data();
    size = crlfBuffer_.size();
  }
  Send(data, size);
  // Only after Send, since data may point into buffer_.
  buffer_.erase(0, buffer_.size() - kept);
  scanned_ = 0;
  unflushedLineEnds_ = 0;
}

void ListingWriter::Send(const char* data, std::size_t size) {
  // After a failure nothing more is written, yet the count goes on. EIO stands in for an unset
  // errno, so that Error is nonzero after a failure.
  if (!failed_ && !destination_.Write(data, size)) {
    failed_ = true;
    error_ = errno != 0 ? errno : EIO;
  }
  flushedBytes_ += size;
}

void ListingWriter::Append(const char* data, std::size_t size) {
  if (crlf_ || countsOnly_ || buffer_.size() + size < kBlockBytes) {
    buffer_.append(data, size);
    Written();
    return;
  }
  // The block begun in the buffer is completed and handed on first.
  const std::size_t fill =
      std::min(size, (kBlockBytes - buffer_.size() % kBlockBytes) % kBlockBytes);
  // With 10,000 bytes waiting, fill is up to 55,536; with none it is 0, and whole blocks skip the
  // buffer.
  buffer_.append(data, fill);
  Flush(false);
  data += fill;
  size -= fill;
  const std::size_t whole = size - size % kBlockBytes;
  if (whole > 0) Send(data, whole);
  buffer_.append(data + whole, size - whole);
}

bool ListingWriter::Finish() {
  Flush(true);
  return !failed_;
}
