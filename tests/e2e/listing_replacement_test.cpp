// How the built program puts its listing in place of an old one: a new file
// renamed over the name, with the old one's permission bits, through symbolic
// links, and in place where no new file can be made. POSIX file systems only.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "tests/support/config_builder.h"
#include "tests/support/crafted_configs.h"
#include "tests/support/listing_capture.h"
#include "tests/support/process_launcher.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

namespace fs = std::filesystem;

// stat() follows symbolic links, so for a link this is the status of the file it leads to. A
// failure is recorded as a test failure but does not end the test; the caller then gets the zeroed
// struct.
struct stat StatusOf(const std::string& path) {
  struct stat status = {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status;
}

// The mask drops the file type from st_mode and keeps the nine permission bits plus set-user-ID,
// set-group-ID and sticky, so the result compares directly with an octal literal such as 0640.
int PermissionBits(const std::string& path) { return StatusOf(path).st_mode & 07777; }

// A hard link shares its inode with the old listing. Writing in place would change the text under
// both names; a rename moves only remote.txt to a new inode and leaves kept.txt with the old text.
TEST(ListingReplacement, AHardLinkToTheOldListingKeepsTheOldText) {
  const std::string folder = ScratchFolder("hard-link");
  CopyInto(ExampleFile(), folder);
  WriteFileBytes(folder + "/remote.txt", "old listing\n");
  fs::create_hard_link(folder + "/remote.txt", folder + "/kept.txt");
  const ToolRun run = RunTool(folder, {"remote"});
  EXPECT_EQ(run.exitStatus, kExitListed) << run.standardError;
  EXPECT_EQ(ReadFileBytes(folder + "/remote.txt"), ReadFileBytes(ExampleListing()));
  EXPECT_EQ(ReadFileBytes(folder + "/kept.txt"), "old listing\n");
  EXPECT_NE(StatusOf(folder + "/remote.txt").st_ino, StatusOf(folder + "/kept.txt").st_ino);
  // The input, the new listing and kept.txt. A temporary file left behind would be the fourth
  // entry.
  EXPECT_EQ(EntryCountIn(folder), 3u);
}

TEST(ListingReplacement, KeepsTheOldPermissionBitsOrTakesThoseOfAPlainCreate) {
  // Without an old listing the bits are those of a plain create, 0666 less the umask: 027 gives
  // 0640 and 077 gives 0600. With an old listing its bits win in both directions: 0646 stays
  // although umask 077 would strip it, and 0600 stays although umask 0 would allow 0666.
  const struct {
    mode_t umask;
    int oldBits;  // -1: no old listing
    int newBits;
  } cases[] = {
      {027, -1, 0640}, {077, -1, 0600}, {022, 0664, 0664}, {077, 0646, 0646}, {0, 0600, 0600},
  };
  for (const auto& c : cases) {
    const std::string folder = ScratchFolder("permissions");
    CopyInto(ExampleFile(), folder);
    if (c.oldBits >= 0) {
      WriteFileBytes(folder + "/remote.txt", "old listing\n");
      // Set by chmod and not at creation, because the test's own umask would cut the bits of a
      // newly created file.
      chmod((folder + "/remote.txt").c_str(), static_cast<mode_t>(c.oldBits));
    }
    // The umask belongs to the whole process, so it is put back right after the run and before the
    // checks; otherwise files made by later cases and tests would get this case's bits.
    const mode_t saved = umask(c.umask);  // the program inherits it
    const ToolRun run = RunTool(folder, {"remote"});
    umask(saved);
    EXPECT_EQ(run.exitStatus, kExitListed) << run.standardError;
    EXPECT_EQ(PermissionBits(folder + "/remote.txt"), c.newBits)
        << "umask " << c.umask << ", old " << c.oldBits;
  }
}

// A file created by root normally belongs to root, so finding the other user and group afterwards
// shows that the program handed the new file over.
TEST(ListingReplacement, KeepsTheOwnerAndGroupWhereTheProcessMay) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  // The ids need no account behind them, since chown takes plain numbers; they only have to differ
  // from root's 0.
  constexpr uid_t kOtherUser = 65534;
  constexpr gid_t kOtherGroup = 65534;
  const std::string folder = ScratchFolder("owner");
  CopyInto(ExampleFile(), folder);
  WriteFileBytes(folder + "/remote.txt", "old listing\n");
  // An assertion and not an expectation: if the owner cannot be set up, the checks below would say
  // nothing about the program.
  ASSERT_EQ(chown((folder + "/remote.txt").c_str(), kOtherUser, kOtherGroup), 0);
  chmod((folder + "/remote.txt").c_str(), 0600);
  const ToolRun run = RunTool(folder, {"remote"});
  EXPECT_EQ(run.exitStatus, kExitListed) << run.standardError;
  const struct stat status = StatusOf(folder + "/remote.txt");
  EXPECT_EQ(status.st_uid, kOtherUser);
  EXPECT_EQ(status.st_gid, kOtherGroup);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadFileBytes(folder + "/remote.txt"), ReadFileBytes(ExampleListing()));
}

