#pragma once
// The buffer that a listing is written through: pieces are appended to its
// text, which goes to the destination in large blocks. It counts the bytes as
// they reach the file: with CR LF line ends (the text listing on Windows)
// every line end counts two.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class ByteDestination {
 public:
  virtual ~ByteDestination() = default;
  // False on a write error (errno tells why).
  virtual bool Write(const char* data, std::size_t size) = 0;
};

class StringDestination : public ByteDestination {
 public:
  explicit StringDestination(std::string& text) : text_(text) {}
  bool Write(const char* data, std::size_t size) override {
    text_.append(data, size);
    return true;
  }

 private:
  std::string& text_;
};

// Keeps nothing.
class DiscardDestination : public ByteDestination {
 public:
  bool Write(const char*, std::size_t) override { return true; }
};

class ListingWriter {
 public:
  ListingWriter(ByteDestination& destination, bool crlfLineEnds);
  // A writer that keeps nothing and only counts: for a listing whose size
  // alone is needed, where the writers may count a long piece (Counted)
  // instead of writing it.
  explicit ListingWriter(bool crlfLineEnds);
  ~ListingWriter() = default;
  ListingWriter(const ListingWriter&) = delete;
  ListingWriter& operator=(const ListingWriter&) = delete;

  // Text is handed on in whole blocks of this size (but for the rest at the
  // end, and with CR LF line ends, where the block's lines are widened).
  static constexpr std::size_t kBlockBytes = 64 * 1024;

  // Append pieces here, then call Written.
  std::string& Text() { return buffer_; }
  // Hands the text on once enough of it has gathered.
  void Written() {
    if (buffer_.size() >= kBlockBytes) Flush(false);
  }
  // The same as appending the bytes and calling Written, but that whole
  // blocks of them go to the destination as they are, without a copy.
  void Append(const char* data, std::size_t size);
  // Hands on the rest; false when a write failed (now or before).
  bool Finish();
  bool Failed() const { return failed_; }
  bool CountsOnly() const { return countsOnly_; }
  // Bytes of the listing that a writer counted instead of appending them
  // (only where CountsOnly); a counted piece holds no line end.
  void Counted(std::uint64_t bytes) { flushedBytes_ += bytes; }
  int Error() const { return error_; }

  // The bytes of the listing so far, as the destination holds them.
  std::uint64_t Bytes() const { return crlf_ ? BytesWithCrLf() : flushedBytes_ + buffer_.size(); }

 private:
  // all: the whole text; otherwise whole blocks of it, the rest kept, so
  // that a file is written a block a system call.
  void Flush(bool all);
  // Hands the bytes to the destination as they are, counted.
  void Send(const char* data, std::size_t size);
  std::uint64_t BytesWithCrLf() const;

  ByteDestination& destination_;
  const bool crlf_;
  bool countsOnly_ = false;
  std::string buffer_;
  std::string crlfBuffer_;
  std::uint64_t flushedBytes_ = 0;
  // Line ends in buffer_[0, scanned_), for the count with CR LF line ends.
  mutable std::size_t scanned_ = 0;
  mutable std::uint64_t unflushedLineEnds_ = 0;
  bool failed_ = false;
  int error_ = 0;
};
