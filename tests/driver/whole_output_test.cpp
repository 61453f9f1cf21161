/*
 * Exercises output that shows up under its final name only at a commit, for a single file and for
 * a folder of files. Open starts a temporary entry beside the target, the text goes to a stream,
 * and Commit puts the result in the target's place; without a commit the old target stays and the
 * temporary entry goes. The tests compare the scratch folder's entries before and after that step,
 * and a failed open must leave nothing new behind.
 */
#include "driver/whole_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/listing_capture.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

namespace fs = std::filesystem;

// ".NAME.XXXXXX": hidden, named after the target, six letters or digits.
bool IsTemporaryNameOf(const std::string& entry, const std::string& target) {
  const std::string prefix = "." + target + ".";
  // The length is compared first, so the six characters after the prefix are known to exist. For
  // "out.txt" the prefix ".out.txt." has 9 characters and the whole name must have 15.
  if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  // std::isalnum is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void Write(std::FILE* stream, const std::string& text) {
  // A failed ASSERT returns from this helper only: it keeps a null stream away from fputs, but the
  // calling test goes on.
  ASSERT_NE(stream, nullptr);
  std::fputs(text.c_str(), stream);
}

TEST(WholeFile, AppearsUnderItsNameOnlyWhenCommitted) {
  for (const bool oldFile : {false, true}) {
    const std::string folder = ScratchFolder("whole-file");
    const std::string target = folder + "/out.txt";
    if (oldFile) WriteFileBytes(target, "old");
    WholeFile file;
    FileError error;
    ASSERT_TRUE(file.Open(target, StreamMode::kBinary, &error)) << error.number;
    EXPECT_FALSE(file.WritesInPlace());
    Write(file.Stream(), "new");
    // Pushes "new" out of the stream's buffer. Without this, an old target could look untouched
    // below merely because nothing had been written yet.
    std::fflush(file.Stream());
    const std::vector<std::string> entries = EntriesIn(folder);
    ASSERT_EQ(entries.size(), oldFile ? 2u : 1u);
    // Relies on the temporary entry being listed first; its leading dot sorts before the "o" of
    // out.txt.
    EXPECT_TRUE(IsTemporaryNameOf(entries[0], "out.txt")) << entries[0];
    // Without an old file the target does not exist yet, and the read is expected to give an empty
    // string.
    EXPECT_EQ(ReadFileBytes(target), oldFile ? "old" : "");
    ASSERT_TRUE(file.Commit(&error)) << error.number;
    EXPECT_EQ(ReadFileBytes(target), "new");
    EXPECT_EQ(EntriesIn(folder), std::vector<std::string>{"out.txt"});
  }
}

TEST(WholeFile, LeavesTheOldFileWhenNotCommitted) {
  for (const bool discard : {true, false}) {
    const std::string folder = ScratchFolder("whole-file-discard");
    const std::string target = folder + "/out.txt";
    WriteFileBytes(target, "old");
    {
      // The block ends the object's life before the checks, so in the round without Discard it is
      // the destructor that has to remove the temporary file.
      WholeFile file;
      FileError error;
      ASSERT_TRUE(file.Open(target, StreamMode::kBinary, &error));
      Write(file.Stream(), "new");
      if (discard) file.Discard();
    }  // or dropped without a commit
    EXPECT_EQ(ReadFileBytes(target), "old") << discard;
    EXPECT_EQ(EntriesIn(folder), std::vector<std::string>{"out.txt"}) << discard;
  }
}

TEST(WholeFile, WritesLineEndsByItsMode) {
#ifdef _WIN32
  // Text streams on Windows turn each line feed into a carriage return and a line feed; on POSIX
  // systems both modes write the same bytes.
  const std::string textLineEnd = "\r\n";
#else
  const std::string textLineEnd = "\n";
#endif
  const struct {
    StreamMode mode;
    std::string written;
  } cases[] = {{StreamMode::kText, "a" + textLineEnd}, {StreamMode::kBinary, "a\n"}};
  for (const auto& c : cases) {
    const std::string target = ScratchFolder("whole-file-mode") + "/out.txt";
    WholeFile file;
    FileError error;
    ASSERT_TRUE(file.Open(target, c.mode, &error));
    Write(file.Stream(), "a\n");
    ASSERT_TRUE(file.Commit(&error));
    EXPECT_EQ(ReadFileBytes(target), c.written);
  }
}

