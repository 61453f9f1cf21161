/*
 * Checks the two names derived from one argument, the input that is read and the listing that is
 * written, such as remote.ccf and remote.txt for "remote".
 */
#include "driver/file_names.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
  const char* argument;
  const char* inputName;
  const char* listingName;
};

TEST(FileNames, DerivesInputAndListingNames) {
  const NameCase cases[] = {
      {"remote", "remote.ccf", "remote.txt"},
      {"remote.ccf", "remote.ccf", "remote.txt"},
      {"remote.old.ccf", "remote.old.ccf", "remote.old.txt"},
      {"remote.", "remote.", "remote.txt"},
      {"old.dir/remote", "old.dir/remote", "old.txt"},
      {"./remote", "./remote", ".txt"},
      {"dir/remote", "dir/remote.ccf", "dir/remote.txt"},
      {"", ".ccf", ".txt"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(InputFileName(c.argument), c.inputName) << c.argument;
    EXPECT_EQ(ListingFileName(c.argument), c.listingName) << c.argument;
  }
}

TEST(FileNames, LongNamesAreKeptWhole) {
  // A thousand letters, so that a name cut to some fixed size would differ from the expected one.
  const std::string longName(1000, 'r');
  EXPECT_EQ(InputFileName(longName), longName + ".ccf");
  EXPECT_EQ(ListingFileName(longName + ".ccf"), longName + ".txt");
}

}  // namespace
