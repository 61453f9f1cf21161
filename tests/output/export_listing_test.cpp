// The signals that the walk of a file hands to the exports, and their names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_model.h"
#include "tests/support/config_builder.h"
#include "tests/support/export_fixtures.h"
#include "tests/support/export_readers.h"
#include "tests/support/listing_capture.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {
namespace {

// A key or button with several IR codes (a macro) names each code by its own
// label, else by the key's or button's name; with one code it keeps the
// key's or button's name. Each format then makes them unique in the device.
TEST(ExportListing, CodesOfAKeyOrButtonWithSeveralAreNamedByTheirLabels) {
  ConfigBuilder config;
  const auto code = [&config](const std::string& label, std::uint8_t command) {
    return config.IrCodeRecord(LearnedCode(label, 38.0, NecFrame(4, 251, command, 255 - command)));
  };
  struct Device device {
    "Watch TV"
  };
  device.action = config.IrActions({code("Power", 8), code("Guide", 9)});
  device.mute = config.IrActions({code("Silence", 10)});
  const std::uint32_t unnamed = code("", 14);
  device.firstPanel = config.Panel(
      "Main", {ButtonChild(config.Button(
                   "Movie", config.IrActions({code("Power", 8), code("", 11), code("Input", 12)}))),
               ButtonChild(config.Button("TV on", config.IrActions({code("Power", 8)}))),
               ButtonChild(config.Button("", config.IrActions({code("Menu", 13), unnamed})))});
  config.SetLists(0, 0, config.DeviceRecord(device));

  const std::vector<ExportDevice> model = ExportModelOf(config);
  ASSERT_EQ(model.size(), 1u);
  std::vector<std::string> names;
  for (const ExportSignal& signal : model[0].signals) names.push_back(signal.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Power", "Guide", "Mute", "Power", "Movie", "Input",
                                             "TV on", "Menu", ""}));

  const BroadlinkFileRead read = ReadBroadlinkFile(ExportBroadlink(model).files.at(0).text);
  ASSERT_EQ(read.devices.size(), 1u);
  std::vector<std::string> commands;
  for (const auto& command : read.devices[0].codes) commands.push_back(command.first);
  EXPECT_EQ(commands,
            (std::vector<std::string>{"Power", "Guide", "Mute", "Power_2", "Movie", "Input",
                                      "TV on", "Menu", "code_" + Hex8(unnamed)}));
}

// Labels are Windows-1252: Home Assistant's names keep their characters as
// UTF-8, the Flipper's and LIRC's stay printable ASCII.
TEST(ExportListing, HomeAssistantNamesKeepTheLabelsCharacters) {
  ConfigBuilder config;
  struct Device device {
    "K\xFC"
    "che"
  };
  device.firstPanel = config.Panel(
      "Main",
      {ButtonChild(config.Button("L\xE9ger \x80", config.IrActions({config.IrCodeRecord(LearnedCode(
                                                      "x", 38.0, NecFrame(4, 251, 8, 247)))})))});
  config.SetLists(0, config.DeviceRecord(device), 0);
  const std::vector<ExportDevice> model = ExportModelOf(config);

  const BroadlinkFileRead read = ReadBroadlinkFile(ExportBroadlink(model).files.at(0).text);
  EXPECT_EQ(read.problems, Problems{});
  ASSERT_EQ(read.devices.size(), 1u);
  EXPECT_EQ(read.devices[0].name,
            "K\xC3\xBC"
            "che");
  ASSERT_EQ(read.devices[0].codes.size(), 1u);
  EXPECT_EQ(read.devices[0].codes[0].first, "L\xC3\xA9ger \xE2\x82\xAC");

  const ExportResult flipper = ExportFlipper(model);
  ASSERT_EQ(flipper.files.size(), 1u);
  EXPECT_EQ(flipper.files[0].name, "K_che.ir");
  EXPECT_EQ(ReadFlipperFile(flipper.files[0].text).signals.at(0).Value("name"), "L_ger__");
  const LircConfRead lirc = ReadLircConf(ExportLirc(model).files.at(0).text);
  ASSERT_EQ(lirc.remotes.size(), 1u);
  EXPECT_EQ(lirc.remotes[0].name, "K_che");
  EXPECT_EQ(lirc.remotes[0].buttons.at(0).name, "L_ger__");
}

}  // namespace
}  // namespace cfgtest
