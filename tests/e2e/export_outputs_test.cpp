// What the exports write of a file, or of codes given to --decode, that holds
// no code the format can hold: nothing at all, an old output kept, and a line
// that says so after the notes. The Flipper export of decoded codes is one
// file, on the standard output or at -o FILE. Notes of decoded codes name
// their argument or line. (The names of the exports are tested with the
// export's model: ExportListing.HomeAssistantNamesKeepTheLabelsCharacters and
// ExportListing.CodesOfAKeyOrButtonWithSeveralAreNamedByTheirLabels.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "tests/support/config_builder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/signal_builder.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

namespace fs = std::filesystem;

// What the remote.ccf of a case holds: a device "Cable" with one button
// "Up", which sends nothing, or a code without a carrier (a 0100 code), or a
// code whose record's size disagrees with its pair counts.
enum class Holds { kNothing, kNoCode, kUnmodulatedCode, kDamagedCode };

// Writes the file into the folder; the address of its code, or 0.
std::uint32_t WriteConfigThatHolds(Holds what, const std::string& folder) {
  if (what == Holds::kNothing) return 0;
  ConfigBuilder config;
  std::uint32_t code = 0;
  if (what == Holds::kUnmodulatedCode) {
    code = config.IrCodeRecord(LearnedCode("Up", 0, {{500, 1500}, {500, 40000}}));
  } else if (what == Holds::kDamagedCode) {
    IrCode damaged = LearnedCode("Up", 38.0, {{500, 1500}, {500, 40000}});
    damaged.totalAdjust = 2;
    code = config.IrCodeRecord(damaged);
  }
  const std::uint32_t button = config.Button("Up", code != 0 ? config.IrActions({code}) : 0);
  Device device;
  device.name = "Cable";
  device.firstPanel = config.Panel("Main", {ButtonChild(button)});
  config.SetLists(0, config.DeviceRecord(device), 0);
  WriteFileBytes(folder + "/remote.ccf", std::string(config.Bytes().begin(), config.Bytes().end()));
  return code;
}

// An NEC code in its short form, device 4 and function 8, and what the
// Flipper export of it alone holds.
const std::string kNecCode = "900A 006D 0000 0001 04FB 08F7";
const std::string kNecFlipperFile =
    "Filetype: IR signals file\nVersion: 1\n#\nname: code_1\ntype: parsed\nprotocol: NEC\n"
    "address: 04 00 00 00\ncommand: 08 00 00 00\n";
// A learned code without a carrier, which no export can send.
const std::string kUnmodulatedCode = "0100 006D 0001 0000 0010 0100";

struct Case {
  const char* what;
  Holds file;
  std::vector<std::string> before;  // created first: "NAME/" a folder, "NAME: TEXT" a file
  std::vector<std::string> arguments;
  std::string input;  // the standard input
  int exitStatus;
  std::string standardError;  // "{code}": the address of the file's code
  std::string standardOutput;
  std::string written;  // "NAME: TEXT", the one change to the folder; "": none
};

void Create(const std::string& folder, const std::string& entry) {
  const std::size_t colon = entry.find(": ");
  if (colon == std::string::npos) {
    fs::create_directories(folder + "/" + entry);
  } else {
    WriteFileBytes(folder + "/" + entry.substr(0, colon), entry.substr(colon + 2));
  }
}

