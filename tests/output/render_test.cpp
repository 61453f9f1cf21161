// Render and RenderDecoded write to whatever destination they are given and
// carry what failed, with its reason, to the caller.
#include "output/render.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/example_config.h"

namespace cfgtest {
namespace {

// Keeps what it is given; fails at the chosen call, as a folder whose file
// cannot be created or a file that cannot be written fails.
class TestDestination : public RenderDestination {
 public:
  enum class FailAt { kNever, kBeginFile, kWrite };
  explicit TestDestination(FailAt failAt = FailAt::kNever) : failAt_(failAt) {}

  bool BeginFile(const std::string& name) override {
    // The name is recorded before the failure is decided, so files also holds a name that was
    // refused.
    files.push_back(name);
    if (failAt_ != FailAt::kBeginFile) return true;
    failure_ = {"create", "v/" + name, EACCES};
    return false;
  }
  bool Write(const char* data, std::size_t size) override {
    // A failing write keeps none of its bytes and fails again at each further call.
    if (failAt_ == FailAt::kWrite) {
      failure_ = {"write", "out", ENOSPC};
      return false;
    }
    bytes.append(data, size);
    return true;
  }
  bool EndFile() override { return true; }
  std::string MessageName() const override { return "out"; }
  void Note(const std::string& line) override { notes.push_back(line); }
  OutputFailure Failure() const override { return failure_; }

  std::vector<std::string> files;
  std::string bytes;
  std::vector<std::string> notes;