TEST(ListingReplacement, ALongestNameIsReplacedAsANewFile) {
  // The hidden name beside it is cut to fit: the listing is never written in
  // place for want of a name.
  const std::string name(251, 'r');  // name.txt takes all 255 bytes a name may have
  const std::string folder = ScratchFolder("longest-name");
  // Copied by hand because the input needs the long name too. With its extension it also comes to
  // 255 bytes.
  fs::copy_file(ExampleFile(), folder + "/" + name + ".ccf");
  WriteFileBytes(folder + "/" + name + ".txt", "old listing\n");
  // Read before the run, since afterwards the path names the new file. The replacement is made
  // while the old file still holds its inode, so the two numbers cannot coincide.
  const ino_t oldInode = StatusOf(folder + "/" + name + ".txt").st_ino;
  const ToolRun run = RunTool(folder, {name});
  EXPECT_EQ(run.exitStatus, kExitListed) << run.standardError;
  EXPECT_NE(StatusOf(folder + "/" + name + ".txt").st_ino, oldInode);
  EXPECT_EQ(ReadFileBytes(folder + "/" + name + ".txt"), ReadFileBytes(ExampleListing()));
  EXPECT_EQ(EntryCountIn(folder), 2u);
}

// Each case makes remote.txt a link and expects the text to arrive at the end of the chain while
// the link itself stays. The cases cover a relative link, an absolute one, a link to a link, and a
// link whose target does not exist yet.
TEST(ListingReplacement, FollowsSymbolicLinks) {
  const struct {
    const char* link;  // what remote.txt leads to; "{folder}" is the scratch folder
    const char* target;
    bool targetExists;
  } cases[] = {
      {"sub/real.txt", "sub/real.txt", true},
      {"{folder}/sub/real.txt", "sub/real.txt", true},
      {"sub/link.txt", "sub/real.txt", true},  // sub/link.txt leads to real.txt beside it
      {"sub/made.txt", "sub/made.txt", false},
  };
  for (const auto& c : cases) {
    // The folder name is the same for each case, so this relies on ScratchFolder handing back an
    // empty folder: create_symlink throws if the name is already there.
    const std::string folder = ScratchFolder("symbolic-link");
    CopyInto(ExampleFile(), folder);
    fs::create_directory(folder + "/sub");
    WriteFileBytes(folder + "/sub/real.txt", "old listing\n");
    // A relative link is resolved from the folder that holds it, so "real.txt" here means
    // sub/real.txt and not a file beside remote.ccf.
    fs::create_symlink("real.txt", folder + "/sub/link.txt");
    std::string link = c.link;
    // 8 is the length of "{folder}"; the rest, "/sub/real.txt", is appended to the real path.
    if (link.rfind("{folder}", 0) == 0) link = folder + link.substr(8);
    fs::create_symlink(link, folder + "/remote.txt");
    // Checks the set-up before the run: in the last case the link must dangle, or the test would
    // not show that the program creates the target.
    EXPECT_EQ(fs::exists(folder + "/" + c.target), c.targetExists) << c.link;
    const ToolRun run = RunTool(folder, {"remote"});
    EXPECT_EQ(run.exitStatus, kExitListed) << c.link << ": " << run.standardError;
    // A rename over remote.txt itself would have turned the link into a regular file.
    EXPECT_TRUE(fs::is_symlink(folder + "/remote.txt")) << c.link;
    EXPECT_EQ(fs::read_symlink(folder + "/remote.txt").string(), link);
    EXPECT_EQ(ReadFileBytes(folder + "/" + c.target), ReadFileBytes(ExampleListing())) << c.link;
    EXPECT_EQ(EntryCountIn(folder), 3u) << c.link;
    // real.txt and link.txt are there in each case; made.txt comes third when the program had to
    // create the target. A temporary file left beside the target would show up here.
    EXPECT_EQ(EntryCountIn(folder + "/sub"), c.targetExists ? 2u : 3u) << c.link;
  }
}

