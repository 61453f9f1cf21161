/*
 * Feeds a ListingWriter numbered lines of a fixed length and records every piece it hands to its
 * destination. Each case picks the line length, the number of lines, the line end and one of two
 * ways in: Append, or adding to Text() and then calling Written. The byte count is checked after
 * every line, while the joined text can be compared only after Finish. Block sizes are checked
 * only for cases without CR LF.
 */
#include "output/listing_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps every piece handed to it, one entry a write.
class RecordedWrites : public ByteDestination {
 public:
  // Each piece is copied into a string of its own, so the record stays valid whatever the writer
  // does with its buffer afterwards.
  bool Write(const char* data, std::size_t size) override {
    writes.emplace_back(data, size);
    return true;
  }
  std::vector<std::string> writes;
};

std::string Joined(const std::vector<std::string>& pieces) {
  std::string whole;
  for (const std::string& piece : pieces) whole += piece;
  return whole;
}

// Builds the expected CR LF text independently of the writer. The lines fed in hold no carriage
// return of their own.
std::string WithCrLf(const std::string& text) {
  std::string widened;
  for (char c : text) widened += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return widened;
}

struct WriterCase {
  const char* what;
  bool crlf;
  // The line end counts as one byte here even when crlf is set.
  std::size_t lineBytes;  // each line's length, its line end included
  std::size_t lines;
  bool appended = false;  // through Append, else Text() and Written
};

class ListingWriterBlocks : public testing::TestWithParam<WriterCase> {};

// Lines of the case's length, numbered so that a piece lost, doubled or moved
// shows in the joined text.
TEST_P(ListingWriterBlocks, HandsOnTheTextWholeAndInBlocks) {
  const WriterCase& given = GetParam();
  RecordedWrites destination;
  ListingWriter writer(destination, given.crlf);
  std::string expected;
  for (std::size_t i = 0; i < given.lines; ++i) {
    std::string line = std::to_string(i);
    line.resize(given.lineBytes - 1, 'x');
    line += '\n';
    if (given.appended) {
      writer.Append(line.data(), line.size());
    } else {
      writer.Text() += line;
      writer.Written();
    }
    expected += line;
    const std::uint64_t counted = expected.size() + (given.crlf ? i + 1 : 0);
    ASSERT_EQ(writer.Bytes(), counted) << "after line " << i;
  }
  ASSERT_TRUE(writer.Finish());
  EXPECT_EQ(Joined(destination.writes), given.crlf ? WithCrLf(expected) : expected);
  if (!given.crlf) {
    // Every write but the last is a whole number of blocks.
    for (std::size_t i = 0; i + 1 < destination.writes.size(); ++i) {
      EXPECT_EQ(destination.writes[i].size() % ListingWriter::kBlockBytes, 0u) << "write " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ListingWriterBlocks,
                         testing::Values(WriterCase{"short_lines", false, 37, 9000},
                                         WriterCase{"lines_longer_than_a_block", false,
                                                    ListingWriter::kBlockBytes + 99, 5},
                                         WriterCase{"exactly_blocks", false,
                                                    ListingWriter::kBlockBytes / 4, 16},
                                         WriterCase{"crlf_short_lines", true, 37, 9000},
                                         WriterCase{"nothing_but_one_line", false, 10, 1},
                                         WriterCase{"appended_short_lines", false, 37, 9000, true},
                                         WriterCase{"appended_lines_longer_than_a_block", false,
                                                    3 * ListingWriter::kBlockBytes + 99, 5, true},
                                         WriterCase{"appended_crlf_lines", true,
                                                    ListingWriter::kBlockBytes + 7, 5, true}),
                         [](const testing::TestParamInfo<WriterCase>& writerCase) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold only letters, digits and underscores.
                           return std::string(writerCase.param.what);
                         });

}  // namespace
