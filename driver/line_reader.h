#pragma once
// Reads a stream a line at a time as the lines arrive, each line bounded, so
// that a long input takes no more memory than its longest line allows.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

class LineReader {
 public:
  LineReader(std::FILE* stream, std::size_t longestLine);

  // The next line, without its line feed; false at the end of the input or
  // after a read error. A line longer than the bound is passed over to its
  // end and handed out empty, with *tooLong set.
  bool Next(std::string& line, bool* tooLong);
  // The error number of a failed read, or 0.
  int Error() const { return error_; }

 private:
  bool Refill();

  std::FILE* stream_;
  const std::size_t longestLine_;
  std::vector<char> buffer_;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  int error_ = 0;
};
