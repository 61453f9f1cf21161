/*
 * Splits a stream into lines out of one reused block. Next looks for a line feed between at_ and
 * end_ and calls Refill when nothing is left there; a line that crosses blocks gathers in the
 * caller's string.
 */
#include "driver/line_reader.h"

#include <cerrno>
#include <cstring>

#include "driver/platform_files.h"

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

}  // namespace

LineReader::LineReader(std::FILE* stream, std::size_t longestLine)
    : stream_(stream), longestLine_(longestLine), buffer_(kBlockBytes) {}

bool LineReader::Refill() {
  if (ended_) return false;
  const long count = ReadAvailable(stream_, buffer_.data(), buffer_.size());
  if (count <= 0) {
    ended_ = true;
    if (count < 0) error_ = errno != 0 ? errno : EIO;
    return false;
  }
  at_ = 0;
  end_ = static_cast<std::size_t>(count);
  return true;
}

bool LineReader::Next(std::string& line, bool* tooLong) {
  line.clear();
  *tooLong = false;
  bool any = false;
  for (;;) {
    // A last line without a line feed still counts, unless a read error cut it short: "a\nb" gives
    // "a", "b", then false.
    if (at_ == end_ && !Refill()) return any && error_ == 0;
    any = true;
    const char* start = buffer_.data() + at_;
    const void* feed = std::memchr(start, '\n', end_ - at_);
    const std::size_t length =
        feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(feed) - start)
                        : end_ - at_;
    // With a bound of 5, pieces of 3 and 3 bytes make 6 and drop the line; exactly 5 bytes pass.
    if (!*tooLong && line.size() + length > longestLine_) {
      *tooLong = true;
      line = std::string();
    }
    if (!*tooLong) line.append(start, length);
    at_ += length;
    if (feed != nullptr) {
      ++at_;
      return true;
    }
  }
}