// A device cannot be replaced by a renamed file without losing it, so the text goes straight into
// it. On Linux /dev/null accepts everything, while each write to /dev/full fails with ENOSPC,
// which must reach the exit status and the message.
TEST(ListingReplacement, WritesDevicesInPlace) {
  const struct {
    const char* device;
    int exitStatus;
    std::string standardError;
  } cases[] = {
      {"/dev/null", kExitListed, ""},
      {"/dev/full", kExitFileError,
       "cfgshow: cannot write remote.txt: " + std::string(std::strerror(ENOSPC)) + "\n"},
  };
  for (const auto& c : cases) {
    const std::string folder = ScratchFolder("device");
    CopyInto(ExampleFile(), folder);
    fs::create_symlink(c.device, folder + "/remote.txt");
    const ToolRun run = RunTool(folder, {"remote"});
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.device;
    EXPECT_EQ(run.standardError, c.standardError) << c.device;
    // The link must still lead to the device, also after the failed write.
    EXPECT_EQ(fs::read_symlink(folder + "/remote.txt").string(), c.device);
    EXPECT_EQ(EntryCountIn(folder), 2u) << c.device;
  }
}

// A listing of many blocks, each handed to the system past the stream's
// buffer, the rest through it: whole in a file and on the standard output,
// and a device that takes none of it fails the run.
TEST(ListingReplacement, WritesAListingOfManyBlocksWhole) {
  const std::vector<std::uint8_t> bytes = BuildRealisticConfig(96 * 1024).Bytes();
  const std::string expected = FullListing(bytes);
  // Makes sure the input really yields more than three blocks of 64 KiB, 196,608 bytes; a shorter
  // listing would pass without testing what is meant.
  ASSERT_GT(expected.size(), 3u * 64 * 1024);
  // A remainder is needed so that the last piece is shorter than a block and takes the other way
  // out.
  ASSERT_NE(expected.size() % (64 * 1024), 0u);
  const std::string folder = ScratchFolder("many-blocks");
  WriteFileBytes(folder + "/remote.ccf", std::string(bytes.begin(), bytes.end()));
  ToolRun run = RunTool(folder, {"remote"});
  EXPECT_EQ(run.exitStatus, kExitListed) << run.standardError;
  EXPECT_EQ(ReadFileBytes(folder + "/remote.txt"), expected);
  run = RunTool(folder, {"-o", "-", "remote"});
  EXPECT_EQ(run.exitStatus, kExitListed) << run.standardError;
  EXPECT_EQ(run.standardOutputBytes, expected);
  // create_symlink does not overwrite, so the listing of the first run has to go first.
  fs::remove(folder + "/remote.txt");
  fs::create_symlink("/dev/full", folder + "/remote.txt");
  run = RunTool(folder, {"remote"});
  EXPECT_EQ(run.exitStatus, kExitFileError);
  EXPECT_EQ(run.standardError,
            "cfgshow: cannot write remote.txt: " + std::string(std::strerror(ENOSPC)) + "\n");
}

// Runs "cfgshow remote" (or the arguments) in the folder as an unprivileged
// user, so that the permission bits count; false, with the reason, where that
// user cannot run the program from there.
bool ListAsTheUnprivilegedUser(const std::string& folder, ProcessEnd* end, std::string* whyNot,
                               const std::vector<std::string>& arguments = {"remote"}) {
  // An empty path means that the user cannot run the program from this folder; the reason is then
  // in whyNot and *end is left as it was.
  const std::string program = ProgramForUnprivilegedRuns(folder, whyNot);
  if (program.empty()) return false;
  *end = RunLaunched(folder, arguments, LaunchSettings{{}, {}, -1, true}, program);
  // True says only that the program was started. Whether it succeeded is in end->exitStatus.
  return true;
}

