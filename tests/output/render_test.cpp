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
    files.push_back(name);
    if (failAt_ != FailAt::kBeginFile) return true;
    failure_ = {"create", "v/" + name, EACCES};
    return false;
  }
  bool Write(const char* data, std::size_t size) override {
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

std::unique_ptr<ConfigImage> ExampleImage() {
  static const ConfigBuilder example = BuildExampleConfig();
  auto image = std::make_unique<ConfigImage>();
  image->Load(example.Bytes().data(), example.Bytes().size());
  return image;
}

TEST(Render, AFailureKeepsItsActionAndName) {
  using FailAt = TestDestination::FailAt;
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
    EXPECT_FALSE(result.noCode);
    EXPECT_FALSE(destination.bytes.empty());
    // A folder's files have names; every other output is one file, named "".
    EXPECT_EQ(destination.files.size() > 1, FormatWritesFolder(format));
  }
}

TEST(RenderDecoded, RefusedCodesAreNotedAndTheOthersDecoded) {
  ListedCodes codes({{"5000 0073 0000 0001 0003 000C", "line 1", ""},
                     {"zz", "line 2", ""},
                     {"", "line 3", "the line is longer than 4 MiB"},
                     {"6000 0000 0000 0001 0030 00D1", "line 4", ""}});
  TestDestination destination;
  const RenderResult result = RenderDecoded(OutputFormat::kText, codes, nullptr, destination);
  EXPECT_FALSE(result.failed);
  EXPECT_TRUE(result.rejected);
  EXPECT_EQ(destination.bytes, "(RC5):3:12\tfreq=36.0KHz\n(RC6):48:209\tfreq=36.0KHz\n");
  ASSERT_EQ(destination.notes.size(), 2u);
  EXPECT_EQ(destination.notes[0].rfind("code of line 2: ", 0), 0u);
  EXPECT_EQ(destination.notes[1], "code of line 3: the line is longer than 4 MiB");
}

}  // namespace
}  // namespace cfgtest
