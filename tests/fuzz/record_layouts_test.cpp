// Random files of the colour and Marantz record layouts list as the plain
// walk of the file format says: shared records, cycles and damaged files,
// compared byte for byte with the reference walk, which reads the capability
// word and lays out the records by tables of its own.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "tests/support/reference_runs.h"

namespace cfgtest {
namespace {

constexpr std::uint32_t kFiles = 300;

// A layout and the headings of the keys that grey devices do not have.
struct LayoutCase {
  const char* name;
  Layout layout;
  std::vector<std::string> ownKeyHeadings;
};

const std::vector<std::string> kMarantzKeyHeadings = {
    "\n\tM ",          "\n\tReturn ",      "\n\tEx ",  "\n\tUp ",
    "\n\tLeft arrow ", "\n\tRight arrow ", "\n\tDown "};

const LayoutCase kLayoutCases[] = {
    {"Colour", Layout::kColour, {"\n\tFar Left  ", "\n\tFar Right  "}},
    {"Marantz", Layout::kMarantz, kMarantzKeyHeadings},
    {"MarantzColourFrames", Layout::kMarantzColourFrames, kMarantzKeyHeadings},
};

void PrintTo(const LayoutCase& layoutCase, std::ostream* out) { *out << layoutCase.name; }

class RecordLayouts : public testing::TestWithParam<LayoutCase> {
 protected:
  RandomConfigOptions Options() const {
    RandomConfigOptions options;
    options.layout = GetParam().layout;
    options.shareRecords = true;
    return options;
  }
  std::string RunName(const char* what) const {
    return std::string(GetParam().name) + " layout, " + what;
  }
};

// Each key of the layout's own is listed in a good share of the files.
TEST_P(RecordLayouts, SharedRecordsListAsThePlainWalkSays) {
  const RunFigures figures =
      ExpectListingsAsTheReference(1, kFiles, Options(), GetParam().ownKeyHeadings);
  figures.Print(RunName("shared records").c_str());
  ExpectSharing(figures);
  EXPECT_EQ(figures.deviceCycles + figures.panelCycles + figures.frameCycles, 0);
  for (std::size_t i = 0; i < figures.headings.size(); ++i) {
    EXPECT_GT(figures.filesWithHeading[i], figures.files / 3) << figures.headings[i];
  }
}

TEST_P(RecordLayouts, CyclesEndWhereThePlainWalkEndsThem) {
  RandomConfigOptions options = Options();
  options.allowCycles = true;
  const RunFigures figures = ExpectListingsAsTheReference(1001, kFiles, options);
  figures.Print(RunName("cycles").c_str());
  const int fairShare = figures.files / 10;
  EXPECT_GT(figures.deviceCycles, fairShare);
  EXPECT_GT(figures.panelCycles, fairShare);
  EXPECT_GT(figures.frameCycles, fairShare);
}

TEST_P(RecordLayouts, DamagedFilesEndWithALineEndAndListAsThePlainWalk) {
  RandomConfigOptions options = Options();
  options.allowCycles = true;
  options.damage = true;
  const std::uint32_t compared = ExpectDamagedListingsAsTheReference(2001, kFiles, options);
  std::cout << RunName("damaged files") << ": " << kFiles << " listed, " << compared
            << " within the limits compared\n";
  EXPECT_GT(compared, kFiles * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RecordLayouts, testing::ValuesIn(kLayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& layout) {
                           return std::string(layout.param.name);
                         });

}  // namespace
}  // namespace cfgtest