 private:
  FailAt failAt_;
  OutputFailure failure_;
};

// The config is built at the first call and kept, while each call loads a new image from it, so no
// test shares an image with another.
std::unique_ptr<ConfigImage> ExampleImage() {
  static const ConfigBuilder example = BuildExampleConfig();
  auto image = std::make_unique<ConfigImage>();
  image->Load(example.Bytes().data(), example.Bytes().size());
  return image;
}

TEST(Render, AFailureKeepsItsActionAndName) {
  using FailAt = TestDestination::FailAt;
  // A single output file is begun with an empty name, so its failure to be created reads "v/",
  // while the Flipper format fails at its first named file. Failed writes carry the destination's
  // "out" instead.
  const struct {
    OutputFormat format;
    FailAt failAt;
    const char* action;
    const char* name;
    int number;
  } cases[] = {
      {OutputFormat::kFlipper, FailAt::kBeginFile, "create", "v/Home.ir", EACCES},
      {OutputFormat::kFlipper, FailAt::kWrite, "write", "out", ENOSPC},
      {OutputFormat::kText, FailAt::kBeginFile, "create", "v/", EACCES},
      {OutputFormat::kJson, FailAt::kWrite, "write", "out", ENOSPC},
      {OutputFormat::kLirc, FailAt::kWrite, "write", "out", ENOSPC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(FormatName(c.format)) + " " + c.action);
    TestDestination destination(c.failAt);
    const RenderResult result =
        Render(c.format, *ExampleImage(), nullptr, "remote.ccf", destination);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.failure.action, c.action);
    EXPECT_EQ(result.failure.name, c.name);
    EXPECT_EQ(result.failure.number, c.number);
  }
}

TEST(Render, EveryFormatWritesToTheDestination) {
  for (OutputFormat format :
       {OutputFormat::kText, OutputFormat::kJson, OutputFormat::kFlipper, OutputFormat::kLirc,
        OutputFormat::kBroadlink, OutputFormat::kCsv, OutputFormat::kEsphome}) {
    SCOPED_TRACE(FormatName(format));
    TestDestination destination;
    const RenderResult result = Render(format, *ExampleImage(), nullptr, "remote.ccf", destination);
    EXPECT_FALSE(result.failed);
    // Holds only while the example config has codes that every one of these formats can write, and
    // enough of them for a folder format to make at least two files.
    EXPECT_FALSE(result.noCode);
    EXPECT_FALSE(destination.bytes.empty());
    // A folder's files have names; every other output is one file, named "".
    EXPECT_EQ(destination.files.size() > 1, FormatWritesFolder(format));
  }
}

TEST(RenderDecoded, RefusedCodesAreNotedAndTheOthersDecoded) {
  // Each entry is the code, the place to name in a note, and a reason if it was already refused.
  // The last two words of the good codes come out in decimal: 0003 000C as 3:12, and 0030 00D1 as
  // 48:209.
  ListedCodes codes({{"5000 0073 0000 0001 0003 000C", "line 1", ""},
                     {"zz", "line 2", ""},
                     {"", "line 3", "the line is longer than 4 MiB"},
                     {"6000 0000 0000 0001 0030 00D1", "line 4", ""}});
  TestDestination destination;
  const RenderResult result = RenderDecoded(OutputFormat::kText, codes, nullptr, destination);
  // Refused codes set rejected but are not an output failure, and the code after them is still
  // decoded.
  EXPECT_FALSE(result.failed);
  EXPECT_TRUE(result.rejected);
  EXPECT_EQ(destination.bytes, "(RC5):3:12\tfreq=36.0KHz\n(RC6):48:209\tfreq=36.0KHz\n");
  ASSERT_EQ(destination.notes.size(), 2u);
  // Here rfind from position 0 tests for a prefix; the reason after it is left open. The next note
  // must repeat the entry's own reason word for word.
  EXPECT_EQ(destination.notes[0].rfind("code of line 2: ", 0), 0u);
  EXPECT_EQ(destination.notes[1], "code of line 3: the line is longer than 4 MiB");
}

// Splits without losing anything: the text after the last line end is kept even when empty, so
// "a\nb\n" gives "a", "b" and "". A missing final line end thus changes the number of lines.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// With --extended each code's line holds the extended decodes right before
// its carrier; every other byte is the listing's without it.
TEST(Render, ExtendedTextAddsPiecesBeforeTheCarrierOnly) {
  TestDestination plain;
  TestDestination extended;
  ASSERT_FALSE(Render(OutputFormat::kText, *ExampleImage(), nullptr, "r", plain).failed);
  ASSERT_FALSE(Render(OutputFormat::kText, *ExampleImage(), nullptr, "r", extended, true).failed);
  const std::vector<std::string> plainLines = LinesOf(plain.bytes);
  const std::vector<std::string> extendedLines = LinesOf(extended.bytes);
  // The loop below uses one index for both lists, so it must not run if their lengths differ.
  ASSERT_EQ(plainLines.size(), extendedLines.size());
  int added = 0;
  for (std::size_t i = 0; i < plainLines.size(); ++i) {
    const std::string& line = plainLines[i];
    const std::string& longer = extendedLines[i];
    if (line == longer) continue;
    const std::size_t carrier = line.find("\tfreq=");
    ASSERT_NE(carrier, std::string::npos) << longer;
    // For "(NEC):4:8  EFC=053\tfreq=38.0KHz" the carrier starts at 18 and the tail is 13 long.
    // With "\tNEC1 D=4 F=8" added the line grows from 31 to 44 characters, and the pieces are the
    // 13 from position 18.
    const std::size_t tail = line.size() - carrier;
    // Stops the test before the unsigned subtractions below could wrap around on a shorter line.
    ASSERT_GT(longer.size(), line.size());
    EXPECT_EQ(longer.substr(0, carrier), line.substr(0, carrier));
    EXPECT_EQ(longer.substr(longer.size() - tail), line.substr(carrier));
    const std::string pieces = longer.substr(carrier, longer.size() - line.size());
    // "\tNAME D=.. F=..", never a built-in decode's "(NAME)".
    EXPECT_EQ(pieces[0], '\t') << pieces;
    EXPECT_EQ(pieces.find('('), std::string::npos) << pieces;
    ++added;
  }
  // Equal lines are skipped, so without this the test would pass even if the option added nothing.
  EXPECT_GT(added, 5);
}

TEST(RenderDecoded, ExtendedDecodesShowOnlyWithExtendedText) {
  // After the leading pair 0156 00AB, a pair 0015 0015 is a 0 and 0015 0040 a 1, lowest bit first.
  // The first eight bits, 0 0 1 0 0 0 0 0, are the 4 in both decodes.
  const std::string nec =
      "0000 006D 0022 0002 0156 00AB 0015 0015 0015 0015 0015 0040 0015 0015 0015 0015 0015 "
      "0015 0015 0015 0015 0015 0015 0040 0015 0040 0015 0015 0015 0040 0015 0040 0015 0040 "
      "0015 0040 0015 0040 0015 0015 0015 0015 0015 0015 0015 0040 0015 0015 0015 0015 0015 "
      "0015 0015 0015 0015 0040 0015 0040 0015 0040 0015 0015 0015 0040 0015 0040 0015 0040 "
      "0015 0040 0015 05F1 0156 0056 0015 0E43";
  for (const bool extendedText : {false, true}) {
    // Codes and destination are made anew in each pass, so the bytes compared belong to one
    // listing.
    ListedCodes codes({{nec, "line 1", ""}});
    TestDestination destination;
    ASSERT_FALSE(
        RenderDecoded(OutputFormat::kText, codes, nullptr, destination, false, extendedText)
            .failed);
    EXPECT_EQ(destination.bytes, extendedText ? "(NEC):4:8  EFC=053\tNEC1 D=4 F=8\tfreq=38.0KHz\n"
                                              : "(NEC):4:8  EFC=053\tfreq=38.0KHz\n");
  }
}

}  // namespace
}  // namespace cfgtest
