// The names the built program derives from its argument, shown end to end:
// the file it reads and the listing it writes, and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "driver/driver.h"
#include "tests/support/config_builder.h"
#include "tests/support/listing_capture.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

namespace fs = std::filesystem;

struct NameRow {
  // "{folder}" stands for the scratch folder's absolute path, "{drive}" for
  // its drive ("C:"), whose current folder it is during the run.
  std::string argument;
  std::string input;  // relative to the scratch folder
  std::string listing;
  std::string runFolder = "";  // where the program runs, relative to the scratch folder
};

std::size_t RegularFilesUnder(const std::string& folder) {
  std::size_t count = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) ++count;
  }
  return count;
}

std::string Expanded(std::string text, const std::string& folder) {
  for (const auto& [placeholder, value] : {std::pair<std::string, std::string>{"{folder}", folder},
                                           {"{drive}", folder.substr(0, 2)}}) {
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), value);
  }
  return text;
}

TEST(ListingNames, OnlyTheLastPathComponentCounts) {
  const NameRow rows[] = {
      {"remote", "remote.ccf", "remote.txt"},
      {"remote.ccf", "remote.ccf", "remote.txt"},
      {"remote.old.ccf", "remote.old.ccf", "remote.old.txt"},
      {"remote.", "remote.", "remote.txt"},
      {"old.dir/remote", "old.dir/remote.ccf", "old.dir/remote.txt"},
      {"./remote", "remote.ccf", "remote.txt"},
      {"../x/remote.ccf", "x/remote.ccf", "x/remote.txt", "run"},
      {".remote", ".remote.ccf", ".remote.txt"},
      {"old.dir/.remote", "old.dir/.remote.ccf", "old.dir/.remote.txt"},
#ifdef _WIN32
      {"{folder}\\x.y\\remote", "x.y/remote.ccf", "x.y/remote.txt"},
      {"{drive}.remote", ".remote.ccf", ".remote.txt"},
#endif
  };
  const ConfigBuilder emptyLists;
  const std::string bytes(emptyLists.Bytes().begin(), emptyLists.Bytes().end());
  int rowNumber = 0;
  for (const NameRow& row : rows) {
    const std::string folder =
        fs::path(ScratchFolder("listing-names-" + std::to_string(++rowNumber)))
            .make_preferred()
            .string();
    const std::string argument = Expanded(row.argument, folder);
    fs::create_directories(fs::path(folder + "/" + row.input).parent_path());
    fs::create_directories(folder + "/" + row.runFolder);
    WriteFileBytes(folder + "/" + row.input, bytes);
    const ToolRun run = RunTool(folder + "/" + row.runFolder, {argument});
    EXPECT_EQ(run.exitStatus, kExitListed) << argument << ": " << run.standardError;
    EXPECT_EQ(ReadListing(folder + "/" + row.listing), "\n") << argument;
    EXPECT_EQ(RegularFilesUnder(folder), 2u) << argument << ": the input and the listing alone";
  }
}

}  // namespace
}  // namespace cfgtest