TEST(ExportOutputs, WriteNothingOfWhatTheFormatCannotHoldAndDecodedCodesAsOneFile) {
  const std::string kOldIr = "remote.flipper/Old.ir: Filetype: IR signals file\n";
  const std::string kCableUp = "cfgshow: DEVICE \"Cable\" \"Up\" (code {code}): left out: ";
  const Case cases[] = {
      {"no code, an old LIRC file",
       Holds::kNoCode,
       {"remote.lircd.conf: old\n"},
       {"-f", "lirc", "remote.ccf"},
       "",
       kExitListed,
       "cfgshow: remote.ccf holds no IR code to export as lirc\n",
       "",
       ""},
      {"no code, Broadlink to the standard output",
       Holds::kNoCode,
       {},
       {"-f", "broadlink", "-o", "-", "remote"},
       "",
       kExitListed,
       "cfgshow: remote.ccf holds no IR code to export as broadlink\n",
       "",
       ""},
      {"no code, an old Flipper folder",
       Holds::kNoCode,
       {"remote.flipper/", kOldIr},
       {"-f", "flipper", "remote.ccf"},
       "",
       kExitListed,
       "cfgshow: remote.ccf holds no IR code to export as flipper\n",
       "",
       ""},
      {"no code, no Flipper folder made",
       Holds::kNoCode,
       {},
       {"-f", "flipper", "-o", "out", "remote.ccf"},
       "",
       kExitListed,
       "cfgshow: remote.ccf holds no IR code to export as flipper\n",
       "",
       ""},
      {"only a code without a carrier, LIRC",
       Holds::kUnmodulatedCode,
       {},
       {"-f", "lirc", "remote.ccf"},
       "",
       kExitListed,
       kCableUp + "no carrier, but LIRC reads frequency 0 as its default and sends 38 kHz\n"
                  "cfgshow: remote.ccf holds no IR code to export as lirc\n",
       "",
       ""},
      {"only a damaged code, Broadlink over an old file",
       Holds::kDamagedCode,
       {"ha.json: old\n"},
       {"-f", "broadlink", "-o", "ha.json", "remote.ccf"},
       "",
       kExitListed,
       kCableUp + "the record's size disagrees with its pair counts\n"
                  "cfgshow: remote.ccf holds no IR code to export as broadlink\n",
       "",
       ""},
      {"decoded, Flipper to the standard output",
       Holds::kNothing,
       {},
       {"--decode", "-f", "flipper", kNecCode},
       "",
       kExitListed,
       "",
       kNecFlipperFile,
       ""},
      {"decoded, Flipper to -o -, a note naming the argument",
       Holds::kNothing,
       {},
       {"--decode", "-f", "flipper", "-o", "-", kNecCode, kUnmodulatedCode},
       "",
       kExitListed,
       "cfgshow: \"decoded\" \"code_2\" (argument 2): left out: no carrier, which a raw Flipper "
       "signal needs\n",
       kNecFlipperFile + "# \"decoded\" \"code_2\" (argument 2): left out: no carrier, which a "
                         "raw Flipper signal needs\n",
       ""},
      {"decoded, Flipper to -o FILE over an old one",
       Holds::kNothing,
       {"codes.ir: old\n"},
       {"--decode", "-f", "flipper", "-o", "codes.ir", kNecCode},
       "",
       kExitListed,
       "",
       "",
       "codes.ir: " + kNecFlipperFile},
      {"decoded, Flipper to -o FOLDER",
       Holds::kNothing,
       {"ir/"},
       {"--decode", "-f", "flipper", "-o", "ir", kNecCode},
       "",
       kExitFileError,
       "cfgshow: ir is a folder: the Flipper export of decoded codes is one file\n",
       "",
       ""},
      {"decoded lines without a code to send, an old LIRC file",
       Holds::kNothing,
       {"codes.conf: old\n"},
       {"--decode", "-f", "lirc", "-o", "codes.conf"},
       "# from the manual\n" + kUnmodulatedCode + "\n",
       kExitListed,
       "cfgshow: \"decoded\" \"code_1\" (line 2): left out: no carrier, but LIRC reads frequency 0 "
       "as its default and sends 38 kHz\n"
       "cfgshow: the codes hold no IR code to export as lirc\n",
       "",
       ""},
      {"decoded, no valid code, Flipper",
       Holds::kNothing,
       {},
       {"--decode", "-f", "flipper", "zz"},
       "",
       kExitFileError,
       "cfgshow: code of argument 1: word 1 \"zz\" is not a 16-bit hexadecimal number\n"
       "cfgshow: the codes hold no IR code to export as flipper\n",
       "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = ScratchFolder("export-outputs");
    char code[sizeof "XXXXXXXX"];
    std::snprintf(code, sizeof code, "%08X", WriteConfigThatHolds(c.file, folder));
    for (const std::string& entry : c.before) Create(folder, entry);
    std::vector<std::string> expected = FolderContents(folder);
    if (!c.written.empty()) {
      const std::string name = c.written.substr(0, c.written.find(": ") + 2);
      expected.erase(std::remove_if(expected.begin(), expected.end(),
                                    [&](const std::string& entry) {
                                      return entry.compare(0, name.size(), name) == 0;
                                    }),
                     expected.end());
      expected.push_back(c.written);
      std::sort(expected.begin(), expected.end());
    }
    std::string standardError = c.standardError;
    for (std::size_t at; (at = standardError.find("{code}")) != std::string::npos;) {
      standardError.replace(at, 6, code);
    }
    const ToolRun run = RunToolWithInput(folder, c.arguments, c.input);
    EXPECT_EQ(run.exitStatus, c.exitStatus);
    EXPECT_EQ(run.standardError, standardError);
    EXPECT_EQ(run.standardOutputBytes, c.standardOutput);
    EXPECT_EQ(FolderContents(folder), expected);
  }
}

}  // namespace
}  // namespace cfgtest