TEST(WholeFile, ReportsATargetThatCannotBeCreated) {
  const std::string folder = ScratchFolder("whole-file-missing-folder");
  WholeFile file;
  FileError error;
  EXPECT_FALSE(file.Open(folder + "/no-such-folder/out.txt", StreamMode::kBinary, &error));
  EXPECT_EQ(error.action, "create");
  // The error names the target as the caller gave it, not a temporary name made from it.
  EXPECT_EQ(error.name, folder + "/no-such-folder/out.txt");
  EXPECT_EQ(error.number, ENOENT);
  EXPECT_TRUE(EntriesIn(folder).empty());
}

// A folder "out.flipper" holding the given files, each holding its own name
// and the text.
void WriteFolder(WholeFolder* folder, const std::vector<std::string>& files,
                 const std::string& text) {
  for (const std::string& name : files) {
    FileError error;
    // Each file is closed before the next is added, so one stream is open at a time. With the text
    // " new", a.ir holds "a.ir new".
    Write(folder->AddFile(name, StreamMode::kBinary, &error), name + text);
    EXPECT_TRUE(folder->CloseFile(&error)) << name;
  }
}

TEST(WholeFolder, AppearsWholeAndReplacesAnOldFolderWhole) {
  for (const bool oldFolder : {false, true}) {
    const std::string folder = ScratchFolder("whole-folder");
    const std::string target = folder + "/out.flipper";
    if (oldFolder) {
      fs::create_directory(target);
      WriteFileBytes(target + "/a.ir", "old");
      // Exists in the old folder alone: if the commit merged the folders instead of replacing the
      // old one, this file would survive and fail the check of the entries.
      WriteFileBytes(target + "/gone.ir", "old");
    }
    WholeFolder output;
    FileError error;
    ASSERT_TRUE(output.Open(target, &error)) << error.number;
    WriteFolder(&output, {"a.ir", "b.ir"}, " new");
    const std::vector<std::string> entries = EntriesIn(folder);
    ASSERT_EQ(entries.size(), oldFolder ? 2u : 1u);
    EXPECT_TRUE(IsTemporaryNameOf(entries[0], "out.flipper")) << entries[0];
    EXPECT_EQ(EntriesIn(folder + "/" + entries[0]), (std::vector<std::string>{"a.ir", "b.ir"}));
    ASSERT_TRUE(output.Commit(&error)) << error.number;
    // One entry also means that the old folder was not left behind under another name.
    EXPECT_EQ(EntriesIn(folder), std::vector<std::string>{"out.flipper"});
    EXPECT_EQ(EntriesIn(target), (std::vector<std::string>{"a.ir", "b.ir"}));
    EXPECT_EQ(ReadFileBytes(target + "/a.ir"), "a.ir new");
    EXPECT_EQ(ReadFileBytes(target + "/b.ir"), "b.ir new");
  }
}

TEST(WholeFolder, LeavesTheOldFolderWhenNotCommitted) {
  const std::string folder = ScratchFolder("whole-folder-discard");
  const std::string target = folder + "/out.flipper";
  fs::create_directory(target);
  WriteFileBytes(target + "/a.ir", "old");
  {
    WholeFolder output;
    FileError error;
    ASSERT_TRUE(output.Open(target, &error));
    // Both files are complete and closed here, so the missing Commit is the one reason for the old
    // folder to stay.
    WriteFolder(&output, {"a.ir", "b.ir"}, " new");
  }
  EXPECT_EQ(EntriesIn(folder), std::vector<std::string>{"out.flipper"});
  EXPECT_EQ(EntriesIn(target), std::vector<std::string>{"a.ir"});
  EXPECT_EQ(ReadFileBytes(target + "/a.ir"), "old");
}

TEST(WholeFolder, RefusesATargetThatIsAFile) {
  const std::string folder = ScratchFolder("whole-folder-file");
  const std::string target = folder + "/out.flipper";
  WriteFileBytes(target, "a file");
  WholeFolder output;
  FileError error;
  EXPECT_FALSE(output.Open(target, &error));
  // The refusal comes from Open, before a caller has written any file, and the existing file keeps
  // its bytes.
  EXPECT_EQ(error.number, ENOTDIR);
  EXPECT_EQ(ReadFileBytes(target), "a file");
  EXPECT_EQ(EntriesIn(folder), std::vector<std::string>{"out.flipper"});
}

}  // namespace
}  // namespace cfgtest
