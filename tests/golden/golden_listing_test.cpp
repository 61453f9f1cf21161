// Golden listings: the built program lists a fixed set of files, each made by
// the test builders, and its listings must stay byte for byte the committed
// ones, without and with the stand-in decoder library.
//
// To write the expected listings anew (after a deliberate change of the
// listing): CFGSHOW_UPDATE_GOLDEN=1 ctest -R 'core|with_standin'.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/golden_files.h"
#include "tests/support/listing_capture.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

void CheckGoldenListings(const std::string& variant) {
  const std::string folder = ScratchFolder("golden" + variant);
  for (const NamedConfig& input : GoldenInputs()) {
    SCOPED_TRACE(input.name + variant);
    const auto& bytes = input.config.Bytes();
    WriteFileBytes(folder + "/" + input.name + ".ccf", std::string(bytes.begin(), bytes.end()));
    const ToolRun run = RunTool(folder, {input.name + ".ccf"});
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    ExpectGoldenListing(input.name, variant, ReadListing(folder + "/" + input.name + ".txt"));
  }
}

TEST(GoldenListing, WithoutLibrary) { CheckGoldenListings(""); }

TEST(WithStandInGoldenListing, WithLibrary) {
  const std::string folder = ScratchFolder("golden-script");
  WriteFileBytes(folder + "/script.txt", kGoldenStandInScript);
  SetEnvironment("CFGSHOW_STANDIN_SCRIPT", folder + "/script.txt");
  CheckGoldenListings(".standin");
  ClearEnvironment("CFGSHOW_STANDIN_SCRIPT");
}

}  // namespace
}  // namespace cfgtest