TEST(ListingReplacement, WritesInPlaceWhereTheFolderTakesNoNewFile) {
  const std::string folder = ScratchFolder("read-only-folder");
  CopyInto(ExampleFile(), folder);
  WriteFileBytes(folder + "/remote.txt", "old listing\n");
  // Open to everybody, so that the unprivileged user may write the file although it can add
  // nothing to the folder.
  chmod((folder + "/remote.txt").c_str(), 0666);
  const ino_t oldInode = StatusOf(folder + "/remote.txt").st_ino;
  // Done last, because without write permission on the folder an unprivileged test process could
  // not create the files above.
  chmod(folder.c_str(), 0555);
  ProcessEnd end;
  std::string whyNot;
  const bool ran = ListAsTheUnprivilegedUser(folder, &end, &whyNot);
  // Restored before the skip and the checks, whatever the run did; a folder left read-only could
  // not be emptied by a later run under an ordinary user.
  chmod(folder.c_str(), 0755);
  if (!ran) GTEST_SKIP() << whyNot;
  EXPECT_EQ(end.exitStatus, kExitListed) << end.standardError;
  EXPECT_EQ(ReadFileBytes(folder + "/remote.txt"), ReadFileBytes(ExampleListing()));
  // The same inode shows that the old file was written to and not replaced.
  EXPECT_EQ(StatusOf(folder + "/remote.txt").st_ino, oldInode);
  EXPECT_EQ(EntryCountIn(folder), 2u);
}

// An export that holds no code writes nothing, also where it would have
// written in place: the old file is not even opened.
TEST(ListingReplacement, AnExportOfNoCodeLeavesAFileItWouldWriteInPlaceAsItWas) {
  const std::string folder = ScratchFolder("read-only-folder-no-code");
  ConfigBuilder noDevice;
  noDevice.SetLists(0, 0, 0);
  WriteFileBytes(folder + "/remote.ccf",
                 std::string(noDevice.Bytes().begin(), noDevice.Bytes().end()));
  WriteFileBytes(folder + "/remote.lircd.conf", "old export\n");
  chmod((folder + "/remote.lircd.conf").c_str(), 0666);
  // With the folder closed and the file open to all, writing in place would be the only way to
  // change the export, so an untouched file means that this way was not taken.
  chmod(folder.c_str(), 0555);
  ProcessEnd end;
  std::string whyNot;
  const bool ran = ListAsTheUnprivilegedUser(folder, &end, &whyNot, {"-f", "lirc", "remote"});
  chmod(folder.c_str(), 0755);
  if (!ran) GTEST_SKIP() << whyNot;
  // Having nothing to export is reported on the standard error but counts as success.
  EXPECT_EQ(end.exitStatus, kExitListed);
  EXPECT_EQ(end.standardError, "cfgshow: remote.ccf holds no IR code to export as lirc\n");
  EXPECT_EQ(ReadFileBytes(folder + "/remote.lircd.conf"), "old export\n");
  EXPECT_EQ(EntryCountIn(folder), 2u);
}

TEST(ListingReplacement, AnUnwritableListingIsNotReplaced) {
  const std::string folder = ScratchFolder("read-only-listing");
  CopyInto(ExampleFile(), folder);
  WriteFileBytes(folder + "/remote.txt", "old listing\n");
  chmod((folder + "/remote.txt").c_str(), 0444);
  // The folder is open to everybody, so a rename over the listing would be possible. The refusal
  // can therefore come only from the listing's own read-only bits, which a rename would bypass.
  chmod(folder.c_str(), 0777);
  ProcessEnd end;
  std::string whyNot;
  const bool ran = ListAsTheUnprivilegedUser(folder, &end, &whyNot);
  chmod(folder.c_str(), 0755);
  if (!ran) GTEST_SKIP() << whyNot;
  // A file error, with the old text kept and no temporary file left in the folder.
  EXPECT_EQ(end.exitStatus, kExitFileError);
  EXPECT_EQ(end.standardError,
            "cfgshow: cannot create remote.txt: " + std::string(std::strerror(EACCES)) + "\n");
  EXPECT_EQ(ReadFileBytes(folder + "/remote.txt"), "old listing\n");
  EXPECT_EQ(EntryCountIn(folder), 2u);
}

}  // namespace
}  // namespace cfgtest
#endif
