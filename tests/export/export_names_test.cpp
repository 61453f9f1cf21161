// Device and signal names as the three formats receive them: legal for each
// and unique where each needs them to be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_model.h"
#include "tests/support/export_fixtures.h"
#include "tests/support/export_readers.h"

namespace cfgtest {
namespace {

// One input with the name each format should write for it. All cases of a table go into a single
// export, so the order and the other names count: the second "Power" becomes Power_3 because a
// later case already claims Power_2.
struct NameCase {
  std::string list;  // devices only
  std::string name;
  std::string flipper;
  std::string lirc;
  std::string broadlink;
};

struct ExportedNames {
  std::vector<std::string> devices;
  std::vector<std::string> signals;  // of the first device
};

// Flipper has no device name inside its files, so the name is taken from the file name with ".ir"
// cut off.
ExportedNames FlipperNames(const std::vector<ExportDevice>& devices) {
  ExportedNames names;
  const ExportResult result = ExportFlipper(devices);
  for (const ExportFile& file : result.files) {
    EXPECT_EQ(file.name.substr(file.name.size() - 3), ".ir");
    names.devices.push_back(file.name.substr(0, file.name.size() - 3));
    const FlipperFileRead read = ReadFlipperFile(file.text);
    EXPECT_EQ(read.problems, Problems{}) << file.name;
    // This file's name is already in the list, so a size of 1 means the first file; later files
    // are still checked for problems but give no signal names.
    if (names.devices.size() > 1) continue;
    for (const FlipperSignalRead& signal : read.signals) {
      names.signals.push_back(signal.Value("name"));
    }
  }
  return names;
}

// Buttons come from the first remote only. LIRC splits a device's codes by carrier, so the first
// device's signals must share one carrier to be seen here in full.
ExportedNames LircNames(const std::vector<ExportDevice>& devices) {
  ExportedNames names;
  const LircConfRead conf = ReadLircConf(ExportLirc(devices).files.at(0).text);
  EXPECT_EQ(conf.problems, Problems{});
  for (const LircRemote& remote : conf.remotes) names.devices.push_back(remote.name);
  if (conf.remotes.empty()) return names;
  for (const LircButton& button : conf.remotes[0].buttons) names.signals.push_back(button.name);
  return names;
}

ExportedNames BroadlinkNames(const std::vector<ExportDevice>& devices) {
  ExportedNames names;
  const BroadlinkFileRead file = ReadBroadlinkFile(ExportBroadlink(devices).files.at(0).text);
  EXPECT_EQ(file.problems, Problems{});
  for (const BroadlinkDeviceRead& device : file.devices) names.devices.push_back(device.name);
  if (file.devices.empty()) return names;
  for (const auto& code : file.devices[0].codes) names.signals.push_back(code.first);
  return names;
}

// Turns the table of cases into one column per format, then runs all three exports on the same
// devices. The vectors are compared whole, so a missing, extra or reordered name fails as well as
// a wrong one.
void ExpectNames(const std::vector<ExportDevice>& devices, const std::vector<NameCase>& expected,
                 bool ofDevices) {
  std::vector<std::string> flipper, lirc, broadlink;
  for (const NameCase& c : expected) {
    flipper.push_back(c.flipper);
    lirc.push_back(c.lirc);
    broadlink.push_back(c.broadlink);
  }
  const auto pick = [ofDevices](const ExportedNames& names) {
    return ofDevices ? names.devices : names.signals;
  };
  EXPECT_EQ(pick(FlipperNames(devices)), flipper);
  EXPECT_EQ(pick(LircNames(devices)), lirc);
  EXPECT_EQ(pick(BroadlinkNames(devices)), broadlink);
}

// Each format replaces only what it cannot hold, and uniqueness is judged by its own rules:
// "POWER" stays as it is for Flipper and Broadlink, but LIRC gives it _4, since Power, Power_2 and
// Power_3 are taken there.
TEST(ExportNames, SignalNamesAreLegalAndUniqueWithinTheirDevice) {
  const std::vector<NameCase> cases = {
      {"", "", "code_00000100", "code_00000100", "code_00000100"},
      {"", "  Vol +  ", "Vol_+", "Vol_+", "Vol +"},
      // Home Assistant's names are free text: they keep the label's characters.
      {"",
       "Gr\xC3\xB6\xC3\x9F"
       "e",
       "Gr__e", "Gr__e",
       "Gr\xC3\xB6\xC3\x9F"
       "e"},
      {"", "\xF0\x9F\x98\x80!", "_!", "_!", "\xF0\x9F\x98\x80!"},
      {"", "bad\xFF\xC3", "bad__", "bad__", "bad__"},
      {"",
       "\xC3"
       "A\xE2\x82",
       "_A__", "_A__", "_A__"},
      {"",
       "\t\x01"
       "Ctl\x7F\n",
       "_Ctl_", "_Ctl_", "_Ctl_"},
      {"", "#1 Fav", "#1_Fav", "_1_Fav", "#1 Fav"},
      {"", "a\"b\\c", "a\"b\\c", "a\"b\\c", "a\"b\\c"},
      {"", "   ", "code_00000109", "code_00000109", "code_00000109"},
      {"", "Power", "Power", "Power", "Power"},
      {"", "Power", "Power_3", "Power_3", "Power_3"},
      {"", "Power_2", "Power_2", "Power_2", "Power_2"},
      // LIRC finds buttons whatever their letter case.
      {"", "POWER", "POWER", "POWER_4", "POWER"},
      // U+009D, where Windows-1252 has no character: a control character.
      {"", "x\xC2\x9Dy", "x_y", "x_y", "x_y"},
  };
  std::vector<ExportSignal> signals;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The address follows the case's index, and a blank name is written as its code: the case at
    // index 9 gets 0x109 and so code_00000109. A case inserted above it shifts that expected name.
    signals.push_back(ShortSignal(cases[i].name, static_cast<std::uint32_t>(0x100 + i)));
  }
  ExpectNames({DeviceOf("DEVICE", "TV", signals)}, cases, false);
}

// A name used in two lists gets its list in front (DEVICE_TV, HOME_TV), and a number is added only
// if that still clashes.
TEST(ExportNames, DeviceNamesAreLegalAndUniqueInTheExport) {
  // Longer than the 128 characters a Flipper file name keeps here. The second such device is cut
  // to 126 so that "_2" still fits, as 126 + 2 = 128.
  const std::string longName(300, 'x');
  const std::vector<NameCase> cases = {
      {"DEVICE", "TV", "DEVICE_TV", "DEVICE_TV", "DEVICE_TV"},
      {"HOME", "TV", "HOME_TV", "HOME_TV", "HOME_TV"},
      {"DEVICE", "TV", "DEVICE_TV_2", "DEVICE_TV_2", "DEVICE_TV_2"},
      {"DEVICE", "Amp", "Amp", "Amp", "Amp"},
      // File names and LIRC remotes do not tell letter case apart.
      {"DEVICE", "amp", "amp_2", "amp_2", "amp"},
      {"DEVICE", "", "device", "device", "device"},
      {"MACRO", "Amp/Tuner: #2", "Amp_Tuner__#2", "Amp/Tuner:__2", "Amp/Tuner: #2"},
      {"DEVICE", ".hidden", "_hidden", ".hidden", ".hidden"},
      {"DEVICE", "con", "con_", "con", "con"},
      {"DEVICE", "Nul.tv", "Nul_.tv", "Nul.tv", "Nul.tv"},
      {"DEVICE", "conin$", "conin$_", "conin$", "conin$"},
      {"DEVICE", "CONOUT$.log", "CONOUT$_.log", "CONOUT$.log", "CONOUT$.log"},
      {"DEVICE", "Caf\xC3\xA9", "Caf_", "Caf_", "Caf\xC3\xA9"},
      {"", "decoded", "decoded", "decoded", "decoded"},
      {"DEVICE", longName, std::string(128, 'x'), longName, longName},
      {"DEVICE", longName, std::string(126, 'x') + "_2", longName + "_2", longName + "_2"},
  };
  std::vector<ExportDevice> devices;
  // Each device needs a signal that can be sent, as a device without one gets no Flipper file and
  // its name would be absent from the result.
  for (const NameCase& c : cases)
    devices.push_back(DeviceOf(c.list, c.name, {ShortSignal("K", 1)}));
  ExpectNames(devices, cases, true);
}

}  // namespace
}  // namespace cfgtest
