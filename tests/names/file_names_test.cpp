/*
 * Checks how a file argument becomes the name to read and the name to write, and how a long name
 * is cut. The first two tests state the path style outright, because where the last component
 * begins decides which dot starts an extension. The last test stands apart from them: it cuts a
 * name to a room counted in bytes or in UTF-16 units. The tests share no state, so their order
 * does not matter.
 */
#include "names/file_names.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
  PathStyle style;
  const char* argument;
  const char* inputName;
  const char* listingName;
};

constexpr PathStyle kPosix = PathStyle::kPosix;
constexpr PathStyle kWindows = PathStyle::kWindows;

TEST(FileNames, OnlyTheLastComponentCounts) {
  // InputFileName adds .ccf only when the last component has no dot after its first character;
  // OutputFileName replaces everything from the last such dot. So ".remote" gains an extension,
  // while "remote." counts as having one and is read unchanged.
  const NameCase cases[] = {
      {kPosix, "remote", "remote.ccf", "remote.txt"},
      {kPosix, "remote.ccf", "remote.ccf", "remote.txt"},
      {kPosix, "remote.old.ccf", "remote.old.ccf", "remote.old.txt"},
      {kPosix, "remote.", "remote.", "remote.txt"},
      {kPosix, "old.dir/remote", "old.dir/remote.ccf", "old.dir/remote.txt"},
      {kPosix, "./remote", "./remote.ccf", "./remote.txt"},
      {kPosix, "../x/remote.ccf", "../x/remote.ccf", "../x/remote.txt"},
      {kPosix, "dir/remote", "dir/remote.ccf", "dir/remote.txt"},
      {kPosix, ".remote", ".remote.ccf", ".remote.txt"},
      {kPosix, "dir/.remote", "dir/.remote.ccf", "dir/.remote.txt"},
      {kPosix, ".remote.ccf", ".remote.ccf", ".remote.txt"},
      {kPosix, "a.b/.remote", "a.b/.remote.ccf", "a.b/.remote.txt"},
      {kPosix, "dir/", "dir/.ccf", "dir/.txt"},
      {kPosix, "", ".ccf", ".txt"},
      {kPosix, "-", "-.ccf", "-.txt"},
      // A '\' is part of a POSIX file name.
      {kPosix, "x.y\\remote", "x.y\\remote", "x.txt"},
      {kWindows, "C:\\x.y\\remote", "C:\\x.y\\remote.ccf", "C:\\x.y\\remote.txt"},
      {kWindows, "x.y\\remote.ccf", "x.y\\remote.ccf", "x.y\\remote.txt"},
      {kWindows, "x.y/remote", "x.y/remote.ccf", "x.y/remote.txt"},
      {kWindows, "C:.remote", "C:.remote.ccf", "C:.remote.txt"},
      {kWindows, "C:remote.old.ccf", "C:remote.old.ccf", "C:remote.old.txt"},
      {kWindows, "x.y\\.remote", "x.y\\.remote.ccf", "x.y\\.remote.txt"},
      // Only a letter and a colon at the start name a drive.
      {kWindows, "1:.remote", "1:.remote", "1:.txt"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(InputFileName(c.argument, c.style), c.inputName) << c.argument;
    EXPECT_EQ(OutputFileName(c.argument, ".txt", c.style), c.listingName) << c.argument;
  }
}

TEST(FileNames, TakesTheOutputExtensionAsGiven) {
  EXPECT_EQ(OutputFileName("old.dir/remote.ccf", ".json", kPosix), "old.dir/remote.json");
  // With no extension to remove, the new one is appended whole, both of its dots included.
  EXPECT_EQ(OutputFileName("remote", ".lircd.conf", kPosix), "remote.lircd.conf");
  EXPECT_EQ(OutputFileName("C:\\x.y\\remote", ".flipper", kWindows), "C:\\x.y\\remote.flipper");
}

TEST(FileNames, LongNamesAreKeptWhole) {
  const std::string longName(1000, 'r');
  // The 1000 characters exceed kLongestEntryName, so these two functions must not shorten names
  // themselves. Without a separator or drive in the name, the omitted style makes no difference.
  EXPECT_EQ(InputFileName(longName), longName + ".ccf");
  EXPECT_EQ(OutputFileName(longName + ".ccf", ".txt"), longName + ".txt");
}

TEST(FileNames, CutsANameAtACharacterBoundaryInThePlatformsUnits) {
  const std::string e = "\xC3\xA9";             // 2 bytes, 1 UTF-16 unit
  const std::string euro = "\xE2\x82\xAC";      // 3 bytes, 1 unit
  const std::string face = "\xF0\x9F\x98\x80";  // 4 bytes, 2 units
  const struct {
    std::string name;
    // Counted in the row's units: "ab" + e is 4 bytes but 3 UTF-16 units, so a room of 3 drops the
    // last character in bytes and keeps it in UTF-16.
    std::size_t room;
    NameUnits units;
    std::string cut;
  } cases[] = {
      {"remote.txt", 20, NameUnits::kBytes, "remote.txt"},
      {"remote.txt", 6, NameUnits::kBytes, "remote"},
      {"ab" + e, 3, NameUnits::kBytes, "ab"},
      {"ab" + e, 3, NameUnits::kUtf16, "ab" + e},
      {euro + euro, 5, NameUnits::kBytes, euro},
      {euro + euro, 2, NameUnits::kUtf16, euro + euro},
      {"a" + face, 2, NameUnits::kUtf16, "a"},
      {"a" + face, 3, NameUnits::kUtf16, "a" + face},
      {"a" + face, 4, NameUnits::kBytes, "a"},
      // A byte that starts no character is one unit of its own.
      {"a\xC3z", 2, NameUnits::kBytes, "a\xC3"},
      {"\xE2\x82", 1, NameUnits::kUtf16, "\xE2"},
      {std::string(300, 'x'), kLongestEntryName - 8, NameUnits::kBytes, std::string(247, 'x')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CutName(c.name, c.room, c.units), c.cut) << c.name << " in " << c.room;
  }
}

}  // namespace
